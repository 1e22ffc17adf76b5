// morvid-drive's commands of the stock edition's engine: the method over a price list and its
// profit run. They read no database.
#include "stock_engine_commands.h"

#include "stock_input.h"

#include "stock/engine/cmorvid.h"

#include <platform/file_io.h>
#include <platform/text_encoding.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace morvid_drive {

namespace {

using namespace stock_input;

// Splits at any run of white space, so tabs, several blanks and a carriage return at the line's
// end all disappear. A blank line gives an empty vector, which the callers skip.
std::vector<std::string> fields_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

// Reads standard input to its end before splitting it. Blank lines are kept, so that an index plus
// one is still the line number in the input; a final newline adds no extra line.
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
    // Arguments are taken two at a time, option then value, so a value is never mistaken for an
    // option even when it starts with dashes.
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
            // A repeated --steps replaces the earlier list instead of extending it.
            record.steps.clear();
            std::stringstream in(value);
            for (std::string step; std::getline(in, step, ',');) {
                // An empty item fails here, as does one with a blank: "5,,10" and "5, 10" are both
                // refused.
                if (!parse_int(step, n) || n < 1) return bad("--steps are whole numbers above 0");
                record.steps.push_back(n);
            }
            // One step serves all bands and seven give each band its own. An empty value leaves no
            // steps and is refused here too.
            if (record.steps.size() != 1 && record.steps.size() != 7) return bad("--steps takes one or seven steps");
        } else {
            // Options unknown here go back to the caller with their values: stock-engine refuses
            // them all, stock-profit looks for its own among them.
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
    // The two lists run in parallel, one entry per bar, and must be extended together.
    std::vector<std::int32_t> prices, exrights;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto fields = fields_of(lines[i]);
        if (fields.empty()) continue;
        // An omitted ex-rights field leaves 100, the value that does not re-base.
        int price = 0, ex = 100;
        if (fields.size() > 2 || !parse_int(fields[0], price) || (fields.size() == 2 && !parse_int(fields[1], ex)))
            return bad("line " + std::to_string(i + 1) + ": expected \"price [ex-rights]\"");
        prices.push_back(price);
        exrights.push_back(ex);
    }
    morvid::stock::CMorvid runner;
    const int result = runner.CalcMorvid(record, prices, exrights);
    std::string out;
    // Testing result in the loop condition keeps the bar map and texts unread after a failed run;
    // only "result: 0" is then printed.
    for (std::size_t i = 0; result && i < prices.size(); ++i) {
        // Input positions and engine bars differ once a day without a price is left out, so state,
        // flags and text are looked up by the mapped bar, never by i.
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
    // A failed write gives exit code 1 even when the run itself succeeded.
    if (emit(out)) return 1;
    return result ? 0 : 1;
}

// Runs the method over the closes, then values its signals with the opens on the same runner. Both
// output lines are printed even when the method's result is 0; the exit code then tells of the
// failure.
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
        // The count is tested first, so fields 0 to 2 exist when parsed, and the fourth is read
        // only when present.
        if (fields.size() < 3 || fields.size() > 4 || !parse_date(fields[0], date) || !parse_int(fields[1], open) ||
            !parse_int(fields[2], close) || (fields.size() == 4 && !parse_int(fields[3], ex)))
            return bad("line " + std::to_string(i + 1) + ": expected \"yy/mm/dd open close [ex-rights]\"");
        // Dates, opens, closes and ex-rights share one index per bar, so all four are appended
        // only after the whole line has parsed.
        dates.push_back(date);
        opens.push_back(open);
        closes.push_back(close);
        exrights.push_back(ex);
    }
    morvid::stock::CMorvid runner;
    // This must run before ProfitRun, which values the signals found here.
    const int result = runner.CalcMorvid(record, closes, exrights);
    // Finds the latest positive close, walking back over days without a price: closes 100, 105, 0
    // give 105. With no bars it stays 0.
    std::int32_t last = 0;
    for (auto it = closes.rbegin(); it != closes.rend() && last <= 0; ++it)
        last = *it;
    const double profit = runner.ProfitRun(code, tax, 0, dates, opens, exrights, last);
    char text[64];
    // The largest double stands for "no profit figure"; infinities and NaN are reported the same
    // way.
    if (profit == std::numeric_limits<double>::max() || !std::isfinite(profit))
        std::snprintf(text, sizeof text, "profit: none\n");
    else
        std::snprintf(text, sizeof text, "profit: %.6f\n", profit);
    if (emit(text + std::string("result: ") + std::to_string(result) + "\n")) return 1;
    return result ? 0 : 1;
}

} // namespace

bool run_stock_engine_command(const std::string& command, const std::vector<std::string>& args, int& exit_code) {
    if (command == "stock-engine")
        exit_code = stock_engine(args);
    else if (command == "stock-profit")
        exit_code = stock_profit(args);
    else
        return false;
    return true;
}

} // namespace morvid_drive
