#include "stock_commands.h"

#include "stock/data/stock_code_tables.h"
#include "stock/docs/stock_daily_list.h"
#include "stock/docs/stock_optimizer.h"
#include "stock/docs/stock_scan.h"
#include "stock/engine/cmorvid.h"

#include <platform/file_io.h>
#include <platform/text_encoding.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <unistd.h>

namespace morvid_drive {

const char StockUsage[] =
    R"(  stock-engine [--kind 0|1|2] [--n N] [--steps S0,...,S6] < FILE
        runs the stock method over FILE, one bar a line: "price [ex-rights]" (whole numbers; a
        price of 0 is a day without a price, an ex-rights value other than 100 re-bases).
        --kind 0 the band steps of --steps (one step for all bands, or seven), 1 the standard
        band steps (the default), 2 one N-th of the price (--n).
        Prints per bar "i<TAB>engine bar<TAB>0xSTATE<TAB>0xFLAGS<TAB>line", then "result: R".
  stock-profit [step options] [--code CODE] [--tax 0|1|2] < FILE
        runs the method over the closes of FILE, "yy/mm/dd open close [ex-rights]" a line, and
        values its signals as trades (tax 0 withholding, 1 declared, 2 none; code 7203 by
        default). Prints "profit: P" or "profit: none", then "result: R".
  stock-scan DATE [--favourites CODE,...]
        the signal scan of DATE (yy/mm/dd) over all codes, or the favourites given, with the
        standard step: the title, then "red|black<TAB>line" per code with a signal.
  stock-optimise FROM TO INTERVAL [--years Y] [--tax 0|1|2] [--code CODE | --favourites CODE,...]
        the step optimiser over all codes, the favourites given, or one code: "red|black<TAB>line"
        per code, then "best<TAB>code<TAB>N" per code with a result.
  stock-daily DATE [--favourites CODE,...]
        the daily list of DATE: title, file name, header, then a row per code.
        Exit 0, 1 when the run or the output failed, 2 for a bad command line or input.
)";

namespace {

// Settings held for one command: every code runs with the standard step.
class DriveSettings : public morvid::stock::StockSettings {
public:
    morvid::PKizami GetKizami(const std::string& code) const override {
        auto it = steps.find(code);
        return it == steps.end() ? morvid::PKizami() : it->second;
    }
    void SetKizami(const std::string& code, const morvid::PKizami& record) override { steps[code] = record; }
    void ResetAllKizami() override { steps.clear(); }
    std::vector<std::string> Favourites() const override { return favourites; }
    int TaxMethod() const override { return tax; }

    std::map<std::string, morvid::PKizami> steps;
    std::vector<std::string> favourites;
    int tax = 0;
};

int bad(const std::string& message) {
    platform::text::write_console(2, "morvid-drive: " + message + "\n");
    return 2;
}

int emit(const std::string& out) {
    return platform::text::write_console(STDOUT_FILENO, out) ? 0 : 1;
}

bool parse_int(std::string_view text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A code text as the database holds it: 1 to 7 printable bytes without blanks.
bool valid_code(const std::string& code) {
    if (code.empty() || code.size() > 7) return false;
    for (unsigned char c : code)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

bool parse_codes(const std::string& text, std::vector<std::string>& codes) {
    std::stringstream in(text);
    std::string code;
    while (std::getline(in, code, ','))
        if (!valid_code(code))
            return false;
        else
            codes.push_back(code);
    return !codes.empty();
}

bool parse_date(const std::string& text, ledra::Date& date) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d/%d/%d%c", &y, &m, &d, &tail) != 3) return false;
    if (y < 0 || y > 99 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    date = ledra::Date(y < 44 ? 2000 + y : 1900 + y, m, d);
    return static_cast<bool>(date) && date.day() == d && date.month() == m;
}

std::vector<std::string> fields_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

bool read_lines(std::vector<std::string>& lines) {
    std::string input;
    if (!platform::read_all(STDIN_FILENO, input)) {
        platform::text::write_console(2, "morvid-drive: cannot read the input\n");
        return false;
    }
    std::istringstream in(input);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return true;
}

// Step options; the remaining arguments into rest. 0, or the exit code of a bad option.
int step_options(const std::vector<std::string>& args, morvid::PKizami& record,
                 std::vector<std::pair<std::string, std::string>>& rest) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) return bad(option + " needs a value");
        const std::string& value = args[i + 1];
        int n = 0;
        if (option == "--kind") {
            if (!parse_int(value, n) || n < 0 || n > 2) return bad("--kind is 0, 1 or 2");
            record.kind = n;
        } else if (option == "--n") {
            if (!parse_int(value, n) || n < 1) return bad("--n is a whole number above 0");
            record.value = n;
        } else if (option == "--steps") {
            record.steps.clear();
            std::stringstream in(value);
            for (std::string step; std::getline(in, step, ',');) {
                if (!parse_int(step, n) || n < 1) return bad("--steps are whole numbers above 0");
                record.steps.push_back(n);
            }
            if (record.steps.size() != 1 && record.steps.size() != 7) return bad("--steps takes one or seven steps");
        } else {
            rest.emplace_back(option, value);
        }
    }
    return 0;
}

