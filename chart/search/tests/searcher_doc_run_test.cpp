// Runs of the search tool against a stand-in that records its arguments and exits as told.
#include "fake_searcher_host.h"
#include "search/searcher_doc.h"

#include "model/indicator_catalog.h"

#include <platform/paths.h>
#include <platform/process.h>
#include <platform/shared_memory.h>
#include <search_progress.h>
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace chart::test {
namespace {

namespace fs = std::filesystem;
using testing_support::read_whole_file;

// In C++20 a u8 literal is made of char8_t and does not convert to std::string; this reuses its
// bytes without any conversion.
std::string U8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

struct Recorded {
    std::vector<std::string> args;
    std::string program;
};

class SearcherRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("CORVANE_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        fake_ = std::string(bin) + "/corvane-fake-sievescan";
        root_ = fs::path(platform::paths::temp_dir()) / ("run-" + std::to_string(::getpid()));
        cwd_ = fs::current_path();
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "w");
        fs::create_symlink(fake_, root_ / "bin" / "sievescan");
        ::setenv("CORVANE_BIN_DIR", (root_ / "bin").c_str(), 1);
        ::setenv("FAKE_SIEVESCAN_RECORD", record().c_str(), 1);
        // TearDown leaves these set, so a sleep or exit code from an earlier test would otherwise
        // carry over into this one.
        for (const char* name : {"FAKE_SIEVESCAN_OUT", "FAKE_SIEVESCAN_ERR", "FAKE_SIEVESCAN_PROGRESS",
                                 "FAKE_SIEVESCAN_SLEEP_MS", "FAKE_SIEVESCAN_EXIT"})
            ::unsetenv(name);
        doc_.OnNewDocument();
        doc_.SetPathName((root_ / "w" / "cond.LQS").string());
        doc_.SetTitle("cond.LQS");
        search_.search_date = "11/03/11";
        search_.market = "TSE";
        inspect_.entry_indicator = 2;
        inspect_.exit_indicator = 5;
        inspect_.first_date = "08/01/15";
        inspect_.last_date = "11/01/10";
        inspect_.market = "all";
    }
    void TearDown() override {
        // CommandLines moves into root_/w. If that directory were removed while current, the next
        // SetUp could not read its current path.
        fs::current_path(cwd_);
        ::setenv("CORVANE_BIN_DIR", fs::path(fake_).parent_path().c_str(), 1);
        fs::remove_all(root_);
    }

    std::string record() const { return (root_ / "record.txt").string(); }
    Recorded Read() const {
        Recorded r;
        const std::string text = read_whole_file(record());
        // The marker line is 12 characters with its newline, hence the + 12 below. If it is
        // missing, split is npos: the whole text is taken as arguments and program stays empty.
        const std::size_t split = text.find("--program--\n");
        std::istringstream in(text.substr(0, split));
        std::string line;
        while (std::getline(in, line))
            r.args.push_back(line);
        if (split != std::string::npos) r.program = text.substr(split + 12);
        return r;
    }
    // The record of a run still going, taken away so that the next run writes a new one.
    Recorded Take() {
        // The marker comes after the arguments, so once it is there they are complete. Waits at
        // most 500 times 10 ms, about 5 seconds.
        for (int i = 0; i < 500 && read_whole_file(record()).find("--program--") == std::string::npos; ++i)
            ::usleep(10000);
        Recorded r = Read();
        fs::remove(record());
        return r;
    }
    // Polls as the timer would until the run has ended.
    void Finish() {
        // A timer that is not 0 stands for a run in progress. Gives up after about 10 seconds, and
        // the check below then fails.
        for (int i = 0; i < 1000 && host_.timer != 0; ++i) {
            ::usleep(10000);
            doc_.Poll();
        }
        ASSERT_EQ(host_.timer, 0);
    }
    // Program files lie directly in the temporary directory under names beginning with LUL; an
    // empty list shows that the runs cleaned up after themselves.
    std::vector<std::string> Programs() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(platform::paths::temp_dir()))
            if (entry.path().filename().string().starts_with("LUL")) names.push_back(entry.path().string());
        return names;
    }

    std::string fake_;
    fs::path root_;
    fs::path cwd_;
    FakeSearcherHost host_;
    SearcherDoc doc_{host_};
    SearchSettings search_;
    InspectSettings inspect_;
};

