/*
 * Runs the price download against a local scripted server and checks its requests, result codes,
 * log and effect on the database. Each case writes the settings the updater reads, attaches a
 * fresh script to the server and runs the updater to its end or cancels it. The tests share one
 * database whose newest day is 25/03/05, and the last test adds 25/03/06, so their order matters.
 */
#include "engine/corhp_updater.h"
#include "engine/download_settings.h"
#include "engine/engine_clock.h"
#include "engine_test_support.h"

#include <ledra/stock.h>

#include <platform/settings_store.h>

#include <testing/db_file_reader.h>
#include <testing/fake_download_server.h>
#include <testing/http_test_server.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace datamanager {
namespace {

using ledra::Date;
using testing::log_lines;
using testing::RecordingSink;
using testing::run_to_end;
using testing_support::FakeDownloadServer;
using testing_support::HttpTestServer;

// These lines carry no day of their own; it comes from the block that holds them. The fourth price
// of the first line, 2590, is what the last test reads back as the close of 7203.
const std::string day_text = "7203 00/00/00 0 2560 2600 2550 2590 41000 0\n"
                             "9501 00/00/00 0 515 530 510 525 11000 0\n";

struct Settings {
    std::string host; // empty: the test server
    int stock = 1, with_ose = 0, us = 0, auto_disconnect = 0;
    std::string proxy_host, proxy_service;
};

class Download : public ::testing::Test {
protected:
    // Today is fixed two days after the newest stored day, so there is something to ask for and
    // the dates in the log stay the same whenever the tests run.
    void SetUp() override { EngineClock::set_today(Date(2025, 3, 7)); }
    void TearDown() override { EngineClock::set_today(Date()); }

    // Every setting is written on each call, so nothing a previous case chose carries over. The
    // server picks its port at run time, which is why the host is put together here unless a case
    // names its own.
    void serve(const std::string& script, const Settings& settings = {}) {
        std::string error;
        fake_ = std::make_unique<FakeDownloadServer>(FakeDownloadServer::parse_script(script, &error));
        ASSERT_EQ(error, "");
        fake_->attach(server_);
        platform::Profile profile(DownloadSettings::application);
        const char* s = DownloadSettings::section;
        profile.write_string(s, "Host",
                             settings.host.empty() ? "127.0.0.1:" + std::to_string(server_.port()) : settings.host);
        profile.write_string(s, "ProxyHost", settings.proxy_host);
        profile.write_string(s, "ProxyService", settings.proxy_service);
        // Kept small so that the stalled answer below ends soon in a timeout.
        profile.write_int(s, "Timeout", 1);
        profile.write_int(s, "DownloadStock", settings.stock);
        profile.write_int(s, "DownloadStockWithOse", settings.with_ose);
        profile.write_int(s, "DownloadUs", settings.us);
        profile.write_int(s, "DownloadFutures", 0);
        profile.write_int(s, "DownloadNikkei", 0);
        profile.write_int(s, "AutoDisconnect", settings.auto_disconnect);
    }

    // The updater is gone when this returns; what the tests check afterwards is the log, the sink
    // and the database.
    unsigned download(RecordingSink& sink) {
        CorhpUpdater updater(sink);
        return run_to_end(updater);
    }

