/*
 * Runs the document classes without a user interface and prints what they put in their view.
 * run_document_command turns the arguments into Options, then run sets up a profile, a
 * ScriptedHost and a message box handler that answers from a queue. One branch per command opens
 * its document on that host, with a RecordingSink attached as the view, and formats the titles and
 * recorded lines. Box texts are collected on the way and printed ahead of the rest.
 */
#include "document_commands.h"

#include "morvid_recording/recording_sink.h"
#include "morvid_recording/scripted_host.h"

#include "core/data/app_profile.h"
#include "core/data/code_tables.h"
#include "core/docs/all_delivery_hiashi_doc.h"
#include "core/docs/all_list_hiashi_doc.h"
#include "core/docs/batch_optimize_doc.h"
#include "core/docs/batch_position_doc.h"
#include "core/docs/hiashi4_doc.h"
#include "core/docs/morvid_doc.h"
#include "core/docs/morvid_report_doc.h"

#include <platform/message_box.h>
#include <platform/text_encoding.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <deque>
#include <unistd.h>

namespace morvid_drive {

namespace {

// Filled by parse_options and read by run. The answers are used up in the order given, one per
// message box. favourites selects which value scan, daily and optimise open with, while
// favourite_codes replaces the profile's own list when has_favourite_codes is set.
struct Options {
    std::vector<std::string> positional;
    int days = 0;
    bool favourites = false;
    bool sheet = false;
    int abort_after = 0;
    std::deque<platform::MbAnswer> answers;
    std::vector<std::uint16_t> favourite_codes;
    bool has_favourite_codes = false;
    std::vector<std::pair<int, int>> modes;
    morvid::OptimizeOptions optimise;
};

int bad(const std::string& message) {
    platform::text::write_console(2, "morvid-drive: " + message + "\n");
    return 2;
}

// The whole text must be a number within low..high. A number outside the range has already been
// written to out when false comes back, so callers must not use out after a failure.
bool parse_int(const std::string& text, int& out, int low, int high) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() && out >= low && out <= high;
}

// Decimal and hex are both read as unsigned 32-bit and then reinterpreted: 4294967295 and
// 0xFFFFFFFF both give -1, while a text with a minus sign is refused.
bool parse_value(const std::string& text, std::int32_t& out) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::uint32_t u = 0;
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(begin, end, u, hex ? 16 : 10);
    if (error != std::errc() || at != end || begin == end) return false;
    out = static_cast<std::int32_t>(u);
    return true;
}

ledra::Date parse_date(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The extra %c catches anything after the day: "24/3/5" fills three fields and passes,
    // "24/3/5x" fills four and is refused.
    if (std::sscanf(text.c_str(), "%d/%d/%d%c", &y, &m, &d, &tail) != 3) return {};
    if (y < 0 || y > 99 || m < 1 || m > 12 || d < 1 || d > 31) return {};
    // Two-digit years 00..49 become 2000..2049 and 50..99 become 1950..1999. Within that span a
    // plain division by 4 finds the leap years, as 2000 is one and 1900 and 2100 lie outside. So
    // 24/02/29 is accepted and 23/02/29 is not.
    y += y < 50 ? 2000 : 1900;
    static const int month_days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > month_days[m - 1] || (m == 2 && d == 29 && y % 4 != 0)) return {};
    return ledra::Date(y, m, d);
}

