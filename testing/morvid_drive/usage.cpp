/*
 * Holds the help texts as raw string blocks and joins them into the full usage or the database
 * part. The blocks are concatenated without separators, so each one ends with its own newline and
 * their order decides how the text reads. A separate name list tells which commands need the
 * database, and it has to be kept in step with the blocks by hand. Including the header here also
 * matters: its extern declarations give these const arrays external linkage, which they would
 * otherwise lack.
 */
#include "usage.h"

#include <algorithm>
#include <iterator>

namespace morvid_drive {

// This block alone carries the "usage:" heading, so it has to come first in the full text. In a
// raw string, quotes and line breaks stand as typed, but a closing parenthesis directly followed
// by a quote would end the literal.
const char EngineUsage[] =
    R"(usage: morvid-drive COMMAND ...

  engine [--kind 0|1|2] [--n N] [--step TEXT] < FILE
        runs the method over the bars of FILE, one per line: "price [marker]" (a price of 0
        or less is a day without a price; a marker other than 100 re-bases the method there).
        --kind 0 fixed step (--step, a step text such as "5" or "1/2"), 1 standard step (the
        default), 2 variable step of one N-th of the price (--n).
        Prints per bar "i<TAB>engine bar<TAB>0xSTATE<TAB>0xFLAGS<TAB>line" (engine bar -1 and
        "-" for a day without a price), then "result: R".
        Exit 0, 1 when the run failed, 2 for a bad command line or input.

  futures [--kind 0|1|2] [--n N] [--step TEXT] [--tick TEXT] [--multiplier X]
          [--commission X] [--cycle 0|1|2] [--roll-day D] [--callback] < FILE
        runs the futures engine over the contracts of FILE: a contract month line "yy/mm",
        then its days as "yy/mm/dd open high low close" (unit 1; a close of 0 is a day
        without data). The standard step is the tick (default 1); the roll comes on day D
        (default 15) of every month (cycle 0), odd months (1, the default) or even months (2).
        --callback prices simulated holdings from the same days.
        Prints per bar "yy/mm/dd<TAB>0xSTATE<TAB>0xFLAGS<TAB>line"; with --callback then
        "trade<TAB>contract yy/mm<TAB>opened<TAB>closed<TAB>sell<TAB>buy<TAB>tag<TAB>profit"
        per holding and "equity<TAB>E<TAB>max drawdown<TAB>D"; then "result: R".
        Exit 0, 1 when the set-up or run failed, 2 for a bad command line or input.
)";

// Starts with an indented command, not a heading, because it continues the block before it. The
// limits and defaults repeat those coded in step_options and stock_profit, such as one or seven
// steps, code 7203 and tax 0; a change there needs one here.
const char StockEngineUsage[] =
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
        Exit 0, 1 when the run or the output failed, 2 for a bad command line or input.
)";

// The line break right after the opening parenthesis is part of the text and gives the blank line
// that parts these commands from the engine's. The words "those above" rely on the engine blocks
// being printed first, as FullUsage does.
const char DataUsage[] =
    R"(
  The commands below read the database (morvid-drive hands them to morvid-drive-db); those
  above read none.

  codes
        lists the code table: "code<TAB>kinds<TAB>name<TAB>months" (months as yy/mm).
  months CODE [DATE]
        the contract months of CODE, or those traded on DATE (yy/mm/dd), one per line:
        "yy/mm<TAB>first traded day<TAB>last traded day".
  bars VALUE [--no-dates]
        the daily bars of the open value VALUE (decimal or 0x hexadecimal), one per row:
        "date or position<TAB>open<TAB>high<TAB>low<TAB>close<TAB>volume<TAB>ex-rights".
        --no-dates keeps the days without futures trading.
  kizami CODE
        the step record of CODE from the settings: "stored|default<TAB>kind<TAB>value<TAB>
        mode<TAB>steps".
        Exit 0, 1 when there is nothing to show or the output failed, 2 for a bad command line.
)";

// Continues the list of the data block, so it has no heading of its own. Here --favourites is a
// bare switch and the codes come from --favourite-codes, whereas the stock commands take the list
// as the value of --favourites.
const char DocumentUsage[] =
    R"(  report VALUE [--days N]
        the method document of the open value and its signal report: "title: ...",
        "report: ...", "file: ...", then per report line "0xCOLOUR<TAB>line".
  sheet VALUE [--days N]
        the daily sheet of the open value: "title: ...", "header: ...", the rows.
  months CODE DATE --sheet
        the closes of every contract month of CODE traded on DATE (yy/mm/dd).
  scan DATE [--favourites]
        the signal scan of all codes (or the favourites) on DATE.
  optimise [--favourites] [--from N] [--to N] [--interval N] [--years N]
        the step optimiser over all codes (or the favourites).
  daily DATE [--favourites]
        the daily list of all codes (or the favourites) on DATE.
  Common options: --abort-after N presses abort once N items are done; --answer
  yes|no|ok|cancel answers the next message box (repeatable; the default answer otherwise);
  --favourite-codes C,C,... and --mode CODE=M change the settings in memory only.
  Every message box is printed as "box: text". The batches print "lines: N", then per line
  "0xCOLOUR<TAB>line", and "result: R" (1 completed, 2 aborted, 0 no document).
        Exit 0, 1 when the document could not be opened or the output failed, 2 for a bad
        command line.
)";

// Describes output assembled in stock_commands.cpp, so labels and column order must change in both
// places. A bar inside the quotes, as in "red|black", means one word or the other is printed.
const char StockUsage[] =
    R"(  stock-report CODE [--days N]
        the method chart of CODE with the standard step and its signal list over the last N
        bars (all by default): "title: ...", "report: ...", "file: ...", "lines: N", then per
        line "0xCOLOUR<TAB>line"; "result: 0" and exit 1 when the code has no stock prices.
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

// The first operand is made a std::string because two character arrays cannot be added; the rest
// then append to it.
std::string FullUsage() {
    return std::string(EngineUsage) + StockEngineUsage + DataUsage + DocumentUsage + StockUsage;
}

// Has no "usage:" heading, since that belongs to the engine block; the database program's main
// writes the heading itself before this text.
std::string DatabaseUsage() {
    return std::string(DataUsage) + DocumentUsage + StockUsage;
}

// Matches whole names only: "stock-scan" gives true, while "stock-engine", "stock-profit" and an
// unknown name give false. False therefore does not mean that the command exists.
bool IsDatabaseCommand(const std::string& command) {
    // "months" stands here once for both its plain and its --sheet form, as only the command word
    // is compared. A new database command needs an entry here as well as its usage text.
    static const char* const commands[] = {"codes",      "months",         "bars",       "kizami", "report",
                                           "sheet",      "scan",           "optimise",   "daily",  "stock-report",
                                           "stock-scan", "stock-optimise", "stock-daily"};
    // The elements are C strings, but comparing them with a std::string compares their characters,
    // not their addresses.
    return std::find(std::begin(commands), std::end(commands), command) != std::end(commands);
}

} // namespace morvid_drive