    HttpTestServer server_;
    std::unique_ptr<FakeDownloadServer> fake_;
};

bool has_line_containing(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// The result code shows how far an answer got. Code 9 comes before the block's size is logged, 10
// and 11 after it. The header cases replace the block's date with 25/03/05, which is already
// stored, and with a thirteenth month.
TEST_F(Download, DamagedAnswersEndTheRun) {
    struct Case {
        const char* damage;
        unsigned result;
        std::string text;
        bool processed; // the block's size was reported before the failure
    };
    auto broken = [](int n) { return "データが壊れています(" + std::to_string(n) + ")。時間をおいてお試しください。"; };
    const Case cases[] = {
        {"bad-none", 9, broken(9), false},      {"length", 9, broken(9), false},
        {"header=25,3,5", 9, broken(9), false}, {"header=25,13,1", 9, broken(9), false},
        {"crc", 10, broken(10), true},          {"huffman-count", 11, broken(11), true},
        {"404", 2, "404 Not Found", false},     {"stall", 2, "libLedra: Timeout", false},
    };
    for (const Case& c : cases) {
        serve("block h 25/03/06 " + std::string(c.damage) + "\n" + day_text + "end\n");
        RecordingSink sink;
        EXPECT_EQ(download(sink), c.result) << c.damage;
        auto lines = log_lines();
        // The end of the log is read backwards: the support line is last, the result line before
        // it, and the cause before that. The length check keeps these indexes in range.
        ASSERT_GE(lines.size(), 3u) << c.damage;
        EXPECT_EQ(lines[lines.size() - 2], "* 更新失敗: " + std::to_string(c.result)) << c.damage;
        EXPECT_NE(lines[lines.size() - 3].find(c.text), std::string::npos) << c.damage;
        EXPECT_NE(sink.last_status().find(c.text), std::string::npos) << c.damage;
        EXPECT_EQ(has_line_containing(lines, " バイトを処理しています。"), c.processed) << c.damage;
    }
    // None of the damaged blocks may have registered its day.
    EXPECT_EQ(ledra::Stock::latest_date(), Date(2025, 3, 5));
}

TEST_F(Download, AWorkFileThatCannotBeMadeIsError12) {
    std::string path = CorhpUpdater::work_file_path();
    ::unlink(path.c_str());
    // A directory in place of the work file makes creating the file fail, while the folder stays
    // usable and the log can still be written.
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    serve("block h 25/03/06\n" + day_text + "end\n");
    RecordingSink sink;
    EXPECT_EQ(download(sink), 12u);
    EXPECT_TRUE(testing::log_has("作業用のファイル " + path + " を作れません。"));
    ::rmdir(path.c_str());
}

TEST_F(Download, AMissingTemporaryFolderIsNamed) {
    serve("block h 25/03/06\n" + day_text + "end\n");
    const char* own = std::getenv("TMPDIR");
    // The value is copied because the setenv call below may invalidate the pointer getenv
    // returned.
    const std::string saved = own ? own : "";
    const std::string missing = saved + "/missing";
    ::setenv("TMPDIR", missing.c_str(), 1);
    RecordingSink sink;
    // The result is kept so that TMPDIR can be put back before anything is checked; the log and
    // work file paths of later tests depend on it.
    const unsigned result = download(sink);
    ::setenv("TMPDIR", saved.c_str(), 1);
    EXPECT_EQ(result, 12u);
    // No log without the folder: the status line tells.
    EXPECT_EQ(sink.last_status(),
              "作業用のファイル " + missing + "/corvane-" + std::to_string(::geteuid()) + "/stktmp.txt を作れません。");
    // The run stops before the offered day reaches the calendar.
    EXPECT_EQ(ledra::Stock::latest_date(), Date(2025, 3, 5));
}

// The same stored day gives different requests. Adding Osaka changes both the query and the
// wording of the log. With today equal to the newest day, 25/03/05, nothing is asked at all, and
// only the hang-up lines appear before the normal ending.
TEST_F(Download, RequestsFollowTheSettings) {
    struct Case {
        const char* name;
        Settings settings;
        Date today;
        std::vector<std::string> queries;
        std::vector<std::string> log;
    };
    Settings ose;
    ose.with_ose = 1;
    Settings hang_up;
    hang_up.auto_disconnect = 1;
    const Case cases[] = {
        {"stocks, nothing newer",
         {},
         Date(2025, 3, 7),
         {"GQMFaAMCAhIAAAAAAAAAAA"},
         {"現在の日付: 25/03/07", "25/03/05 の次の東証株式データを要求しました。",
          "Corvaneは 25/03/05 より新しい東証株式データをまだ準備していません。", "* 正常終了"}},
        {"with Osaka",
         ose,
         Date(2025, 3, 7),
         {"GQMFZwMCAhIAAAAAAAAAAA"},
         {"現在の日付: 25/03/07", "25/03/05 の次の株式データを要求しました。",
          "Corvaneは 25/03/05 より新しい株式データをまだ準備していません。", "* 正常終了"}},
        {"up to date",
         hang_up,
         Date(2025, 3, 5),
         {},
         {"現在の日付: 25/03/05", "切断しています。", " 接続数: 0", "* 正常終了"}},
    };
    for (const Case& c : cases) {
        serve("", c.settings);
        EngineClock::set_today(c.today);
        // Only the queries added after this point belong to the case.
        std::size_t before = fake_->queries().size();
        RecordingSink sink;
        EXPECT_EQ(download(sink), 0u) << c.name;
        auto queries = fake_->queries();
        EXPECT_EQ(std::vector<std::string>(queries.begin() + static_cast<long>(before), queries.end()), c.queries)
            << c.name;
        EXPECT_EQ(log_lines(), c.log) << c.name;
    }
    auto requests = server_.requests();
    ASSERT_FALSE(requests.empty());
    // The server object lives through all the cases, so its first request is the first case's. The
    // space after the query makes sure that nothing follows it.
    EXPECT_EQ(requests[0].rfind("GET /corsoft/cgi-bin/getstk1.cgi?a=GQMFaAMCAhIAAAAAAAAAAA ", 0), 0u);
}

TEST_F(Download, AProxyGetsTheWholeUrl) {
    Settings settings;
    // The .invalid domain is reserved and never resolves, so the request can reach the test server
    // only by way of the proxy settings.
    settings.host = "example.invalid";
    settings.proxy_host = "127.0.0.1";
    settings.proxy_service = std::to_string(server_.port());
    serve("", settings);
    RecordingSink sink;
    EXPECT_EQ(download(sink), 0u);
    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    // A proxy has to be told the target host, so the request line holds the absolute URL where a
    // direct request has only the path.
    EXPECT_EQ(requests[0].rfind("GET http://example.invalid/corsoft/cgi-bin/getstk1.cgi?a=", 0), 0u);
}

TEST_F(Download, AKindWithoutReferencesStartsSixMonthsBack) {
    Settings us;
    us.stock = 0;
    us.us = 1;
    // The block's day, 25/03/01, lies before the newest day but is not in the calendar. It is
    // therefore not registered as new, and its line is logged as having an undefined date.
    serve("block l 25/03/01\nA 00/00/00 0 150 155 149 152 1000 0\nend\n", us);
    RecordingSink sink;
    EXPECT_EQ(download(sink), 0u);
    // The undefined day does not end the run: a second request follows the block, gets nothing
    // newer, and the run closes normally.
    EXPECT_EQ(fake_->queries(), (std::vector<std::string>{"GAkHbAMCAhIAAAAAAAAAAA", "GQMBbAMCAhIAAAAAAAAAAA"}));
    auto lines = log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "25/03/01 は未定義の日付です。"), lines.end());
    EXPECT_EQ(lines.back(), "* 正常終了");
    // A nonzero result means the work file is gone once the run is over.
    EXPECT_NE(::access(CorhpUpdater::work_file_path().c_str(), F_OK), 0);
}

