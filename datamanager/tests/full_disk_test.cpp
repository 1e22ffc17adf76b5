// A file that cannot grow (a full disk, here a file-size limit on this process): the run names
// the system's reason in the log, the status line and the library's box, and the database stays
// as it was.
#include "engine/text_updater.h"
#include "engine_test_support.h"

#include <testing/message_box_recorder.h>
#include <testing/suite_program.h>

#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <sys/resource.h>

namespace datamanager {
namespace {

using testing::log_lines;
using testing::RecordingSink;
using testing::run_to_end;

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

TEST(FullDisk, RegisteringAnInstrumentNamesTheRealCause) {
    const std::string path = std::getenv("STOCKDATAPATH");
    const std::string before = testing_support::read_whole_file(path);
    ASSERT_FALSE(before.empty());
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
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], fatal);
    EXPECT_EQ(lines[1], "* 更新失敗: 5");
    EXPECT_EQ(sink.last_status(), fatal);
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

} // namespace
} // namespace datamanager
