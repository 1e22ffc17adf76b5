/*
 * Checks where the suite's folders lie for given environment variables, and that the private ones
 * are made with mode 0700. Each fixture test works in a fresh folder, base_, and points the
 * variables into it through ScopedEnv, so the user's real folders stay out of play. The variables
 * belong to the whole process and are put back in reverse order as scopes end, which lets a test
 * nest one setting inside another. Further tests cover opening files without following links,
 * resolving real paths and joining path parts.
 */
#include <platform/paths.h>
#include <platform/user_folders.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace paths = platform::paths;

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the name as a bare pointer, so the name must outlive the object; the tests pass string
    // literals. The old value is copied before the change, because setenv and unsetenv may
    // invalidate what getenv returned.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was unset is removed again rather than set to an empty string, since
        // code can tell the two apart.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp writes the final name over the X characters in place, so it needs a writable
        // string. An unset or empty TMPDIR falls back to /tmp.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/paths.XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
    }
    void TearDown() override {
        // The tests leave files, folders and links below base_; rm -rf removes a link itself and
        // not the folder it points to.
        std::string cmd = "rm -rf '" + base_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // Uses lstat, so a link shows its own mode and not its target's. The mask keeps the set-id and
    // sticky bits, so a comparison with 0700 rules those out too. A missing path gives 0, which
    // matches no expected mode.
    static mode_t mode_of(const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    std::string base_;
};

TEST_F(Paths, TempDirIsPrivate) {
    ScopedEnv tmpdir("TMPDIR", base_);
    const std::string expected = base_ + "/corvane-" + std::to_string(geteuid());

    EXPECT_EQ(paths::temp_dir_path(), expected);
    EXPECT_EQ(paths::temp_dir(), expected); // created
    EXPECT_EQ(mode_of(expected), 0700u);
    ASSERT_EQ(chmod(expected.c_str(), 0777), 0);
    EXPECT_EQ(paths::temp_dir(), expected); // mode forced back
    EXPECT_EQ(mode_of(expected), 0700u);

    // Somebody else's link or file in its place is refused.
    ASSERT_EQ(rmdir(expected.c_str()), 0);
    // The link's target is a folder of the same user with mode 0700, so nothing but the link
    // itself can be the reason for the refusal.
    ASSERT_EQ(mkdir((base_ + "/elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(symlink((base_ + "/elsewhere").c_str(), expected.c_str()), 0);
    EXPECT_EQ(paths::temp_dir(), "");
    ASSERT_EQ(unlink(expected.c_str()), 0);
    std::ofstream(expected) << "x";
    EXPECT_EQ(paths::temp_dir(), "");
    ASSERT_EQ(unlink(expected.c_str()), 0);

    // A $TMPDIR that does not exist: no folder, but its path for the message that says so.
    {
        // Hides the outer TMPDIR for this block only; afterwards the variable is base_ again,
        // which the root check below relies on.
        ScopedEnv missing("TMPDIR", base_ + "/missing");
        EXPECT_EQ(paths::temp_dir(), "");
        EXPECT_EQ(paths::temp_dir_path(), base_ + "/missing/corvane-" + std::to_string(geteuid()));
    }

    if (geteuid() == 0) { // only root can hand a folder to another user
        // The mode is already 0700, so the foreign owner is the one thing left to refuse.
        ASSERT_EQ(mkdir(expected.c_str(), 0700), 0);
        ASSERT_EQ(chown(expected.c_str(), 65534, 65534), 0);
        EXPECT_EQ(paths::temp_dir(), "");
        ASSERT_EQ(rmdir(expected.c_str()), 0);
    }
}

TEST_F(Paths, RuntimeDirPrefersXdgRuntimeDir) {
    ScopedEnv tmpdir("TMPDIR", base_);
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", base_);
        EXPECT_EQ(paths::runtime_dir(), base_ + "/corvane");
        EXPECT_EQ(mode_of(base_ + "/corvane"), 0700u);
    }
    // Without XDG_RUNTIME_DIR the answer is the private temporary folder, which lies in base_
    // because TMPDIR was set above.
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(paths::runtime_dir(), paths::temp_dir());
}

TEST_F(Paths, SettingsDirIsCreatedWhereItBelongs) {
    {
        // The override is taken as it stands, whereas XDG_CONFIG_HOME below gets a corvane folder
        // added to it.
        ScopedEnv override_dir("CORVANE_SETTINGS_DIR", base_ + "/override");
        EXPECT_EQ(paths::settings_dir(), base_ + "/override");
        EXPECT_EQ(mode_of(base_ + "/override"), 0700u);
    }
    ScopedEnv no_override("CORVANE_SETTINGS_DIR", std::nullopt);
    {
        ScopedEnv config("XDG_CONFIG_HOME", base_ + "/config");
        EXPECT_EQ(paths::settings_dir(), base_ + "/config/corvane");
        EXPECT_EQ(mode_of(base_ + "/config/corvane"), 0700u);
    }
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    // Nothing has made base_/home yet, so settings_dir has to create home, .config and corvane in
    // one go.
    ScopedEnv home("HOME", base_ + "/home");
    EXPECT_EQ(paths::settings_dir(), base_ + "/home/.config/corvane");
    EXPECT_EQ(mode_of(base_ + "/home/.config/corvane"), 0700u);
}

TEST_F(Paths, DocumentsDirComesFromUserDirs) {
    ScopedEnv home("HOME", base_);
    ScopedEnv config("XDG_CONFIG_HOME", base_ + "/config");
    ASSERT_EQ(mkdir((base_ + "/config").c_str(), 0700), 0);
    struct Case {
        std::string file;
        std::string expected;
    };
    // A usable entry is absolute or starts with $HOME as a whole word, so $HOMEWORK/x does not
    // count; anything else gives the home folder. The carriage return and the closing slash are
    // dropped: "/srv/docs/" with CR LF gives /srv/docs.
    const Case cases[] = {
        {"", base_},
        {"# only a comment\n", base_},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/文書\"\n", base_ + "/文書"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs/\"\r\n", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", base_},
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", base_},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", base_},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // documents_dir reads it. Opening also truncates, so nothing of the previous case remains.
        std::ofstream(base_ + "/config/user-dirs.dirs") << c.file;
        EXPECT_EQ(paths::documents_dir(), c.expected) << c.file;
    }
}

TEST_F(Paths, DesktopAndXdgBaseFolders) {
    ScopedEnv home("HOME", base_);
    ScopedEnv config("XDG_CONFIG_HOME", base_ + "/config");
    ScopedEnv data("XDG_DATA_HOME", "relative");
    EXPECT_EQ(paths::home_dir(), base_);
    EXPECT_EQ(paths::config_home(), base_ + "/config");
    EXPECT_EQ(paths::data_home(), base_ + "/.local/share") << "a relative XDG_DATA_HOME is ignored";
    ASSERT_EQ(mkdir((base_ + "/config").c_str(), 0700), 0);
    EXPECT_EQ(paths::desktop_dir(), "") << "neither named nor there";
    ASSERT_EQ(mkdir((base_ + "/Desktop").c_str(), 0700), 0);
    EXPECT_EQ(paths::desktop_dir(), base_ + "/Desktop");
    // The named folder is never created, yet it wins over the existing Desktop folder: an entry in
    // the file is taken without a look at the disk, while the fallback has to exist.
    std::ofstream(base_ + "/config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n";
    EXPECT_EQ(paths::desktop_dir(), base_ + "/デスクトップ");
}

TEST_F(Paths, ProgramAndSuiteFolders) {
    const std::string program = paths::program_path();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.substr(program.rfind('/') + 1), "platform_core_tests");
    const std::string dir = paths::program_dir();
    EXPECT_EQ(dir + "/platform_core_tests", program);
    // The suite root is the parent of the program folder: a program in /x/bin gives /x.
    EXPECT_EQ(paths::suite_root(), dir.substr(0, dir.rfind('/')));
    {
        ScopedEnv bin("CORVANE_BIN_DIR", base_);
        EXPECT_EQ(paths::suite_bin_dir(), base_);
    }
    ScopedEnv bin("CORVANE_BIN_DIR", std::nullopt);
    EXPECT_EQ(paths::suite_bin_dir(), dir);
}

TEST_F(Paths, OpenPrivateFollowsNoLink) {
    const std::string target = base_ + "/target";
    const std::string link = base_ + "/link";
    std::ofstream(target) << "secret";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(paths::open_private(link, O_RDONLY), -1);
    // If the link were followed, O_TRUNC would empty the target.
    EXPECT_EQ(paths::open_private(link, O_WRONLY | O_CREAT | O_TRUNC), -1);

    int fd = paths::open_private(base_ + "/new", O_WRONLY | O_CREAT | O_EXCL);
    ASSERT_GE(fd, 0);
    // Close-on-exec keeps the descriptor from passing to programs the process starts.
    EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    close(fd);
    // Only the group and other bits are tested; they must be clear whatever the umask is.
    EXPECT_EQ(mode_of(base_ + "/new") & 0077, 0u);
}

TEST_F(Paths, RealPathResolvesLinksAndDotsOrGivesNone) {
    ASSERT_EQ(mkdir((base_ + "/folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink((base_ + "/folder").c_str(), (base_ + "/link").c_str()), 0);
    std::ofstream(base_ + "/folder/file") << "x";
    const std::string real_base = paths::real_path(base_).value_or("(none)");
    ASSERT_EQ(real_base.front(), '/');
    struct Case {
        std::string path;
        std::optional<std::string> real;
    };
    // In the fourth case, shortening the text alone would turn link/missing/.. into link, but the
    // folder in between has to exist, so there is no real path.
    const Case cases[] = {
        {base_ + "/link/file", real_base + "/folder/file"},
        {base_ + "/folder/../link/./", real_base + "/folder"},
        {base_ + "/missing", std::nullopt},
        {base_ + "/link/missing/..", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths::real_path(c.path), c.real) << c.path;
}

TEST(PathsJoin, JoinsWithOneSlash) {
    struct Case {
        std::string a, b, joined;
    };
    // Slashes at the seam shrink to one, so "/a//" and "//b/c" give /a/b/c. An empty side adds no
    // slash: joining "" and "b" stays the relative path b.
    const Case cases[] = {
        {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/a", "/b", "/a/b"}, {"/a//", "//b/c", "/a/b/c"},
        {"", "b", "b"},      {"/a", "", "/a"},     {"/", "b", "/b"},     {"a", "結果.lqn", "a/結果.lqn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths::join(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

} // namespace