TEST_F(SearcherRun, CommandLines) {
    // Makes one run, waits for its end and returns its arguments without the last. That one is the
    // program file, whose name differs between runs, so just its beginning is checked.
    const auto args = [this](auto run) {
        run();
        Finish();
        Recorded r = Read();
        EXPECT_FALSE(r.args.empty());
        if (r.args.empty()) return r.args;
        EXPECT_TRUE(r.args.back().starts_with(platform::paths::temp_dir() + "/LUL")) << r.args.back();
        r.args.pop_back();
        return r.args;
    };
    // The test setting is what adds "-s 20": the same search without it, below, ends after the
    // sort argument.
    search_.test = true;
    EXPECT_EQ(args([&] { EXPECT_EQ(doc_.Search(nullptr, search_), 0); }),
              (std::vector<std::string>{"-n", "-d", "11/03/11", "-m", "TSE", "-O", "+", "-s", "20"}));
    search_.test = false;
    search_.sort = 2;
    doc_.InsertCondition(1, SearchCondition::Default());
    doc_.InsertCondition(2, SearchCondition::Default());
    EXPECT_EQ(args([&] { doc_.Search(nullptr, search_); }),
              (std::vector<std::string>{"-n", "-d", "11/03/11", "-m", "TSE", "-O", "-R2L"}));
    search_.sort = 1;
    // Index 6 is the sort argument after "-O". Sort 2 over three conditions gave "-R2L"; sort 1
    // with the third condition's left side emptied gives "+R1L".
    doc_.GetCondition(2).leftId = 0;
    EXPECT_EQ(args([&] { doc_.Search(nullptr, search_); })[6], "+R1L");

    // A name group whose name begins with '-' is made absolute.
    fs::current_path(root_ / "w");
    search_.market = "-g.lqn";
    EXPECT_EQ(args([&] { doc_.Search(nullptr, search_); })[4], (root_ / "w" / "-g.lqn").string());

    // A variable parameter is allowed in a verification and brings in "-V", whose text ends with
    // the range set here, 10:50. Search refuses the same condition, as RunsThatDoNotStart shows.
    doc_.GetCondition(0).rightParams[0] = VariableParameter;
    inspect_.optim_min = 10;
    inspect_.optim_max = 50;
    inspect_.test = true;
    EXPECT_EQ(args([&] { EXPECT_EQ(doc_.Inspect(nullptr, inspect_), 0); }),
              (std::vector<std::string>{"-o", "-", "-b", "08/01/15", "-e", "11/01/10", "-m", "all", "-V", "P0:2:10:50",
                                        "-s", "20"}));
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(SearcherRun, ResultNames) {
    EXPECT_EQ(doc_.ResultPath(RunKind::Search), (root_ / "w").string() + U8(u8"/cond結果.lqn"));
    EXPECT_EQ(doc_.ResultPath(RunKind::Inspect), (root_ / "w").string() + U8(u8"/cond結果.lqi"));
    // Just a final .lqs is replaced, in either case: cond.LQS lost it above, while a.lqs.bak keeps
    // its full name. Without a path the title is used, with no directory.
    doc_.SetPathName("/w/a.lqs.bak");
    EXPECT_EQ(doc_.ResultPath(RunKind::Search), U8(u8"/w/a.lqs.bak結果.lqn"));
    doc_.SetPathName("");
    doc_.SetTitle("検索1");
    EXPECT_EQ(doc_.ResultPath(RunKind::Search), U8(u8"検索1結果.lqn"));
}

TEST_F(SearcherRun, ExitCodes) {
    const std::string result = doc_.ResultPath(RunKind::Search);
    ::setenv("FAKE_SIEVESCAN_OUT", "7203\t\t\n", 1);
    ::setenv("FAKE_SIEVESCAN_ERR", "diagnostics\n", 1);
    // The first run succeeds and leaves a result and one opened file, against which the failing
    // runs below are measured.
    ASSERT_EQ(doc_.Search(nullptr, search_), 0);
    EXPECT_EQ(host_.timer, 600);
    Finish();
    EXPECT_EQ(read_whole_file(result), "7203\t\t\n");
    EXPECT_EQ(host_.opened, std::vector<std::string>{result});
    EXPECT_EQ(read_whole_file(platform::paths::temp_dir() + "/lusearch.log"), "diagnostics\n");
    EXPECT_TRUE(Programs().empty());

    // The number after "2:" is the exit code in hexadecimal, so 255 reads ff.
    const struct {
        const char* code;
        const char* box;
    } failures[] = {{"4", "検索の実行に失敗しました 2:4"}, {"255", "検索の実行に失敗しました 2:ff"}};
    ::setenv("FAKE_SIEVESCAN_OUT", "other\n", 1);
    ::unsetenv("FAKE_SIEVESCAN_ERR");
    for (const auto& f : failures) {
        host_.boxes.clear();
        ::setenv("FAKE_SIEVESCAN_EXIT", f.code, 1);
        ASSERT_EQ(doc_.Search(nullptr, search_), 0);
        Finish();
        EXPECT_EQ(host_.boxes, std::vector<std::string>{f.box});
        // The failing tool printed "other", yet the earlier result must survive and must not be
        // opened a second time.
        EXPECT_EQ(read_whole_file(result), "7203\t\t\n");
        EXPECT_EQ(host_.opened.size(), 1u);
        // The log is made anew for each run.
        EXPECT_EQ(read_whole_file(platform::paths::temp_dir() + "/lusearch.log"), "");
    }

    // Killed from outside.
    host_.boxes.clear();
    ::setenv("FAKE_SIEVESCAN_EXIT", "0", 1);
    ::setenv("FAKE_SIEVESCAN_SLEEP_MS", "20000", 1);
    // The record of the last run is still there; unless it is removed, Take would return at once
    // with it and the process id could be read too early.
    fs::remove(record());
    ASSERT_EQ(doc_.Search(nullptr, search_), 0);
    ASSERT_FALSE(Take().args.empty());
    ::kill(std::atoi(read_whole_file(record() + ".pid").c_str()), SIGKILL);
    Finish();
    EXPECT_EQ(host_.boxes, std::vector<std::string>{"検索の実行に失敗しました 2:ffffffff"});
    EXPECT_EQ(read_whole_file(result), "7203\t\t\n");
    EXPECT_TRUE(Programs().empty());
}

TEST_F(SearcherRun, ResultFilesGetTheUsersUsualMode) {
    ::setenv("FAKE_SIEVESCAN_OUT", "7203\t\t\n", 1);
    // The expected mode is 0666 without the bits of the mask: 0666 less 027 is 0640.
    const struct {
        mode_t mask;
        unsigned mode;
    } cases[] = {{022, 0644}, {027, 0640}, {002, 0664}};
    for (const auto& c : cases) {
        const mode_t old = ::umask(c.mask);
        for (RunKind kind : {RunKind::Search, RunKind::Inspect}) {
            const std::string result = doc_.ResultPath(kind);
            // An existing result could still carry the mode from the round before, so the file
            // must be made anew under this mask.
            fs::remove(result);
            ASSERT_EQ(kind == RunKind::Search ? doc_.Search(nullptr, search_) : doc_.Inspect(nullptr, inspect_), 0);
            Finish();
            struct stat st {};
            ASSERT_EQ(::stat(result.c_str(), &st), 0) << result;
            EXPECT_EQ(st.st_mode & 0777, c.mode) << std::oct << c.mask << ' ' << result;
        }
        ::umask(old);
    }
}

TEST_F(SearcherRun, RunsThatDoNotStart) {
    const std::string result = doc_.ResultPath(RunKind::Search);
    { std::ofstream(result) << "kept\n"; }
    fs::remove(root_ / "bin" / "sievescan");
    EXPECT_EQ(doc_.Search(nullptr, search_), -1);
    EXPECT_EQ(doc_.Inspect(nullptr, inspect_), -1);
    EXPECT_EQ(host_.boxes, (std::vector<std::string>{"検索の実行に失敗しました 1:2", "検証の実行に失敗しました 1:2"}));
    fs::create_symlink(fake_, root_ / "bin" / "sievescan");

    host_.boxes.clear();
    inspect_.hold = 1;
    inspect_.exit_path = (root_ / "w" / "missing.lqs").string();
    EXPECT_EQ(doc_.Inspect(nullptr, inspect_), -1);
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0], FileErrorText(inspect_.exit_path));
    { std::ofstream(root_ / "w" / "bad.lqs") << "not a document"; }
    inspect_.exit_path = (root_ / "w" / "bad.lqs").string();
    EXPECT_EQ(doc_.Inspect(nullptr, inspect_), -1);
    EXPECT_EQ(host_.boxes.back(), ArchiveErrorText(inspect_.exit_path));

    // A parameter that is no number (a damaged file): the line's message, and no other.
    host_.boxes.clear();
    const double before = doc_.GetCondition(0).rightParams[0];
    doc_.GetCondition(0).rightParams[0] = std::nan("");
    // exit_path still names the bad file; with hold at 1 its message would come up again instead
    // of the parameter's.
    inspect_.hold = 0;
    EXPECT_EQ(doc_.Search(nullptr, search_), -1);
    EXPECT_EQ(doc_.Inspect(nullptr, inspect_), -1);
    EXPECT_EQ(host_.boxes, (std::vector<std::string>{"1行目: パラメータが数値ではありません。",
                                                     "1行目: パラメータが数値ではありません。"}));
    doc_.GetCondition(0).rightParams[0] = before;

    host_.boxes.clear();
    // The three refusals build on each other: a variable parameter, then a condition whose left
    // side is empty, then no condition at all. The last two share one message.
    doc_.GetCondition(0).rightParams[0] = VariableParameter;
    EXPECT_EQ(doc_.Search(nullptr, search_), -1);
    doc_.GetCondition(0).leftId = 0;
    EXPECT_EQ(doc_.Search(nullptr, search_), -1);
    doc_.DeleteCondition(0);
    EXPECT_EQ(doc_.Search(nullptr, search_), -1);
    EXPECT_EQ(host_.boxes, (std::vector<std::string>{"検索の時は最適化変数を指定できません。",
                                                     "検索のための作業ファイルを作れませんでした。",
                                                     "検索のための作業ファイルを作れませんでした。"}));
    EXPECT_FALSE(fs::exists(record()));
    EXPECT_EQ(read_whole_file(result), "kept\n");
    EXPECT_TRUE(Programs().empty());
    EXPECT_EQ(host_.timer, 0);
}

