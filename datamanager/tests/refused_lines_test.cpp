// Price lines the database cannot hold, over the demo database, on every way prices arrive (a
// price text in both modes, a downloaded block, an import plug-in, which is also the way the
// teletext receiver's lines come): such a line writes and registers nothing, so the stored day
// and the instrument index stay byte for byte; the log names it in one complete line; the lines
// after it are written. The driver runs as a program; the file is read byte by byte.
#include <platform/paths.h>
#include <platform/settings_store.h>

#include <testing/db_file_reader.h>
#include <testing/fake_download_program.h>
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::DbFileReader;
using testing_support::DbFixtureBuilder;
using testing_support::ProgramRun;
using testing_support::read_whole_file;
using testing_support::run_suite_program;

const std::uint16_t stored_day = DbFixtureBuilder::date(2005, 12, 30); // the demo's newest day

// A line the import refuses, the instrument whose stored day it must leave alone (none for a
// line naming no instrument of the database) and what the log says after "N 行目: ".
struct Hostile {
    std::string line;
    std::string code;
    std::string logged;
};

const char* const price_refused = " 価格が範囲外のため書き込みませんでした。";
const char* const volume_refused = " 出来高が範囲外のため書き込みませんでした。";

std::string delivery_refused(const std::string& code, const std::string& delivery) {
    return code + " 受渡日「" + delivery + "」が日付、限月、00/00/00 のいずれでもないため書き込みませんでした。";
}

const std::vector<Hostile>& hostile_lines() {
    static const std::vector<Hostile> lines = {
        {"1301.t 00/00/00 0 70000000 70000000 70000000 70000000 309000 0", "1301",
         std::string("1301.t") + price_refused},
        {"1328.t 00/00/00 0 99999999999999999999 99999999999999999999 99999999999999999999 99999999999999999999 "
         "1000 0",
         "1328", std::string("1328.t") + price_refused},
        {"1355.t 00/00/00 0 1e308 1e308 1e308 1e308 1000 0", "1355", std::string("1355.t") + price_refused},
        {"1382.o 00/00/00 0 500 510 490 505 99999999999 0", "1382", std::string("1382.o") + volume_refused},
        // A negative close would store the day as having no record.
        {"1409.t 00/00/00 0 -522 -531 -520 -530 309000 0", "1409", std::string("1409.t") + price_refused},
        {"1436.t 00/00/00 0 -1 510 490 505 1000 0", "1436", std::string("1436.t") + price_refused},
        {"1463.t 00/00/00 0 nan nan nan nan 1000 0", "1463", "項目が足りません。"},
        {"1517.t 00/00/00 0 inf inf inf inf 1000 0", "1517", "項目が足りません。"},
        {"\x80\xFF 00/00/00 0 500 510 490 505 1000 0", "", "銘柄コードが正しくないため書き込みませんでした。"},
        {"13\xFD\x01 00/00/00 0 500 510 490 505 1000 0", "", "銘柄コードが正しくないため書き込みませんでした。"},
        {"ABCDEFGHIJ 00/00/00 0 500 510 490 505 1000 0", "", "銘柄コードが正しくないため書き込みませんでした。"},
        // A delivery that is no day, contract month or "00/00/00" names no instrument: read as
        // spot it would overwrite the stock's day, read as the 1st of its month it would register
        // a contract that does not exist.
        {"1301.t 99/99/99 0 1 2 3 4 5 6", "1301", delivery_refused("1301.t", "99/99/99")},
        {"1328.t 05/02/30 0 500 510 490 505 1000 0", "1328", delivery_refused("1328.t", "05/02/30")},
        {"1355.t 05/13 0 500 510 490 505 1000 0", "1355", delivery_refused("1355.t", "05/13")},
        {"1382.o 06/O3 0 500 510 490 505 1000 0", "1382", delivery_refused("1382.o", "06/O3")},
        {"1409.t 0 0 500 510 490 505 1000 0", "1409", delivery_refused("1409.t", "0")},
        {"1001 06/03/10x 0 16000 16100 15900 16050 1000 7", "", delivery_refused("1001", "06/03/10x")},
    };
    return lines;
}

// Good lines, written after the refused ones, and the prices they store.
struct Good {
    std::string line;
    std::string code;
    std::uint16_t delivery;
    DbFixtureBuilder::Day day;
};

const std::vector<Good>& good_lines() {
    static const std::vector<Good> lines = {
        {"1544.t 00/00/00 0 700 720 690 710 12000 0", "1544", 0,
         DbFixtureBuilder::encode(700, 720, 690, 710, 12000, 0, 0)},
        {"1598.t 00/00/00 0 300 305 295 301 5000 0", "1598", 0,
         DbFixtureBuilder::encode(300, 305, 295, 301, 5000, 0, 0)},
        // The month names the month's contract; without the ex-rights column the open interest
        // is stored as open interest and no ex-rights event.
        {"1001 06/03 0 16000 16100 15900 16050 1000 7", "1001", DbFixtureBuilder::date(2006, 3, 10),
         DbFixtureBuilder::encode(16000, 16100, 15900, 16050, 1000, 7, 0)},
    };
    return lines;
}

DbFileReader database() {
    DbFileReader db;
    EXPECT_TRUE(db.load(std::getenv("STOCKDATAPATH")));
    return db;
}

std::string temp_file(const char* name) {
    return platform::paths::join(platform::paths::temp_dir(), name);
}

std::string run_log() {
    return read_whole_file(temp_file("inclog.txt"));
}