// 0 when read, else the exit code of a bad command line.
int parse_options(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop doesn't read it
        // again as an option or a positional. A missing argument fails like a malformed one.
        auto value = [&](int& out, int low, int high) {
            return i + 1 < args.size() && parse_int(args[++i], out, low, high);
        };
        int n = 0;
        if (a == "--days") {
            if (!value(o.days, 0, 100000)) return bad("--days needs a number 0..100000");
        } else if (a == "--favourites") {
            o.favourites = true;
        } else if (a == "--sheet") {
            o.sheet = true;
        } else if (a == "--abort-after") {
            if (!value(o.abort_after, 1, 1000000000)) return bad("--abort-after needs a number above 0");
        } else if (a == "--answer") {
            if (i + 1 >= args.size()) return bad("--answer needs yes, no, ok or cancel");
            const std::string& answer = args[++i];
            if (answer == "yes")
                o.answers.push_back(platform::MbAnswer::Yes);
            else if (answer == "no")
                o.answers.push_back(platform::MbAnswer::No);
            else if (answer == "ok")
                o.answers.push_back(platform::MbAnswer::Ok);
            else if (answer == "cancel")
                o.answers.push_back(platform::MbAnswer::Cancel);
            else
                return bad("--answer needs yes, no, ok or cancel");
        } else if (a == "--favourite-codes") {
            if (i + 1 >= args.size()) return bad("--favourite-codes needs a list of codes");
            o.has_favourite_codes = true;
            std::string list = args[++i];
            std::size_t at = 0;
            // The bound includes list.size() so that an empty last item is still looked at:
            // "1301," leaves at on 5, the length, and the empty item is refused. For "1301,7203"
            // the comma at 4 moves at to 5, and the second item ends the loop because no comma
            // follows.
            while (at <= list.size()) {
                const std::size_t comma = list.find(',', at);
                const std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                if (!parse_int(item, n, 1, 65535)) return bad("not a code: " + item);
                o.favourite_codes.push_back(static_cast<std::uint16_t>(n));
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
        } else if (a == "--mode") {
            // A missing argument becomes an empty text, which has no '=' and so gets the same
            // message as a malformed one.
            const std::string spec = i + 1 < args.size() ? args[++i] : std::string();
            const std::size_t eq = spec.find('=');
            int code = 0, mode = 0;
            if (eq == std::string::npos || !parse_int(spec.substr(0, eq), code, 1, 65535) ||
                !parse_int(spec.substr(eq + 1), mode, 0, 3))
                return bad("--mode needs CODE=M with M 0..3");
            o.modes.emplace_back(code, mode);
        } else if (a == "--from" || a == "--to") {
            if (!value(n, 1, 1000000)) return bad(a + " needs a number 1..1000000");
            (a == "--from" ? o.optimise.lowest_n : o.optimise.highest_n) = static_cast<std::uint32_t>(n);
        } else if (a == "--interval") {
            if (!value(n, 1, 65535)) return bad("--interval needs a number 1..65535");
            o.optimise.n_increment = static_cast<std::uint16_t>(n);
        } else if (a == "--years") {
            if (!value(n, 1, 10)) return bad("--years needs a number 1..10");
            // A dash followed by a digit isn't an option, so a text such as -5 stays positional
            // and the command itself decides whether it is a usable value. A lone dash is
            // positional too.
            o.optimise.years = static_cast<std::uint8_t>(n);
        } else if (!a.empty() && a[0] == '-' && a.size() > 1 && !(a[1] >= '0' && a[1] <= '9')) {
            return bad("unknown option " + a);
        } else {
            o.positional.push_back(a);
        }
    }
    return 0;
}

std::string colour_text(std::uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", colour);
    return text;
}

// Prints the line count, then each line after its colour. The two vectors are read with the same
// index, so the view must hold a colour for each line.
std::string lines_text(const morvid_recording::RecordingSink& view) {
    std::string out = "lines: " + std::to_string(view.lines.size()) + "\n";
    for (std::size_t i = 0; i < view.lines.size(); ++i)
        out += colour_text(view.colours[i]) + "\t" + view.lines[i] + "\n";
    return out;
}

// A failed write overrides the code passed in with 1.
int emit(const std::string& out, int code) {
    return platform::text::write_console(STDOUT_FILENO, out) ? code : 1;
}

