/*
 * Checks how files are created and replaced on disk: which mode they end up with, and that
 * creating never overwrites. Each test works in its own temporary folder, removed at the end of
 * the scope, and fixes the process-wide creation mask where the result depends on it. Results are
 * read back through stat and plain streams rather than through the functions under test.
 */
#include <platform/file_io.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets the process's file-creation mask for one scope.
class ScopedMask {
public:
    explicit ScopedMask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedMask() { ::umask(old_); }

private:
    mode_t old_;
};

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        path_ = std::string(base ? base : "/tmp") + "/file_io_test.XXXXXX";
        // mkdtemp fills in the X characters in place. On failure the path is emptied, which keeps
        // the destructor from running its delete command.
        if (!::mkdtemp(path_.data())) path_.clear();
    }
    ~TempFolder() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Permission bits of the file, or 07777 when stat fails, a value that no test here expects, so a
// missing file fails the comparison.
unsigned mode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// The expected mode is the requested one with the mask's bits cleared: 0666 under mask 027 gives
// 0640.
TEST(FileIo, NewFilesGetTheRequestedModeLessTheCreationMask) {
    struct Case {
        mode_t mask;
        unsigned requested, expected;
    };
    const Case cases[] = {
        {022, 0666, 0644}, {077, 0666, 0600}, {027, 0666, 0640}, {002, 0666, 0664}, {022, 0600, 0600}, {0, 0644, 0644},
    };
    TempFolder folder;
    int n = 0;
    for (const Case& c : cases) {
        ScopedMask mask(c.mask);
        EXPECT_EQ(platform::creation_mode(c.requested), c.expected) << std::oct << c.mask << ' ' << c.requested;
        // A fresh name for each case, as a file that already exists would keep its old mode.
        const std::string path = folder.file(("new" + std::to_string(n++)).c_str());
        ASSERT_TRUE(platform::replace_file(path, "text", c.requested));
        EXPECT_EQ(mode_of(path), c.expected) << std::oct << c.mask << ' ' << c.requested;
    }
}

TEST(FileIo, ReplacedFileKeepsItsMode) {
    TempFolder folder;
    const std::string path = folder.file("kept");
    ASSERT_TRUE(platform::replace_file(path, "old", 0644));
    // chmod ignores the creation mask, so the file has exactly 0604. Neither the 0600 requested
    // below nor that mode less the mask could produce it, so only a preserved mode passes.
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    ScopedMask mask(077);
    ASSERT_TRUE(platform::replace_file(path, "new", 0600));
    EXPECT_EQ(mode_of(path), 0604u);
}

std::string content_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A new file is made once, complete, with the requested mode; an existing one (a user's file, a
// link) is never replaced, and no temporary file is left behind either way.
TEST(FileIo, CreatedFileNeverReplacesAnExistingOne) {
    TempFolder folder;
    ScopedMask mask(022);
    const std::string path = folder.file("sample");
    EXPECT_EQ(platform::create_file(path, "first", 0666), 0);
    EXPECT_EQ(content_of(path), "first");
    EXPECT_EQ(mode_of(path), 0644u);
    EXPECT_EQ(platform::create_file(path, "second", 0666), EEXIST);
    EXPECT_EQ(content_of(path), "first");

    const std::string link = folder.file("link");
    // The link's target does not exist. A check that followed the link would take the name for
    // free, so EEXIST shows that the link itself counts as an existing file.
    ASSERT_EQ(::symlink(folder.file("missing").c_str(), link.c_str()), 0);
    EXPECT_EQ(platform::create_file(link, "through", 0666), EEXIST);
    EXPECT_EQ(::access(folder.file("missing").c_str(), F_OK), -1) << "nothing written through the link";

    EXPECT_EQ(platform::create_file(folder.file("no-folder/sample"), "x", 0666), ENOENT);
    int entries = 0;
    DIR* dir = ::opendir(folder.file("").c_str());
    while (dirent* entry = ::readdir(dir)) entries += entry->d_name[0] != '.';
    ::closedir(dir);
    EXPECT_EQ(entries, 2) << "the sample and the link, no temporary file";
}

} // namespace
