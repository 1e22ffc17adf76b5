// A file that cannot grow (a full disk, here a file-size limit on this process) or a flush that
// cannot be written: the run names the system's reason in the log, the status line and the
// library's box; what it had not committed is taken back, so the database is byte for byte what
// a run of the committed lines alone makes, and the log claims nothing of the lines taken back.
#include "engine/text_updater.h"
#include "engine_test_support.h"

#include <testing/message_box_recorder.h>
#include <testing/suite_program.h>

#include <ledra/data_file.h>
#include <ledra/stock_modify.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>

namespace datamanager {
namespace {

using testing::log_lines;
using testing::RecordingSink;
using testing::run_to_end;

constexpr long empty_database = ledra::DataFile::PriceOffset;
constexpr long one_growth = ledra::DataFile::BlockSize * ledra::DataFile::BlocksPerGrowth;

// Writes beyond the file's present size fail with EFBIG (and no signal) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previous_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_signal_);
    }
    bool set() const { return set_; }

private:
    rlimit previous_{};
    void (*previous_signal_)(int) = nullptr;
    bool set_ = false;
};

// A sink that acts once, when the run shows its n-th percentage (every 32 lines of a text).
class ActingSink : public RecordingSink {
public:
    ActingSink(int at, std::function<void()> act) : at_(at), act_(std::move(act)) {}
    void show_percent(int percent) override {
        RecordingSink::show_percent(percent);
        if (++shown_ == at_) act_();
    }

private:
    int at_;
    int shown_ = 0;
    std::function<void()> act_;
};

std::string spot_line(int code, int close) {
    std::ostringstream line;
    line << code << " 00/00/00 0 " << close - 5 << ' ' << close + 10 << ' ' << close - 10 << ' ' << close
         << " 1000 0\n";
    return line.str();
}

// New codes 20000, 20001, ... for lines [first, last].
std::string new_codes(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i)
        text += spot_line(20000 + i - 1, 100 + i);
    return text;
}

// The database a run of `text` makes from `start`, through the data manager's own driver.
std::string database_after(const std::string& start, const std::string& text, const std::string& date,
                           bool register_first) {
    const std::string db = "reference.dat", input = "reference.txt";
    std::filesystem::remove(db);
    std::ofstream(db, std::ios::binary) << start;
    std::ofstream(input, std::ios::binary) << text;
    const std::string ours = std::getenv("STOCKDATAPATH");
    setenv("STOCKDATAPATH", db.c_str(), 1);
    std::vector<std::string> args = {"import", input, date};
    if (register_first) args.push_back("--register-first");
    auto run = testing_support::run_suite_program("cordtmgr-drive", args);
    setenv("STOCKDATAPATH", ours.c_str(), 1);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    return testing_support::read_whole_file(db);
}

// The lines that claim an instrument was registered.
std::vector<std::string> registrations(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const auto& line : lines)
        if (line.find("が登録されました。") != std::string::npos) found.push_back(line);
    return found;
}

std::vector<std::string> expected_registrations(int lines) {
    std::vector<std::string> expected;
    for (int i = 1; i <= lines; ++i) {
        const std::string n = std::to_string(i), code = std::to_string(20000 + i - 1);
        expected.push_back(n + " 行目: 新しい銘柄 " + code + " が登録されました。");
        expected.push_back(n + " 行目: コード " + code + " 現物 が登録されました。");
    }
    return expected;
}

// Every test starts from the market as the fixture describes it: no price block yet.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::string fixture = testing_support::read_whole_file(path);
        ASSERT_EQ(static_cast<long>(fixture.size()), empty_database);
        // The same file, rewritten: the library keeps it open.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << fixture;
        ASSERT_EQ(ledra::Stock::reload(), 0);
        ASSERT_EQ(ledra::StockModify::commit(), 0);
        start = fixture;
    }

    const std::string path = std::getenv("STOCKDATAPATH");
    std::string start;
};

TEST_F(FullDisk, RegisteringAnInstrumentNamesTheRealCause) {
    const std::string& before = start;
    testing_support::MessageBoxRecorder boxes;
    boxes.script({platform::MbAnswer::Retry, platform::MbAnswer::Cancel});
    RecordingSink sink;
    unsigned result;
    {
        FileSizeLimit limit(before.size());
        ASSERT_TRUE(limit.set());
        std::istringstream in("7203 00/00/00 0 2500 2550 2490 2520 40000 0\n");
        TextUpdater updater(sink);
        updater.set_source(&in, ledra::Date(2025, 3, 5), false);
        result = run_to_end(updater);
    }
    EXPECT_EQ(result, TextUpdater::write_failed);
    const std::string fatal = "1 行目: 致命的: データファイルを拡張できません (File too large)。";
    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], fatal);
    const std::string taken_back = "1 行目は保存されていません: データファイルを拡張できません (File too large)。";
    EXPECT_EQ(lines[1], taken_back);
    EXPECT_EQ(lines[2], "* 更新失敗: 5");
    EXPECT_EQ(sink.last_status(), taken_back);
    // Retry tries again; Cancel gives up.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    for (const auto& box : boxes.boxes()) {
        EXPECT_EQ(box.text, "failed to expand stock data file\nFile too large");
        EXPECT_EQ(box.caption, "libLedra");
        EXPECT_EQ(box.buttons, platform::MbButtons::RetryCancel);
    }
    EXPECT_EQ(ledra::Stock::num_records(), 0);
    EXPECT_TRUE(testing_support::read_whole_file(path) == before) << "the database changed";
}

