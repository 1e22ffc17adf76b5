#include <platform/file_io.h>

#include <gtest/gtest.h>

#include <cstdlib>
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
        if (!::mkdtemp(path_.data())) path_.clear();
    }
    ~TempFolder() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

unsigned mode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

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
        const std::string path = folder.file(("new" + std::to_string(n++)).c_str());
        ASSERT_TRUE(platform::replace_file(path, "text", c.requested));
        EXPECT_EQ(mode_of(path), c.expected) << std::oct << c.mask << ' ' << c.requested;
    }
}

TEST(FileIo, ReplacedFileKeepsItsMode) {
    TempFolder folder;
    const std::string path = folder.file("kept");
    ASSERT_TRUE(platform::replace_file(path, "old", 0644));
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    ScopedMask mask(077);
    ASSERT_TRUE(platform::replace_file(path, "new", 0600));
    EXPECT_EQ(mode_of(path), 0604u);
}

} // namespace