// Returns the exit code: 2 for bad positionals, 1 when a document doesn't open or the write fails,
// else 0. The profile and host are declared ahead of the documents because those are built on them
// and must be destroyed first.
int run(const std::string& command, Options& o) {
    morvid::PAppProfile profile;
    if (o.has_favourite_codes) profile.favourites() = o.favourite_codes;
    for (auto [code, mode] : o.modes) {
        morvid::PKizami record;
        // The record is read first so that only its mode changes; setting a fresh one would drop
        // the kind, value and steps that GetKizami supplies.
        profile.GetKizami(code, record);
        record.mode = mode;
        profile.SetKizami(code, record, false);
    }
    morvid_recording::ScriptedHost host(profile);
    host.frame_days = o.days;
    host.abort_after = o.abort_after;
    host.optimizer_options = o.optimise;
    std::deque<platform::MbAnswer> answers = o.answers;
    std::string boxes;
    // The handler refers to answers and boxes in this function, so answers queued later by a
    // branch are seen too. Once the queue is empty, further boxes get the default answer.
    auto previous = platform::set_message_box_handler([&](const platform::MessageBoxRequest& request) {
        boxes += "box: " + request.text + "\n";
        if (answers.empty()) return platform::default_answer(request);
        const platform::MbAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    });
    // Puts the former handler back on each return path. It is declared after answers and boxes and
    // so is destroyed before them, which leaves no time in which the installed handler could refer
    // to dead variables.
    struct Restore {
        platform::MessageBoxHandler handler;
        ~Restore() { platform::set_message_box_handler(handler); }
    } restore{previous};

    std::string out;
    int code = 0;
    morvid_recording::RecordingSink view(command != "report" && command != "scan");
    if (command == "report") {
        std::int32_t value = 0;
        if (o.positional.size() != 1 || !parse_value(o.positional[0], value)) return bad("report needs one VALUE");
        morvid::CMorvidDoc method(host);
        if (!method.OpenWithValue(value, nullptr)) return emit(boxes + "result: 0\n", 1);
        // The report is opened with a context pointing at the method document, which therefore has
        // to be open already. Being declared earlier, it also outlives the report.
        morvid::PMorvidContext context;
        context.document = &method;
        morvid::CMorvidReportDoc report(host);
        report.AttachView(&view);
        const int opened = report.OpenWithValue(value, &context);
        out = "title: " + method.title() + "\nreport: " + report.title() + "\nfile: " + report.GetDefaultFileName() +
              "\n" + lines_text(view);
        // Unlike the other commands, a report that fails to open still prints its titles and
        // lines, and only the exit code shows the failure.
        code = opened ? 0 : 1;
    } else if (command == "sheet") {
        std::int32_t value = 0;
        if (o.positional.size() != 1 || !parse_value(o.positional[0], value)) return bad("sheet needs one VALUE");
        morvid::CHiashi4Doc sheet(host);
        sheet.AttachView(&view);
        if (!sheet.OpenWithValue(value, nullptr)) return emit(boxes + "result: 0\n", 1);
        sheet.FillView(&view);
        out = "title: " + sheet.title() + "\nheader: " + view.header + "\n" + lines_text(view);
    } else if (command == "months") {
        std::int32_t value = 0;
        const ledra::Date date = o.positional.size() == 2 ? parse_date(o.positional[1]) : ledra::Date();
        // The date is tested first: it can be set only when there are two positionals, so
        // positional[0] exists when it is read.
        if (!date || !parse_value(o.positional[0], value)) return bad("months --sheet needs CODE and DATE (yy/mm/dd)");
        host.dates.push_back(date);
        morvid::CAllDeliveryHiashiDoc sheet(host);
        sheet.AttachView(&view);
        if (!sheet.OpenWithValue(value, nullptr)) return emit(boxes + "result: 0\n", 1);
        sheet.OnInitialFill(&view);
        sheet.FillView(&view);
        out = "title: " + sheet.title() + "\nfile: " + sheet.GetDefaultFileName() + "\nheader: " + view.header + "\n" +
              lines_text(view);
    } else if (command == "scan" || command == "daily") {
        const ledra::Date date = o.positional.size() == 1 ? parse_date(o.positional[0]) : ledra::Date();
        if (!date) return bad(command + " needs one DATE (yy/mm/dd)");
        // Queued before the document opens, since OpenWithValue is handed only the value and the
        // date has to come from the host.
        host.dates.push_back(date);
        std::unique_ptr<morvid::CBaseDocument> doc;
        if (command == "scan")
            doc = std::make_unique<morvid::CBatchPositionDoc>(host);
        else
            doc = std::make_unique<morvid::CAllListHiashiDoc>(host);
        doc->AttachView(&view);
        const std::int32_t value = command == "scan" ? (o.favourites ? 1029 : 1031) : (o.favourites ? 1 : 0);
        // Without --answer the first box is answered yes; later ones fall to the default answer.
        // An explicit --answer replaces this yes.
        if (command == "scan" && answers.empty()) answers.push_back(platform::MbAnswer::Yes);
        if (!doc->OpenWithValue(value, nullptr)) return emit(boxes + "result: 0\n", 1);
        doc->OnInitialFill(&view);
        // A document that posted something to the host is reported as closed: result 2, against 1
        // for one still open and 0 for one that didn't open. The exit code is 0 for both 1 and 2.
        const bool closed = !host.posted.empty();
        out = "title: " + doc->title() + "\nfile: " + doc->GetDefaultFileName() + "\n";
        if (view.IsSheet()) out += "header: " + view.header + "\n";
        out += lines_text(view) + "result: " + std::to_string(closed ? 2 : 1) + "\n";
    } else if (command == "optimise") {
        if (!o.positional.empty()) return bad("optimise takes no VALUE");
        if (answers.empty()) answers.push_back(platform::MbAnswer::Yes);
        morvid::CBatchOptimizeDoc doc(host);
        doc.AttachView(&view);
        if (!doc.OpenWithValue(o.favourites ? 1027 : 1030, nullptr)) return emit(boxes + "result: 0\n", 1);
        doc.OnInitialFill(&view);
        out = "title: " + doc.title() + "\n" + lines_text(view) +
              "result: " + std::to_string(host.posted.empty() ? 1 : 2) + "\n";
        for (auto [c, n] : doc.best_steps())
            out += "best\t" + std::to_string(c) + "\t" + std::to_string(n) + "\n";
    }
    return emit(boxes + out, code);
}

} // namespace

bool run_document_command(const std::string& command, const std::vector<std::string>& args, int& exit_code) {
    // Each name here needs a branch in run: one without would print nothing of its own and exit
    // with 0.
    static const char* const commands[] = {"report", "sheet", "months", "scan", "optimise", "daily"};
    if (std::find(std::begin(commands), std::end(commands), command) == std::end(commands)) return false;
    Options options;
    if (const int error = parse_options(args, options)) {
        if (command == "months" && !options.sheet) return false; // the contract-month listing
        exit_code = error;
        return true;
    }
    // Without --sheet, false leaves months to the plain listing, with exit_code untouched.
    if (command == "months" && !options.sheet) return false;
    exit_code = run(command, options);
    return true;
}

} // namespace morvid_drive
