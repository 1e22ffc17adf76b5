// morvid-drive: the position-method engine from the command line. It never opens the
// database: the commands that read it run in morvid-drive-db, which this program becomes.
#include "stock_engine_commands.h"
#include "usage.h"

#include "core/engine/cmorvid.h"
#include "core/engine/futures_records.h"
#include "core/engine/pkizami.h"
#include "core/engine/roll_date.h"
#include "core/engine/tick_code.h"
#include <platform/standard_descriptors.h>

#include <platform/file_io.h>
#include <platform/process.h>
#include <platform/text_encoding.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Returns 2 so that callers can pass it straight on as the exit code. An empty message prints the
// usage text alone.
int usage_error(const std::string& message = {}) {
    if (!message.empty()) platform::text::write_console(2, "morvid-drive: " + message + "\n");
    platform::text::write_console(2, morvid_drive::FullUsage());
    return 2;
}

// Refuses empty text, trailing characters, a leading plus sign and numbers too large for int.
// "12x" leaves 12 in out although the result is false.
bool parse_int(std::string_view text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Exponents such as 1e3 are accepted. std::from_chars also reads "inf" and "nan", which the
// isfinite test turns away.
bool parse_number(std::string_view text, double& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// A script line may end in CR.
std::string_view trim(std::string_view text) {
    return platform::text::trim(text, " \t\r");
}

// One bar line: "price [marker]". False for anything else.
bool parse_bar(std::string_view line, double& price, std::int32_t& marker) {
    // Expects a trimmed line, as a leading blank would leave the price empty. "101.5 3" splits at
    // the blank into price 101.5 and marker 3. Without a marker the caller's preset value stays,
    // and a third field fails because the marker's digits must reach the end of the line.
    const std::size_t gap = line.find_first_of(" \t");
    if (!parse_number(line.substr(0, gap), price)) return false;
    if (gap == std::string_view::npos) return true;
    const std::string_view marker_text = trim(line.substr(gap));
    auto [marker_end, marker_error] =
        std::from_chars(marker_text.data(), marker_text.data() + marker_text.size(), marker);
    return marker_error == std::errc() && marker_end == marker_text.data() + marker_text.size() && !marker_text.empty();
}

// The step record's options (--kind, --n, --step): false when option is none of them;
// status 2 after a usage message for a bad value.
bool step_option(const std::string& option, const std::string& value, morvid::PKizami& record, int& status) {
    // Cleared on each call. A bad value still returns true, because the option was recognised, so
    // callers must test status as well as the result.
    status = 0;
    if (option == "--kind") {
        if (!parse_int(value, record.kind) || record.kind < 0 || record.kind > 2)
            status = usage_error("--kind must be 0, 1 or 2");
    } else if (option == "--n") {
        if (!parse_int(value, record.value)) status = usage_error("--n must be a whole number");
    } else if (option == "--step") {
        // A text that is no tick code reads as none, which the run refuses as a fixed step.
        record.steps = {morvid::TextToTick(value)};
    } else {
        return false;
    }
    return true;
}

// The whole standard input, or false after a message.
bool read_input(std::string& input) {
    if (platform::read_all(STDIN_FILENO, input)) return true;
    platform::text::write_console(2, "morvid-drive: cannot read the standard input\n");
    return false;
}

// Runs the engine over bars read from standard input, one per line, and prints a row per entry of
// the bar map. The options are checked before the input is read, so a bad one fails without
// waiting for input.
int run_engine(const std::vector<std::string>& args) {
    morvid::PKizami record;
    int status = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Each option here takes a value, so this comes before the name is looked at, and an
        // unknown option in last place is reported as lacking a value.
        if (i + 1 >= args.size()) return usage_error(option + " needs a value");
        const std::string& value = args[++i];
        if (!step_option(option, value, record, status)) return usage_error("unknown option " + option);
        if (status) return status;
    }

    std::string input;
    if (!read_input(input)) return 1;
    std::vector<double> prices;
    std::vector<std::int32_t> markers;
    std::size_t line_number = 0;
    // The last line needs no newline: for "5\n6" the second pass finds none, takes end as 3, the
    // input size, and sets at to 4, which ends the loop.
    for (std::size_t at = 0; at < input.size();) {
        std::size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        const std::string_view line = trim(std::string_view(input).substr(at, end - at));
        at = end + 1;
        // Counted before blank lines are skipped, so an error message gives the line's true place
        // in the input.
        ++line_number;
        if (line.empty()) continue;
        double price = 0;
        // The marker given to a bar whose line has none.
        std::int32_t marker = 100;
        if (!parse_bar(line, price, marker))
            return usage_error("line " + std::to_string(line_number) + ": expected \"price [marker]\"");
        // Both vectors grow together, so that prices[i] and markers[i] belong to the same bar.
        prices.push_back(price);
        markers.push_back(marker);
    }

    morvid::CMorvid runner;
    const int result = runner.CalcMorvid(record, prices, markers);
    std::string out;
    if (result) {
        const morvid::PMorvid& engine = runner.engine();
        const auto& map = runner.bar_map();
        for (std::size_t i = 0; i < map.size(); ++i) {
            const int bar = map[i];
            char head[64];
            // A negative entry has no engine bar, so the engine must not be asked about it. Dashes
            // and an empty text keep the row at five columns.
            if (bar < 0) {
                std::snprintf(head, sizeof head, "%zu\t-1\t-\t-\t", i);
                out += head;
            } else {
                std::snprintf(head, sizeof head, "%zu\t%d\t0x%02X\t0x%04X\t", i, bar, engine.GetStateByte(bar),
                              static_cast<unsigned>(engine.GetFlags(bar)));
                out += head;
                out += runner.texts()[static_cast<std::size_t>(bar)];
            }
            out += '\n';
        }
    }
    // Printed for a failed run too, where it is the only line; the exit code then is 1.
    out += "result: " + std::to_string(result) + "\n";
    if (!platform::text::write_console(STDOUT_FILENO, out)) return 1;
    return result ? 0 : 1;
}

// Splits a line at blanks and tabs.
std::vector<std::string_view> fields_of(std::string_view line) {
    // The fields are views into the caller's text and are valid only while that text lives. Each
    // pass cuts one field and leaves the blanks behind it to the trim in the loop condition, so
    // runs of blanks give no empty fields.
    std::vector<std::string_view> fields;
    while (!(line = trim(line)).empty()) {
        const std::size_t gap = line.find_first_of(" \t");
        fields.push_back(line.substr(0, gap));
        if (gap == std::string_view::npos) break;
        line.remove_prefix(gap);
    }
    return fields;
}

// "yy/mm" (month) or "yy/mm/dd" as a date code; 0 when it is neither a real day nor a
// month the 16-bit dates hold.
std::int32_t parse_date(std::string_view text, bool month) {
    int parts[3] = {0, 0, 0};
    const int wanted = month ? 2 : 3;
    // Each part but the last ends at a slash, and the last takes all the text that remains. A full
    // date given where a month is wanted therefore fails: "24/03/01" leaves "03/01", which is no
    // number.
    for (int i = 0; i < wanted; ++i) {
        const std::size_t slash = text.find('/');
        const std::string_view part = i + 1 < wanted ? text.substr(0, slash) : text;
        if ((i + 1 < wanted && slash == std::string_view::npos) || !parse_int(part, parts[i]) || parts[i] < 0) return 0;
        if (i + 1 < wanted) text.remove_prefix(slash + 1);
    }
    if (parts[0] > 9999 || parts[1] > 12 || parts[2] > 31) return 0;
    // A month is checked through its first day and returned as that day's code less one. Callers
    // add 1 to get back to a real date, so the two kinds of code must not be mixed.
    const std::int32_t code = morvid::DateCode(parts[0], parts[1], month ? 1 : parts[2]);
    if (!morvid::IsValidDateCode(code) || !morvid::DateOfCode(code)) return 0;
    return month ? code - 1 : code;
}

// Pass month as true for the month codes that parse_date makes, which stand one below the first
// day and have no day to print.
std::string date_text(std::int32_t code, bool month) {
    char text[16];
    if (month)
        std::snprintf(text, sizeof text, "%02d/%02d", morvid::DateCodeYear(code) % 100, morvid::DateCodeMonth(code));
    else
        std::snprintf(text, sizeof text, "%02d/%02d/%02d", morvid::DateCodeYear(code) % 100,
                      morvid::DateCodeMonth(code), morvid::DateCodeDay(code));
    return text;
}

// An amount of money in full ("10936000", "1534000.7"), never in exponent form.
std::string money_text(double value) {
    // Room enough for fixed notation, in which the largest double takes 309 digits.
    char text[400];
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

// One contract from the input. dates[i] and days[i] describe the same day, so both are extended
// together. month is in parse_date's month form, one below the code of the first day.
struct DriveContract {
    std::int32_t month = 0;
    std::vector<std::int32_t> dates;
    std::vector<morvid::ContractDay> days;
};

// Runs the futures engine over contracts read from standard input: a line with a month opens a
// contract and the five-field lines after it are its days. The engine fetches them through the
// loader and, with --callback, also asks for single bars; trades and equity are printed only in
// that case.
int run_futures(const std::vector<std::string>& args) {
    morvid::PKizami record;
    morvid::FuturesParameters params;
    bool with_callback = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // The one option without a value, so it is handled before the test for a missing one.
        if (option == "--callback") {
            with_callback = true;
            continue;
        }
        if (i + 1 >= args.size()) return usage_error(option + " needs a value");
        const std::string& value = args[++i];
        int status = 0;
        // The step options are shared with run_engine and tried first; the names below are reached
        // only when step_option knows nothing of the option.
        if (step_option(option, value, record, status)) {
            if (status) return status;
        } else if (option == "--tick") {
            params.tick = morvid::TextToTick(value);
        } else if (option == "--multiplier") {
            if (!parse_number(value, params.multiplier)) return usage_error("--multiplier must be a number");
        } else if (option == "--commission") {
            if (!parse_number(value, params.commission)) return usage_error("--commission must be a number");
        } else if (option == "--cycle") {
            // Out-of-range rules reach the engine, which refuses them.
            if (!parse_int(value, params.month_cycle)) return usage_error("--cycle must be a whole number");
        } else if (option == "--roll-day") {
            if (!parse_int(value, params.roll_day)) return usage_error("--roll-day must be a whole number");
        } else {
            return usage_error("unknown option " + option);
        }
    }

    std::string input;
    if (!read_input(input)) return 1;
    std::vector<DriveContract> contracts;
    std::size_t line_number = 0;
    for (std::size_t at = 0; at < input.size();) {
        std::size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        const std::vector<std::string_view> fields = fields_of(std::string_view(input).substr(at, end - at));
        at = end + 1;
        ++line_number;
        if (fields.empty()) continue;
        const std::string where = "line " + std::to_string(line_number) + ": ";
        if (fields.size() == 1) {
            const std::int32_t month = parse_date(fields[0], true);
            if (!month) return usage_error(where + "expected a contract month \"yy/mm\"");
            contracts.push_back({month, {}, {}});
            continue;
        }
        morvid::ContractDay day;
        day.unit = 1;
        // Any field count other than 5 gives date 0, and the test below then stops before it reads
        // fields that don't exist. The test for an empty contract list likewise comes before
        // back() is used.
        const std::int32_t date = fields.size() == 5 ? parse_date(fields[0], false) : 0;
        if (!date || contracts.empty() || !parse_int(fields[1], day.open) || !parse_int(fields[2], day.high) ||
            !parse_int(fields[3], day.low) || !parse_int(fields[4], day.close))
            return usage_error(where + "expected \"yy/mm/dd open high low close\" after a contract month");
        day.month = contracts.back().month;
        contracts.back().dates.push_back(date);
        contracts.back().days.push_back(day);
    }

    // The engine gets real dates, so each month code is raised by 1 to the first day of its month.
    // The lookup below compares in the same form.
    std::vector<ledra::Date> months;
    for (const DriveContract& c : contracts)
        months.push_back(morvid::DateOfCode(c.month + 1));
    // Returns a pointer into contracts, which no longer grows from here on. If a month appears
    // twice in the input, its first block is the one found.
    auto find = [&contracts](ledra::Date month) -> const DriveContract* {
        for (const DriveContract& c : contracts)
            if (c.month + 1 == morvid::DateCodeOf(month)) return &c;
        return nullptr;
    };
    // Copies one contract's days into the engine's separate columns, adding one entry to each
    // column per day. A month that isn't in the input, or has no days, returns 0.
    morvid::MorvidLoader loader = [&find](ledra::Date month, morvid::ContractDays& days) {
        const DriveContract* c = find(month);
        if (!c) return 0;
        days.unit = 1;
        for (std::size_t i = 0; i < c->dates.size(); ++i) {
            days.dates.push_back(morvid::DateOfCode(c->dates[i]));
            days.open.push_back(c->days[i].open);
            days.high.push_back(c->days[i].high);
            days.low.push_back(c->days[i].low);
            days.close.push_back(c->days[i].close);
        }
        return c->dates.empty() ? 0 : 1;
    };
    // Stays empty without --callback and is handed to CalcMorvid in that state.
    morvid::MorvidBarCallback callback;
    if (with_callback)
        callback = [&find](ledra::Date month, ledra::Date date, morvid::ContractDay& day) {
            const DriveContract* c = find(month);
            const std::int32_t code = morvid::DateCodeOf(date);
            // A missing contract skips the loop, and a day whose close is 0 counts as having no
            // bar; both end in 0 with day left as it was.
            for (std::size_t i = 0; c && i < c->dates.size(); ++i)
                if (c->dates[i] == code && c->days[i].close != 0) {
                    day = c->days[i];
                    return 1;
                }
            return 0;
        };

    morvid::CMorvid runner;
    // The futures engine is chosen before its parameters are set, and the calculation runs only if
    // they were accepted. The loader and callback refer to find and through it to contracts, so
    // these must live until both calls are done.
    runner.UseFuturesEngine();
    int result = runner.SetMorvidParam(record, params, months, loader);
    if (result) result = runner.CalcMorvid(callback);
    std::string out;
    if (result) {
        const morvid::PMorvidFutures& engine = *runner.futures_engine();
        char text[160];
        for (int bar = 0; bar < runner.count(); ++bar) {
            const morvid::FuturesBar& b = engine.bars()[static_cast<std::size_t>(bar)];
            std::snprintf(text, sizeof text, "\t0x%02X\t0x%04X\t", engine.GetStateByte(bar),
                          static_cast<unsigned>(b.flags));
            out += date_text(b.date, false) + text + runner.texts()[static_cast<std::size_t>(bar)] + "\n";
        }
        if (with_callback) {
            for (const morvid::FuturesTrade& trade : engine.holdings().trades()) {
                // A trade names its contract by position in the engine's month list. Those entries
                // are month codes, hence the month form when printing.
                const std::int32_t month = engine.contract_months()[static_cast<std::size_t>(trade.contract)];
                out += "trade\t" + date_text(month, true) + "\t" + date_text(trade.open_date, false) + "\t" +
                       date_text(trade.close_date, false) + "\t" + money_text(trade.sell) + "\t" +
                       money_text(trade.buy) + "\t" + std::to_string(trade.tag) + "\t" + money_text(trade.profit) +
                       "\n";
            }
            // The equity shown is that of the last bar.
            out += "equity\t" + money_text(engine.bars().back().open_equity) + "\tmax drawdown\t" +
                   money_text(engine.holdings().max_drawdown()) + "\n";
        }
    }
    out += "result: " + std::to_string(result) + "\n";
    if (!platform::text::write_console(STDOUT_FILENO, out)) return 1;
    return result ? 0 : 1;
}

// Runs the database command in morvid-drive-db in place of this process (same arguments,
// streams and exit code); returns only when that program cannot be started.
int run_database_command(char** argv) {
    // This string has to live until execv, because argv[0] points into it. The remaining arguments
    // pass through unchanged, and execv needs the null pointer that ends main's argv.
    const std::string program = platform::suite_program("morvid-drive-db");
    argv[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), argv);
    // Reached only when execv fails, since on success it doesn't return.
    platform::text::write_console(2, "morvid-drive: cannot start " + program + "\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Kept ahead of all reading and writing, which count on descriptors 0, 1 and 2.
    platform::ensure_standard_descriptors();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage_error();
    if (args[0] == "help" || args[0] == "--help" || args[0] == "-h")
        return platform::text::write_console(STDOUT_FILENO, morvid_drive::FullUsage()) ? 0 : 1;
    // The command's own arguments, without its name. argv is left alone because
    // run_database_command hands it on whole.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "engine") return run_engine(rest);
    if (args[0] == "futures") return run_futures(rest);
    int exit_code = 0;
    // Commands that can run in this process are tried first. The database check comes after them
    // because a match there replaces the process, and a name neither knows is a usage error.
    if (morvid_drive::run_stock_engine_command(args[0], rest, exit_code)) return exit_code;
    if (morvid_drive::IsDatabaseCommand(args[0])) return run_database_command(argv);
    return usage_error("unknown command " + args[0]);
}