TEST_F(Download, CancelDuringAStalledTransfer) {
    serve("block h 25/03/06 stall\n" + day_text + "end\n");
    RecordingSink sink;
    CorhpUpdater updater(sink);
    updater.start();
    // Waiting for the request makes the cancel fall into the transfer and not before it.
    ASSERT_TRUE(server_.wait_for_requests(1));
    EXPECT_EQ(updater.cancel(10000), BackgroundProgressDialog::CancelOutcome::stopped);
    updater.wait_worker();
    EXPECT_EQ(sink.last_status(), "取り込みを中断しました。");
    auto lines = log_lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "* 利用者による中断"), 1);
    EXPECT_EQ(lines.back(), "* 利用者による中断") << "the cancel closes the log";
    // The broken transfer must not be reported as a failure of its own next to the cancel.
    EXPECT_FALSE(has_line_containing(lines, "* 更新失敗"));
}

TEST(StartDates, FuturesStartAtTheNewestDecemberContractWithARecord) {
    // With no December contract to go by, both kinds fall back to 2021/1/1.
    EXPECT_EQ(CorhpUpdater::nikkei_start_date(), Date(2021, 1, 1)) << "no December contract";
    EXPECT_EQ(CorhpUpdater::futures_start_date(), Date(2021, 1, 1));
    // A December contract with a day on 25/03/04, and a later one without any record.
    RecordingSink sink;
    // The line starts with its own day, 25/03/04, so the import gets an empty date. The contract
    // it registers is the one for December 2025.
    std::istringstream in("25/03/04 1001 25/12/12 0 37000 37100 36900 37050 10 5\n");
    TextUpdater import(sink);
    import.set_source(&in, Date(), false);
    ASSERT_EQ(run_to_end(import), 0u);
    ledra::StockProperty later;
    later.set_code("1001");
    later.delivery = Date(2026, 12, 11);
    // The fields not set below stay zero. The entry goes straight into the index with no price
    // record, which makes this contract newer than the imported one but without data.
    ledra::StockIndexRec rec{};
    rec.namepos = static_cast<std::uint16_t>(ledra::StockModify::select_name(later.code));
    rec.pexp = rec.vexp = 5;
    rec.delivery = rec.last = later.delivery;
    rec.first = Date(2025, 3, 5);
    rec.unit = 1;
    ASSERT_NE(ledra::StockModify::insert_static(rec), nullptr);
    // The start stays at the day of the older contract's record; the later contract's first date,
    // 25/03/05, would give a different answer.
    EXPECT_EQ(CorhpUpdater::nikkei_start_date(), Date(2025, 3, 4));
}

