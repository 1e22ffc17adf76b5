/*
 * Prints database and settings content as tab-separated lines on standard output. run_data_command
 * recognises the command, builds one PAppProfile and passes it, or its code tables, to the
 * matching helper. The helper gathers its rows in one string and writes them in one go through
 * emit. The exit code is 2 for bad arguments, 1 when months or bars has nothing to show or a write
 * fails, and 0 otherwise.
 */
#include "data_commands.h"

#include "core/data/app_profile.h"
#include "core/data/code_tables.h"
#include "core/data/delivery_time_list.h"
#include "core/data/stock_hiashi_data.h"

#include <platform/text_encoding.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace morvid_drive {

namespace {

int bad(const std::string& message) {
    platform::text::write_console(2, "morvid-drive: " + message + "\n");
    return 2;
}

// Reads decimal or 0x-prefixed hex and refuses trailing characters. Hex goes through an unsigned
// number so that values with the top bit set fit: 0xFFFFFFFF gives -1. Decimal is read as signed,
// so -1 is accepted and 4294967295 is refused as out of range.
bool parse_value(const std::string& text, std::int32_t& out) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    std::uint32_t u = 0;
    if (hex) {
        auto [at, error] = std::from_chars(begin, end, u, 16);
        if (error != std::errc() || at != end) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    auto [at, error] = std::from_chars(begin, end, out);
    return error == std::errc() && at == end && begin != end;
}

std::string month_text(ledra::Date d) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d", d.year() % 100, d.month());
    return text;
}

std::string date_text(ledra::Date d) {
    std::ostringstream os;
    os << d;
    return os.str();
}

int emit(const std::string& out) {
    return platform::text::write_console(STDOUT_FILENO, out) ? 0 : 1;
}

// A code without contract months still ends in a tab, so each row has the same four columns.
int codes(const morvid::CodeTables& tables) {
    std::string out;
    for (const auto& [code, entry] : tables.names()) {
        out += std::to_string(code) + "\t" + std::to_string(entry.kinds) + "\t" + entry.name + "\t";
        auto months = tables.contract_months().find(code);
        if (months != tables.contract_months().end())
            for (std::size_t i = 0; i < months->second.size(); ++i) {
                if (i) out += ' ';
                out += month_text(months->second[i]);
            }
        out += "\n";
    }
    return emit(out);
}

int months(const morvid::PAppProfile& profile, const std::vector<std::string>& args) {
    std::int32_t code = 0;
    if (args.empty() || args.size() > 2 || !parse_value(args[0], code) || code < 1 || code > 0xFFFF)
        return bad("months CODE [DATE]: CODE is 1..65535");
    morvid::PDeliveryTimeList list(profile.code_tables());
    // With a date the list is built for that day through SetCodeForDate; without one SetCode does
    // it. One of them must run before months() is read.
    if (args.size() == 2) {
        const ledra::Date date(args[1].c_str());
        if (!date) return bad("not a date: " + args[1]);
        list.SetCodeForDate(code, date);
    } else {
        list.SetCode(code);
    }
    std::string out;
    for (std::size_t i = 0; i < list.months().size(); ++i) {
        ledra::Date first, last;
        out += month_text(list.months()[i]);
        // When no traded dates are found the row holds the month alone, without the two date
        // columns.
        if (list.GetTradedDates(static_cast<int>(i), first, last)) {
            out += '\t';
            out += date_text(first);
            out += '\t';
            out += date_text(last);
        }
        out += "\n";
    }
    if (emit(out)) return 1;
    // An empty list prints no rows and is told apart from success by exit code 1.
    return list.months().empty() ? 1 : 0;
}

int bars(const morvid::PAppProfile& profile, const std::vector<std::string>& args) {
    std::int32_t value = 0;
    const bool no_dates = args.size() == 2 && args[1] == "--no-dates";
    if (args.empty() || (args.size() == 2 && !no_dates) || args.size() > 2 || !parse_value(args[0], value))
        return bad("bars VALUE [--no-dates]");
    auto source = std::make_unique<morvid::PStockHiashiData>(profile.code_tables());
    source->SetOpenValue(value, no_dates);
    std::vector<std::vector<std::int32_t>> columns;
    // The kinds are walked as consecutive numbers from VALUE_OPEN to VALUE_EXRIGHTS, which fixes
    // the column order. values() is copied after each FillValues, before the next kind is filled.
    // The row loop below takes its length from the first column, so the others must be as long.
    for (int kind = morvid::VALUE_OPEN; kind <= morvid::VALUE_EXRIGHTS; ++kind) {
        source->FillValues(kind);
        columns.push_back(source->values());
    }
    const std::size_t rows = columns[0].size();
    if (!source->IsValid() || rows == 0) {
        platform::text::write_console(2, "morvid-drive: no bars\n");
        return 1;
    }
    std::string out;
    for (std::size_t r = 0; r < rows; ++r) {
        // Without dates a row is labelled by its bar number: if GetBegin() is 10, the first three
        // rows are 10, 11 and 12.
        out += no_dates ? std::to_string(source->GetBegin() + static_cast<int>(r)) : date_text(source->dates()[r]);
        for (const auto& column : columns) {
            out += '\t';
            out += std::to_string(column[r]);
        }
        out += "\n";
    }
    return emit(out);
}

int kizami(const morvid::PAppProfile& profile, const std::vector<std::string>& args) {
    std::int32_t code = 0;
    if (args.size() != 1 || !parse_value(args[0], code) || code < 1) return bad("kizami CODE: CODE above 0");
    morvid::PKizami record;
    // The record is printed whether or not one is stored; the first column says which case it is.
    const bool stored = profile.GetKizami(code, record);
    std::string out = std::string(stored ? "stored" : "default") + "\t" + std::to_string(record.kind) + "\t" +
                      std::to_string(record.value) + "\t" + std::to_string(record.mode) + "\t";
    for (std::size_t i = 0; i < record.steps.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(record.steps[i]);
    }
    return emit(out + "\n");
}

} // namespace

bool run_data_command(const std::string& command, const std::vector<std::string>& args, int& exit_code) {
    if (command != "codes" && command != "months" && command != "bars" && command != "kizami") return false;
    if (command == "codes" && !args.empty()) {
        exit_code = bad("codes takes no arguments");
        return true;
    }
    // Built only once the name is known and the arguments of codes are checked; the other commands
    // check theirs with the profile already built.
    morvid::PAppProfile profile;
    if (command == "codes") exit_code = codes(*profile.code_tables());
    if (command == "months") exit_code = months(profile, args);
    if (command == "bars") exit_code = bars(profile, args);
    if (command == "kizami") exit_code = kizami(profile, args);
    return true;
}

} // namespace morvid_drive
