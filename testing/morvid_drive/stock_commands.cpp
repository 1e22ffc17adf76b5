// morvid-drive-db's commands of the stock edition over the database.
#include "stock_commands.h"

#include "stock_input.h"

#include "morvid_recording/recording_sink.h"

#include "core/data/app_profile.h"
#include "stock/data/stock_code_tables.h"
#include "stock/docs/stock_daily_list.h"
#include "stock/docs/stock_document_host.h"
#include "stock/docs/stock_documents.h"
#include "stock/docs/stock_optimizer.h"
#include "stock/docs/stock_scan.h"

#include <cstdio>
#include <map>

namespace morvid_drive {

namespace {

using namespace stock_input;

// Settings held for one command: every code runs with the standard step.
class DriveSettings : public morvid::stock::StockSettings {
public:
    // A code with no entry in steps gets a default-constructed record; find is used so that the
    // lookup adds no entry, as operator[] would. Nothing in these commands fills steps before the
    // run, so every code starts from that default.
    morvid::PKizami GetKizami(const std::string& code) const override {
        auto it = steps.find(code);
        return it == steps.end() ? morvid::PKizami() : it->second;
    }
    void SetKizami(const std::string& code, const morvid::PKizami& record) override { steps[code] = record; }
    void ResetAllKizami() override { steps.clear(); }
    std::vector<std::string> Favourites() const override { return favourites; }
    int TaxMethod() const override { return tax; }
    // Hands out the pointer loaded with this object, so callers share one table for the whole
    // command.
    std::shared_ptr<const morvid::stock::StockCodeTables> CodeTable() const override { return codes; }