// Last: it adds a day, which moves the stock start date of the tests above.
TEST_F(Download, ANewDayIsRegisteredAndImported) {
    serve("block h 25/03/06\n" + day_text + "end\n");
    RecordingSink sink;
    EXPECT_EQ(download(sink), 0u);
    // The same block is built again only to learn its size, because the log names the bytes as
    // sent and not the length of the text.
    std::size_t size = FakeDownloadServer::make_block(2025, 3, 6, day_text).size();
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               "現在の日付: 25/03/07",
                               "25/03/05 の次の東証株式データを要求しました。",
                               "25/03/06 の東証株式データ " + std::to_string(size) + " バイトを処理しています。",
                               "25/03/06 を登録しています。登録中は中断できません。",
                               "25/03/06 の次の東証株式データを要求しました。",
                               "* 正常終了",
                           }));
    // Today is 25/03/07, so after storing 25/03/06 the run asks once more, gets no block and ends
    // normally.
    EXPECT_EQ(ledra::Stock::latest_date(), Date(2025, 3, 6));
    auto s = std::make_unique<ledra::Stock>(0, ledra::Stock::Days);
    ledra::StockProperty prop;
    prop.set_code("7203");
    ASSERT_TRUE(s->select(prop).read(0, ledra::Stock::Days));
    // The new day's position is looked up after the run, since the day had none before it was
    // registered.
    EXPECT_EQ(s->c(ledra::Stock::datepos(Date(2025, 3, 6))), 2590.0f);
    EXPECT_NE(::access(CorhpUpdater::work_file_path().c_str(), F_OK), 0);
    // Written through to the file at the end of the run, not at the end of the process.
    testing_support::DbFileReader db;
    ASSERT_TRUE(db.load(std::getenv("STOCKDATAPATH")));
    EXPECT_TRUE(db.has_day(testing_support::DbFixtureBuilder::date(2025, 3, 6)));
}

} // namespace
} // namespace datamanager