int stock_engine(const std::vector<std::string>& args) {
    morvid::PKizami record;
    std::vector<std::pair<std::string, std::string>> rest;
    if (int status = step_options(args, record, rest)) return status;
    if (!rest.empty()) return bad("unknown option " + rest[0].first);
    std::vector<std::string> lines;
    if (!read_lines(lines)) return 1;
    std::vector<std::int32_t> prices, exrights;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto fields = fields_of(lines[i]);
        if (fields.empty()) continue;
        int price = 0, ex = 100;
        if (fields.size() > 2 || !parse_int(fields[0], price) || (fields.size() == 2 && !parse_int(fields[1], ex)))
            return bad("line " + std::to_string(i + 1) + ": expected \"price [ex-rights]\"");
        prices.push_back(price);
        exrights.push_back(ex);
    }
    morvid::stock::CMorvid runner;
    const int result = runner.CalcMorvid(record, prices, exrights);
    std::string out;
    for (std::size_t i = 0; result && i < prices.size(); ++i) {
        const int bar = runner.bar_map()[i];
        if (bar < 0) {
            out += std::to_string(i) + "\t-1\t-\n";
            continue;
        }
        char head[64];
        std::snprintf(head, sizeof head, "%zu\t%d\t0x%02X\t0x%04X\t", i, bar, runner.engine().GetStateByte(bar),
                      static_cast<unsigned>(runner.engine().GetFlags(bar)));
        out += head + runner.texts()[static_cast<std::size_t>(bar)] + "\n";
    }
    out += "result: " + std::to_string(result) + "\n";
    if (emit(out)) return 1;
    return result ? 0 : 1;
}

int stock_profit(const std::vector<std::string>& args) {
    morvid::PKizami record;
    std::vector<std::pair<std::string, std::string>> rest;
    if (int status = step_options(args, record, rest)) return status;
    std::string code = "7203";
    int tax = 0;
    for (const auto& [option, value] : rest) {
        if (option == "--code") {
            if (!valid_code(value)) return bad("--code takes a code of 1 to 7 characters");
            code = value;
        } else if (option == "--tax") {
            if (!parse_int(value, tax) || tax < 0 || tax > 2) return bad("--tax is 0, 1 or 2");
        } else {
            return bad("unknown option " + option);
        }
    }
    std::vector<std::string> lines;
    if (!read_lines(lines)) return 1;
    std::vector<ledra::Date> dates;
    std::vector<std::int32_t> opens, closes, exrights;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto fields = fields_of(lines[i]);
        if (fields.empty()) continue;
        ledra::Date date;
        int open = 0, close = 0, ex = 100;
        if (fields.size() < 3 || fields.size() > 4 || !parse_date(fields[0], date) || !parse_int(fields[1], open) ||
            !parse_int(fields[2], close) || (fields.size() == 4 && !parse_int(fields[3], ex)))
            return bad("line " + std::to_string(i + 1) + ": expected \"yy/mm/dd open close [ex-rights]\"");
        dates.push_back(date);
        opens.push_back(open);
        closes.push_back(close);
        exrights.push_back(ex);
    }
    morvid::stock::CMorvid runner;
    const int result = runner.CalcMorvid(record, closes, exrights);
    std::int32_t last = 0;
    for (auto it = closes.rbegin(); it != closes.rend() && last <= 0; ++it)
        last = *it;
    const double profit = runner.ProfitRun(code, tax, 0, dates, opens, exrights, last);
    char text[64];
    if (profit == std::numeric_limits<double>::max() || !std::isfinite(profit))
        std::snprintf(text, sizeof text, "profit: none\n");
    else
        std::snprintf(text, sizeof text, "profit: %.6f\n", profit);
    if (emit(text + std::string("result: ") + std::to_string(result) + "\n")) return 1;
    return result ? 0 : 1;
}

