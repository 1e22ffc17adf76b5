// The recent-file list kept in a program's profile.
#include <platform/text_encoding.h>
#include <platform/ui/recent_files.h>

#include <wx/filehistory.h>

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

class RecentFiles : public ::testing::Test {
protected:
    // Entries left by an earlier run would otherwise be loaded with the ones the test writes.
    void SetUp() override { platform::settings::delete_tree(platform::Hive::User, profile_.key("")); }
    // The default tells an entry that is absent from one stored as an empty string.
    std::string stored(int n) const { return profile_.get_string(kRecentFileSection, "File" + std::to_string(n), "<none>"); }
    platform::Profile profile_{"RecentFilesTest"};
};

TEST_F(RecentFiles, LoadKeepsTheNewestOnTopAndSaveEmptiesWhatIsGone) {
    // The paths are stored in code page 932 (the literal is code page 932 too); the toolkit holds
    // them in UTF-8.
    const std::string japanese = "/data/取引.lqp";
    const std::string japanese_utf8 = platform::text::cp932_to_utf8(japanese);
    profile_.write_string(kRecentFileSection, "File1", japanese);
    profile_.write_string(kRecentFileSection, "File2", "/data/b.lqp");
    // File3 is left unwritten on purpose: loading must step over the gap, so File4 lands at index
    // 2 and the count is 3.
    profile_.write_string(kRecentFileSection, "File4", "/data/d.lqp");
    wxFileHistory history(4);
    load_recent_files(history, profile_);
    ASSERT_EQ(history.GetCount(), 3u);
    EXPECT_EQ(history.GetHistoryFile(0).utf8_string(), japanese_utf8);
    EXPECT_EQ(history.GetHistoryFile(1).utf8_string(), "/data/b.lqp");
    EXPECT_EQ(history.GetHistoryFile(2).utf8_string(), "/data/d.lqp");

    // Dropping index 2 removes d.lqp and the new file goes on top, leaving new, 取引, b: three
    // entries for four slots.
    history.RemoveFileFromHistory(2);
    history.AddFileToHistory("/data/new.lqp");
    save_recent_files(history, profile_);
    EXPECT_EQ(stored(1), "/data/new.lqp");
    EXPECT_EQ(stored(2), japanese);
    EXPECT_EQ(stored(3), "/data/b.lqp");
    // File4 held d.lqp before the save. It must be overwritten with an empty string, or the
    // removed file would return at the next load.
    EXPECT_EQ(stored(4), "");
}

} // namespace