// The stored day of every instrument the hostile lines name.
std::map<std::string, std::string> refused_days(const DbFileReader& db) {
    std::map<std::string, std::string> days;
    for (const Hostile& h : hostile_lines()) {
        if (h.code.empty()) continue;
        auto bytes = db.day_bytes(h.code, 0, stored_day);
        EXPECT_TRUE(bytes) << h.code;
        if (bytes) days[h.code] = *bytes;
    }
    return days;
}

// What a run must leave as it was: the stored day of every instrument a refused line names, and
// the instrument index (the good lines write days of instruments it holds, in their units).
struct Kept {
    std::map<std::string, std::string> days;
    std::string index;
};

Kept kept(const DbFileReader& db) {
    return {refused_days(db), db.index_bytes()};
}

// After a run: every refused day and the index as they were, every good line written.
void expect_refused_kept_and_good_written(const Kept& before) {
    DbFileReader after = database();
    EXPECT_EQ(refused_days(after), before.days);
    EXPECT_TRUE(after.index_bytes() == before.index) << "the instrument index changed";
    EXPECT_FALSE(after.has_instrument("1328", DbFixtureBuilder::date(2005, 2, 1)));
    for (const Good& g : good_lines()) {
        auto day = after.day(g.code, g.delivery, stored_day);
        ASSERT_TRUE(day) << g.code;
        EXPECT_EQ(day->close, g.day.close) << g.code;
        EXPECT_EQ(day->open, g.day.open) << g.code;
        EXPECT_EQ(day->volume, g.day.volume) << g.code;
        EXPECT_EQ(day->oi, g.day.oi) << g.code;
        EXPECT_EQ(day->exr, 0) << g.code;
        EXPECT_EQ(day->pcode, g.day.pcode) << g.code;
    }
}

// The log's lines for the hostile lines numbered from `first`, each whole.
std::string refusal_log(int first) {
    std::string text;
    int number = first;
    for (const Hostile& h : hostile_lines())
        text += std::to_string(number++) + " 行目: " + h.logged + "\n";
    return text;
}

std::string price_text(const std::string& date_prefix) {
    std::string text;
    for (const Hostile& h : hostile_lines())
        text += date_prefix + h.line + "\n";
    for (const Good& g : good_lines())
        text += date_prefix + g.line + "\n";
    return text;
}

TEST(RefusedLines, PriceTextLeavesTheStoredDaysAndWritesTheLinesAfter) {
    const Kept before = kept(database());
    std::ofstream("prices.txt", std::ios::binary) << price_text("");
    ProgramRun run = run_suite_program("cordtmgr-drive", {"import", "prices.txt", "05/12/30"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("result: 0\n"), std::string::npos) << run.out;
    EXPECT_EQ(run_log(), refusal_log(1) + "* 正常終了\n");
    expect_refused_kept_and_good_written(before);
}

TEST(RefusedLines, DatedTextOfRefusedLinesLeavesTheDatabaseByteForByte) {
    const std::string path = std::getenv("STOCKDATAPATH");
    const std::string before = read_whole_file(path);
    std::string text;
    for (const Hostile& h : hostile_lines())
        text += "05/12/30 " + h.line + "\n";
    std::ofstream("dated.txt", std::ios::binary) << text;
    ProgramRun run = run_suite_program("cordtmgr-drive", {"import-dated", "dated.txt"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run_log(), refusal_log(1) + "* 正常終了\n");
    EXPECT_TRUE(read_whole_file(path) == before) << "the database changed";
}

TEST(RefusedLines, DownloadedBlockWithAnOutOfRangeLine) {
    const Kept before = kept(database());
    // Served as the day after the start date the empty reference stocks give (six months back).
    testing_support::FakeDownloadProgram server("block h 05/12/30\n" + price_text("") + "end\n");
    ASSERT_NE(server.port(), 0);
    platform::Profile profile("Cor Data Manager");
    profile.write_string("CorhpData", "Host", "127.0.0.1:" + std::to_string(server.port()));
    profile.write_int("CorhpData", "DownloadStock", 1);
    profile.write_int("CorhpData", "Timeout", 5);
    ProgramRun run = run_suite_program("cordtmgr-drive", {"--today", "06/01/04", "download"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::string log = run_log();
    EXPECT_NE(log.find("バイトを処理しています。\n" + refusal_log(1)), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("* 正常終了\n")) << log;
    expect_refused_kept_and_good_written(before);
    EXPECT_FALSE(std::ifstream(temp_file("stktmp.txt"))) << "a good import deletes the work file";
}

TEST(RefusedLines, ImportPluginOutputWithRefusedLines) {
    ASSERT_EQ(run_suite_program("regsvr", {testing_support::suite_bin_dir() + "/../lib/test_import_plugin.so"}).exit_code,
              0);
    const std::string key = "Software\\Corvane\\Cor Data Manager\\DailyInc\\A";
    platform::settings::set_string(platform::Hive::Machine, key, "MenuCommand", "テストA");
    platform::settings::set_string(platform::Hive::Machine, key, "ProgID", "TestPlug.Converter");
    std::string script = "date=2005,12,30\n";
    for (const Hostile& h : hostile_lines())
        script += "line=" + h.line + "\n";
    for (const Good& g : good_lines())
        script += "line=" + g.line + "\n";
    const std::string script_path = temp_file("plugin.script");
    std::ofstream(script_path, std::ios::binary) << script;
    setenv("CORVANE_TESTPLUG_SCRIPT", script_path.c_str(), 1);

    const Kept before = kept(database());
    ProgramRun run = run_suite_program("cordtmgr-drive", {"plugin", "0"}, 30000);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run_log(), refusal_log(1) + "* 正常終了\n");
    expect_refused_kept_and_good_written(before);
}

} // namespace