TEST_F(SearcherRun, ProgressStopAndTheCtrlKey) {
    ::setenv("FAKE_SIEVESCAN_SLEEP_MS", "20000", 1);
    const std::string result = doc_.ResultPath(RunKind::Search);
    { std::ofstream(result) << "kept\n"; }
    ASSERT_EQ(doc_.Search(nullptr, search_), 0);
    doc_.Poll();
    EXPECT_EQ(host_.titles.back(), "cond.LQS - 検索中 ");
    // Without a percentage to report there is no mapping to read: the progress is -1 and the title
    // ends without a number.
    EXPECT_EQ(doc_.ReadProgress(), -1);

    // No: the old run goes on. Yes: it is stopped and a new one starts.
    host_.answer = false;
    EXPECT_EQ(doc_.Search(nullptr, search_), -1);
    EXPECT_TRUE(doc_.IsRunning());
    // Take also removes the record, so the next Take waits for the second run and cannot return
    // the first one's program.
    const std::string first = Take().args.back();
    ::setenv("FAKE_SIEVESCAN_PROGRESS", "50", 1);
    host_.answer = true;
    ASSERT_EQ(doc_.Search(nullptr, search_), 0);
    EXPECT_EQ(host_.questions.size(), 2u);
    EXPECT_FALSE(fs::exists(first));
    std::string program = Take().args.back();
    // The fake makes the mapping (at 0%) and then stores its percentage: wait for the latter.
    for (int i = 0; i < 500 && doc_.ReadProgress() < 50; ++i)
        ::usleep(10000);
    doc_.Poll();
    EXPECT_EQ(host_.titles.back(), "cond.LQS - 検索中 50%");
    EXPECT_TRUE(fs::exists(platform::SharedMemory::file_for(sievescan::SearchProgressMapping::mapping_name(program))));

    // The close question: No keeps document and run.
    host_.answer = false;
    EXPECT_FALSE(doc_.CanCloseDocument());
    EXPECT_TRUE(doc_.IsRunning());
    host_.answer = true;
    EXPECT_TRUE(doc_.CanCloseDocument());
    EXPECT_FALSE(doc_.IsRunning());
    EXPECT_FALSE(fs::exists(platform::SharedMemory::file_for(sievescan::SearchProgressMapping::mapping_name(program))));
    EXPECT_FALSE(fs::exists(program));
    EXPECT_EQ(read_whole_file(result), "kept\n");
    // A run stopped by the user's own answer must not be reported as failed, unlike the killed one
    // in ExitCodes; the next Poll just puts the plain title back.
    const auto boxes = host_.boxes;
    doc_.Poll();
    EXPECT_EQ(host_.titles.back(), "cond.LQS");
    EXPECT_EQ(host_.boxes, boxes);
    EXPECT_EQ(host_.timer, 0);
    EXPECT_TRUE(host_.boxes.empty());

    // Ctrl held when the run ends keeps the program.
    ::unsetenv("FAKE_SIEVESCAN_SLEEP_MS");
    host_.ctrl = true;
    ASSERT_EQ(doc_.Search(nullptr, search_), 0);
    Finish();
    program = Read().args.back();
    EXPECT_TRUE(fs::exists(program));
    EXPECT_EQ(host_.titles.back(), "cond.LQS");
    // The kept program lies outside root_, so TearDown would miss it and it would turn up in
    // another test's Programs().
    fs::remove(program);
}

// Counts how often a finished run asks its batch to go on.
struct FakeBatch : BatchOwner {
    int next = 0;
    void RunNextBatchItem() override { ++next; }
};

TEST_F(SearcherRun, BatchClosesAndAsksForTheNext) {
    FakeBatch batch;
    ASSERT_EQ(doc_.Search(&batch, search_), 0);
    Finish();
    EXPECT_EQ(host_.close_requests, 1);
    EXPECT_EQ(host_.opened.size(), 1u);
    EXPECT_EQ(batch.next, 1);

    ::setenv("FAKE_SIEVESCAN_EXIT", "3", 1);
    // The counters stay at 1 from the successful search: a failed run shows its message but
    // neither closes the document nor starts the next item, so the batch stops there.
    ASSERT_EQ(doc_.Inspect(&batch, inspect_), 0);
    Finish();
    EXPECT_EQ(host_.boxes, std::vector<std::string>{"検索の実行に失敗しました 2:3"});
    EXPECT_EQ(host_.close_requests, 1);
    EXPECT_EQ(batch.next, 1);
}

} // namespace
} // namespace chart::test
