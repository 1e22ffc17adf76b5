// morvid-drive: the position-method engine from the command line.
#include "data_commands.h"

#include "core/engine/cmorvid.h"
#include "core/engine/pkizami.h"
#include "core/engine/tick_code.h"

#include <platform/file_io.h>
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

const char Usage[] =
    R"(usage: morvid-drive COMMAND ...

  engine [--kind 0|1|2] [--n N] [--step TEXT] < FILE
        runs the method over the bars of FILE, one per line: "price [marker]" (a price of 0
        or less is a day without a price; a marker other than 100 re-bases the method there).
        --kind 0 fixed step (--step, a step text such as "5" or "1/2"), 1 standard step (the
        default), 2 variable step of one N-th of the price (--n).
        Prints per bar "i<TAB>engine bar<TAB>0xSTATE<TAB>0xFLAGS<TAB>line" (engine bar -1 and
        "-" for a day without a price), then "result: R".
        Exit 0, 1 when the run failed, 2 for a bad command line or input.
)";

int usage_error(const std::string& message = {}) {
    if (!message.empty()) platform::text::write_console(2, "morvid-drive: " + message + "\n");
    platform::text::write_console(2, std::string(Usage) + morvid_drive::DataUsage);
    return 2;
}

bool parse_int(std::string_view text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// One bar line: "price [marker]". False for anything else.
bool parse_bar(std::string_view line, double& price, std::int32_t& marker) {
    const std::size_t gap = line.find_first_of(" \t");
    const std::string_view price_text = line.substr(0, gap);
    auto [end, error] =
        std::from_chars(price_text.data(), price_text.data() + price_text.size(), price, std::chars_format::general);
    if (error != std::errc() || end != price_text.data() + price_text.size() || !std::isfinite(price)) return false;
    if (gap == std::string_view::npos) return true;
    const std::string_view marker_text = trim(line.substr(gap));
    auto [marker_end, marker_error] =
        std::from_chars(marker_text.data(), marker_text.data() + marker_text.size(), marker);
    return marker_error == std::errc() && marker_end == marker_text.data() + marker_text.size() && !marker_text.empty();
}

int run_engine(const std::vector<std::string>& args) {
    morvid::PKizami record;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) return usage_error(option + " needs a value");
        const std::string& value = args[++i];
        if (option == "--kind") {
            if (!parse_int(value, record.kind) || record.kind < 0 || record.kind > 2)
                return usage_error("--kind must be 0, 1 or 2");
        } else if (option == "--n") {
            if (!parse_int(value, record.value)) return usage_error("--n must be a whole number");
        } else if (option == "--step") {
            // A text that is no tick code reads as none, which the run refuses as a fixed step.
            record.steps = {morvid::TextToTick(value)};
        } else {
            return usage_error("unknown option " + option);
        }
    }

    std::string input;
    if (!platform::read_all(STDIN_FILENO, input)) {
        platform::text::write_console(2, "morvid-drive: cannot read the standard input\n");
        return 1;
    }
    std::vector<double> prices;
    std::vector<std::int32_t> markers;
    std::size_t line_number = 0;
    for (std::size_t at = 0; at < input.size();) {
        std::size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        const std::string_view line = trim(std::string_view(input).substr(at, end - at));
        at = end + 1;
        ++line_number;
        if (line.empty()) continue;
        double price = 0;
        std::int32_t marker = 100;
        if (!parse_bar(line, price, marker))
            return usage_error("line " + std::to_string(line_number) + ": expected \"price [marker]\"");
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
    out += "result: " + std::to_string(result) + "\n";
    if (!platform::text::write_console(STDOUT_FILENO, out)) return 1;
    return result ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // startup: ensure_standard_descriptors
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage_error();
    if (args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        return platform::text::write_console(STDOUT_FILENO, std::string(Usage) + morvid_drive::DataUsage) ? 0 : 1;
    }
    if (args[0] == "engine") return run_engine(std::vector<std::string>(args.begin() + 1, args.end()));
    int exit_code = 0;
    if (morvid_drive::run_data_command(args[0], std::vector<std::string>(args.begin() + 1, args.end()), exit_code))
        return exit_code;
    return usage_error("unknown command " + args[0]);
}