    // The database's codes, read once for the command.
    std::shared_ptr<const morvid::stock::StockCodeTables> codes = morvid::stock::StockCodeTables::Load();
    std::map<std::string, morvid::PKizami> steps;
    std::vector<std::string> favourites;
    // The commands never set this from --tax; stock-optimise passes its tax choice in
    // OptimizerOptions instead.
    int tax = 0;
};

// The program around one method chart: its frame shows the last `days` bars (0 all); what the
// documents would open besides is not opened.
class DriveStockHost : public morvid::stock::StockDocumentHost {
public:
    // The profile and the settings come in by reference, so the caller declares both before the
    // host and they outlive it.
    DriveStockHost(morvid::PAppProfile& profile, morvid::stock::StockSettings& settings, int days)
        : StockDocumentHost(profile, settings), days_(days) {}
    void OpenCode(int, const std::string&, morvid::PContext*) override {}
    int FrameDays(const morvid::CBaseDocument&) override { return days_; }

private:
    int days_;
};

// DATE and --favourites; 0, or the exit code of a bad command line.
int date_and_favourites(const std::vector<std::string>& args, const char* usage, ledra::Date& date,
                        DriveSettings& settings, bool& favourites) {
    // Set on every path, so the caller's flag is defined even when the command line is refused.
    favourites = false;
    // One argument is the date alone; three are the date, --favourites and its list. Two would be
    // an option without its value.
    if (args.size() != 1 && args.size() != 3) return bad(usage);
    if (!parse_date(args[0], date)) return bad("not a date: " + args[0]);
    if (args.size() == 3) {
        // The list goes straight into settings.favourites, where BuildItemList finds it later; it
        // is parsed only once the option name has matched.
        if (args[1] != "--favourites" || !parse_codes(args[2], settings.favourites)) return bad(usage);
        favourites = true;
    }
    return 0;
}

// Builds the item list from the parsed settings, scans it into lines and prints only once
// everything is collected, so a refused command line leaves standard output empty.
int stock_scan(const std::vector<std::string>& args) {
    ledra::Date date;
    DriveSettings settings;
    bool favourites = false;
    if (int status = date_and_favourites(args, "stock-scan DATE [--favourites CODE,...]", date, settings, favourites))
        return status;
    using namespace morvid::stock;
    std::vector<ScanLine> lines;
    // The same flag picks the selection here and the title's command below; the two must agree or
    // the heading would describe another set of codes.
    const int selection = favourites ? SELECT_FAVOURITES : SELECT_ALL_CODES;
    RunScan(BuildItemList(selection, settings), date, settings, lines);
    std::string out = ScanTitle(favourites ? COMMAND_SCAN_FAVOURITES : COMMAND_SCAN_ALL, date) + "\n";
    for (const ScanLine& line : lines)
        out += std::string(line.red ? "red\t" : "black\t") + line.text + "\n";
    return emit(out);
}

// Opens the method chart first, runs the method on it, then opens the signal report against that
// chart through a context. The report's lines are captured by a recording view and printed with
// their colours.
int stock_report(const std::vector<std::string>& args) {
    const char* usage = "stock-report CODE [--days N]";
    int days = 0;
    if (args.size() != 1 && args.size() != 3) return bad(usage);
    if (!valid_code(args[0])) return bad("a code is 1 to 7 characters");
    // "--days 0" is accepted and means the same as leaving the option out: all bars. A negative
    // count is refused.
    if (args.size() == 3 && (args[1] != "--days" || !parse_int(args[2], days) || days < 0)) return bad(usage);
    using namespace morvid::stock;
    morvid::PAppProfile profile;
    DriveSettings settings;
    DriveStockHost host(profile, settings, days);
    StockMethodDocument method(host);
    // The order matters: || stops at a failed open, so the method never runs on a chart that has
    // not opened.
    if (!method.OpenWithCode(args[0], nullptr) || !method.DoMorvid(settings.GetKizami(args[0]))) {
        emit("result: 0\n");
        return 1;
    }
    // The context points at the local method document, which is how the report is tied to the
    // chart just calculated; method must stay alive while the report uses it.
    morvid::PContext context;
    context.document = &method;
    StockReportDocument report(host);
    morvid_recording::RecordingSink view;
    report.AttachView(&view);
    if (!report.OpenWithCode(args[0], &context)) {
        emit("result: 0\n");
        return 1;
    }
    report.FillView(&view);
    std::string out = "title: " + method.title() + "\nreport: " + report.title() +
                      "\nfile: " + report.GetDefaultFileName() + "\nlines: " + std::to_string(view.lines.size()) + "\n";
    for (std::size_t i = 0; i < view.lines.size(); ++i) {
        // "0x" and eight digits take 10 characters and the terminator one more, so 16 is enough
        // for any 32-bit colour.
        char colour[16];
        std::snprintf(colour, sizeof colour, "0x%08X", view.colours[i]);
        out += colour + std::string("\t") + view.lines[i] + "\n";
    }
    return emit(out);
}

// Reads three numbers, then option and value pairs in any order, and hands the chosen items to the
// optimiser. Its lines come out first, then one "best" row per entry of its results.
int stock_optimise(const std::vector<std::string>& args) {
    using namespace morvid::stock;
    const char* usage = "stock-optimise FROM TO INTERVAL [--years Y] [--tax 0|1|2] [--code CODE | --favourites ...]";
    OptimizerOptions options;
    // Three numbers plus whole pairs make an odd count: 3 or 5 arguments pass, while 4 means an
    // option without a value. The size test comes first so that args[0] to args[2] exist when they
    // are parsed.
    if (args.size() < 3 || args.size() % 2 == 0 || !parse_int(args[0], options.from) ||
        !parse_int(args[1], options.to) || !parse_int(args[2], options.interval))
        return bad(usage);
    // FROM may equal TO, which leaves a single value to try.
    if (options.interval < 1 || options.from < 1 || options.to < options.from)
        return bad("need 0 < FROM <= TO, INTERVAL > 0");
    DriveSettings settings;
    int selection = SELECT_ALL_CODES;
    std::string single;
    // Later options override earlier ones: with both --code and --favourites given, the last one
    // decides the selection. parse_codes appends, so a repeated --favourites adds to the list.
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
    StockKizamiOptimizer optimizer(settings.codes, options, BuildItemList(selection, settings, single));
    // The lines and results printed below are those of this run, so it has to come before both
    // loops.
    optimizer.RunAll();
    std::string out;
    for (const OptimizerLine& line : optimizer.lines())
        out += std::string(line.red ? "red" : "black") + line.text + "\n";
    for (const auto& [code, n] : optimizer.results())
        out += "best\t" + code + "\t" + std::to_string(n) + "\n";
    return emit(out);
}

// Prints title, file name and header on a line each, then the rows. Unlike the scan, it passes the
// code table and the favourites to the builder directly instead of through an item list.
int stock_daily(const std::vector<std::string>& args) {
    ledra::Date date;
    DriveSettings settings;
    bool favourites = false;
    if (int status = date_and_favourites(args, "stock-daily DATE [--favourites CODE,...]", date, settings, favourites))
        return status;
    using namespace morvid::stock;
    std::vector<DailyListRow> rows;
    BuildDailyList(*settings.codes, favourites ? 1 : 0, settings.favourites, date, rows);
    std::string out = DailyListTitle(date) + "\n" + DailyListFileName(date) + "\n" + DailyListHeader() + "\n";
    for (const DailyListRow& row : rows)
        out += row.text + "\n";
    return emit(out);
}

} // namespace

// The return value says only whether the name was known. A command that fails still returns true
// with its failure in exit_code, so the caller stops there and does not try other command groups
// or print the usage.
bool run_stock_command(const std::string& command, const std::vector<std::string>& args, int& exit_code) {
    if (command == "stock-report")
        exit_code = stock_report(args);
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