// The file holds room for 128 instruments; the 129th line's growth stops part of the way. What
// came before was committed as the growth began: only that line is taken back, and the blocks
// written for it go.
TEST_F(FullDisk, AGrowthFailingInTheMiddleTakesBackOnlyItsLine) {
    testing_support::MessageBoxRecorder boxes;
    boxes.script({platform::MbAnswer::Cancel});
    const std::string text = new_codes(1, 200);
    RecordingSink sink;
    unsigned result;
    {
        FileSizeLimit limit(empty_database + one_growth + 40 * ledra::DataFile::BlockSize);
        ASSERT_TRUE(limit.set());
        std::istringstream in(text);
        TextUpdater updater(sink);
        updater.set_source(&in, ledra::Date(2025, 3, 5), false);
        result = run_to_end(updater);
    }
    EXPECT_EQ(result, TextUpdater::write_failed);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    const auto lines = log_lines();
    EXPECT_EQ(registrations(lines), expected_registrations(128));
    const std::string cause = "データファイルを拡張できません (File too large)";
    const std::vector<std::string> tail = {"129 行目: 致命的: " + cause + "。",
                                           "129 行目は保存されていません: " + cause + "。", "* 更新失敗: 5"};
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end() - 1), tail);
    EXPECT_EQ(sink.last_status(), tail[1]);
    EXPECT_EQ(ledra::Stock::num_records(), 128);
    EXPECT_LT(ledra::Stock::names.select(ledra::StockCode("20128")), 0);

    const std::string after = testing_support::read_whole_file(path);
    EXPECT_EQ(static_cast<long>(after.size()), empty_database + one_growth);
    const std::string reference = database_after(start, new_codes(1, 128), "25/03/05", false);
    EXPECT_EQ(after.size(), reference.size());
    EXPECT_TRUE(after == reference) << "the database differs from a run of the committed lines";
}

// The flush at the end of a run fails (the journal cannot be written, as on a full disk): every
// line since the last commit is taken back, a committed instrument's day written again included,
// while a new trading day registered first stays, committed before the lines.
TEST_F(FullDisk, AFlushFailingAtTheEndTakesBackTheLinesSinceTheLastCommit) {
    const std::string journal = path + "-journal";
    std::string text = new_codes(1, 129);
    text += spot_line(20000, 777);    // line 130: a committed instrument's day, stored again
    text += "20001 00/00/00 0 1 2\n"; // line 131: refused whatever happens
    for (int i = 132; i <= 170; ++i)
        text += spot_line(20000 + i - 3, 100 + i);
    // At line 160 (after the commit that came before line 129 grew the file), no journal can be
    // made any more.
    ActingSink sink(5, [&] { std::filesystem::create_directory(journal); });
    unsigned result;
    {
        std::istringstream in(text);
        TextUpdater updater(sink);
        updater.set_source(&in, ledra::Date(2025, 3, 6), true);
        result = run_to_end(updater);
    }
    std::filesystem::remove(journal);
    EXPECT_EQ(result, TextUpdater::write_failed);
    const auto lines = log_lines();
    EXPECT_EQ(registrations(lines), expected_registrations(128));
    const std::vector<std::string> tail = {
        "131 行目: 項目が足りません。",
        "129 行目から 170 行目までは保存されていません: データファイルに書き込めません (Is a directory)。",
        "* 更新失敗: 5"};
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "25/03/06 を登録しています。登録中は中断できません。");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end() - 1), tail);
    EXPECT_EQ(sink.last_status(), tail[1]);
    EXPECT_EQ(ledra::Stock::latest_date(), ledra::Date(2025, 3, 6));
    EXPECT_EQ(ledra::Stock::num_records(), 128);

    const std::string after = testing_support::read_whole_file(path);
    const std::string reference = database_after(start, new_codes(1, 128), "25/03/06", true);
    EXPECT_EQ(after.size(), reference.size());
    EXPECT_TRUE(after == reference) << "the database differs from a run of the committed lines";
}

} // namespace
} // namespace datamanager