// DATE and --favourites; 0, or the exit code of a bad command line.
int date_and_favourites(const std::vector<std::string>& args, const char* usage, ledra::Date& date,
                        DriveSettings& settings, bool& favourites) {
    favourites = false;
    if (args.size() != 1 && args.size() != 3) return bad(usage);
    if (!parse_date(args[0], date)) return bad("not a date: " + args[0]);
    if (args.size() == 3) {
        if (args[1] != "--favourites" || !parse_codes(args[2], settings.favourites)) return bad(usage);
        favourites = true;
    }
    return 0;
}

int stock_scan(const std::vector<std::string>& args) {
    ledra::Date date;
    DriveSettings settings;
    bool favourites = false;
    if (int status = date_and_favourites(args, "stock-scan DATE [--favourites CODE,...]", date, settings, favourites))
        return status;
    using namespace morvid::stock;
    BuildCodeTables();
    std::vector<ScanLine> lines;
    const int selection = favourites ? SELECT_FAVOURITES : SELECT_ALL_CODES;
    RunScan(BuildItemList(selection, settings), date, settings, lines);
    std::string out = ScanTitle(favourites ? COMMAND_SCAN_FAVOURITES : COMMAND_SCAN_ALL, date) + "\n";
    for (const ScanLine& line : lines)
        out += std::string(line.red ? "red\t" : "black\t") + line.text + "\n";
    return emit(out);
}

int stock_optimise(const std::vector<std::string>& args) {
    using namespace morvid::stock;
    const char* usage = "stock-optimise FROM TO INTERVAL [--years Y] [--tax 0|1|2] [--code CODE | --favourites ...]";
    OptimizerOptions options;
    if (args.size() < 3 || args.size() % 2 == 0 || !parse_int(args[0], options.from) ||
        !parse_int(args[1], options.to) || !parse_int(args[2], options.interval))
        return bad(usage);
    if (options.interval < 1 || options.from < 1 || options.to < options.from)
        return bad("need 0 < FROM <= TO, INTERVAL > 0");
    DriveSettings settings;
    int selection = SELECT_ALL_CODES;
    std::string single;
    for (std::size_t i = 3; i + 1 < args.size(); i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--years") {
            if (!parse_int(value, options.years) || options.years < 1 || options.years > 32)
                return bad("--years is 1 to 32");
        } else if (option == "--tax") {
            if (!parse_int(value, options.taxMethod) || options.taxMethod < 0 || options.taxMethod > 2)
                return bad("--tax is 0, 1 or 2");
        } else if (option == "--code") {
            if (!valid_code(value)) return bad("--code takes a code of 1 to 7 characters");
            single = value;
            selection = 1;
        } else if (option == "--favourites") {
            if (!parse_codes(value, settings.favourites)) return bad(usage);
            selection = SELECT_FAVOURITES;
        } else {
            return bad("unknown option " + option);
        }
    }
    BuildCodeTables();
    StockKizamiOptimizer optimizer(options, BuildItemList(selection, settings, single));
    optimizer.RunAll();
    std::string out;
    for (const OptimizerLine& line : optimizer.lines())
        out += std::string(line.red ? "red" : "black") + line.text + "\n";
    for (const auto& [code, n] : optimizer.results())
        out += "best\t" + code + "\t" + std::to_string(n) + "\n";
    return emit(out);
}

int stock_daily(const std::vector<std::string>& args) {
    ledra::Date date;
    DriveSettings settings;
    bool favourites = false;
    if (int status = date_and_favourites(args, "stock-daily DATE [--favourites CODE,...]", date, settings, favourites))
        return status;
    using namespace morvid::stock;
    BuildCodeTables();
    std::vector<DailyListRow> rows;
    BuildDailyList(favourites ? 1 : 0, settings.favourites, date, rows);
    std::string out = DailyListTitle(date) + "\n" + DailyListFileName(date) + "\n" + DailyListHeader() + "\n";
    for (const DailyListRow& row : rows)
        out += row.text + "\n";
    return emit(out);
}

} // namespace

bool run_stock_command(const std::string& command, const std::vector<std::string>& args, int& exit_code) {
    if (command == "stock-engine")
        exit_code = stock_engine(args);
    else if (command == "stock-profit")
        exit_code = stock_profit(args);
    else if (command == "stock-scan")
        exit_code = stock_scan(args);
    else if (command == "stock-optimise")
        exit_code = stock_optimise(args);
    else if (command == "stock-daily")
        exit_code = stock_daily(args);
    else
        return false;
    return true;
}

} // namespace morvid_drive
