/*
 * Writes and reads registry-like settings through the settings functions, HiveFile and Profile,
 * and checks both the values and the files they end up in. The fixture points CORVANE_SETTINGS_DIR
 * at a fresh temporary folder before each test and restores it afterwards, so the user's own
 * settings stay out of it. Values go into user.reg or machine.reg there, each with a lock file
 * beside it. Tests read back through the same functions, or use the fixture's helpers to plant a
 * file and compare its raw bytes. The variable belongs to the whole process, so these tests cannot
 * share a process in parallel.
 */
#include <platform/hive_file.h>
#include <platform/settings_store.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace platform;

// Every test gets an empty settings folder of its own.
class SettingsStore : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in place, which is why it gets the string's own buffer and
    // why dir_ is copied only afterwards. An unset or empty TMPDIR falls back to /tmp.
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/settings.XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const char* old = std::getenv("CORVANE_SETTINGS_DIR");
        // Kept apart from old_, because a variable set to an empty text must be restored
        // differently from one that was not set. The text itself is copied before setenv can
        // invalidate the pointer.
        had_old_ = old != nullptr;
        if (old) old_ = old;
        setenv("CORVANE_SETTINGS_DIR", dir_.c_str(), 1);
    }
    // The environment is restored first, so a failed removal of the folder cannot leave later
    // tests pointing at it.
    void TearDown() override {
        if (had_old_)
            setenv("CORVANE_SETTINGS_DIR", old_.c_str(), 1);
        else
            unsetenv("CORVANE_SETTINGS_DIR");
        // The quotes keep a folder path with blanks in one piece.
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }

    // Lists the folder without names that start with a dot. The names are sorted because readdir
    // promises no order, and the tests compare whole lists.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Gives the raw bytes, line ends included. A file that cannot be opened reads as empty.
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Replaces the whole file. The stream is a temporary, so the file is closed and complete
    // before the next statement reads it.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }

    std::string dir_;
    std::string old_;
    bool had_old_ = false;
};

// Sets the type and its one matching field. The others keep their defaults, so the round-trip test
// can compare all fields whatever the type.
SettingsValue string_value(std::string text) {
    SettingsValue v;
    v.type = ValueType::String;
    v.text = std::move(text);
    return v;
}
SettingsValue number_value(std::uint32_t n) {
    SettingsValue v;
    v.type = ValueType::Number;
    v.number = n;
    return v;
}
SettingsValue binary_value(std::vector<std::uint8_t> bytes) {
    SettingsValue v;
    v.type = ValueType::Binary;
    v.bytes = std::move(bytes);
    return v;
}

// Each text is chosen to collide with the syntax of the hive file or with its double-byte
// characters.
TEST_F(SettingsStore, ValuesRoundTripByteForByte) {
    struct Case {
        std::string key;
        std::string name;
        SettingsValue value;
    };
    // Among the rows are quotes, backslashes, line ends and control bytes, brackets and percent
    // signs in key names, and lead bytes without a trail byte. A lone \x95 in front of a quote is
    // the hard one: read as a pair, it would swallow the quote and leave the text open. The byte
    // row holds a NUL, a backslash, a quote and a line feed.
    const Case cases[] = {
        {"Software\\Corvane\\Database", "Path", string_value("C:\\data\\ledra72.dat")},
        {"Software\\Corvane\\Database", "", string_value("the default value")},
        {"Software\\Corvane\\Database", "empty", string_value("")},
        {"Software\\Corvane\\Quotes", "q\"uo\\te", string_value("say \"hi\" \\ \\\\ \"")},
        {"Software\\Corvane\\Lines", "lines", string_value("one\ntwo\r\nthree\tend\x01\x7F")},
        {"Software\\Corvane\\表示", "ソフト", string_value("表示ソフト\\表")}, // trail bytes 0x5C
        {"Software\\Corvane\\Lone", "lead\x95", string_value("ends in a lead byte \x95")},
        {"Software\\Corvane\\Lone", "lead quote", string_value("\x95\"\x95\n\x81")},
        {"Software\\Corvane\\Kana", "ｱｲｳ", string_value("ｶﾞｷﾞ\xA0\xFD\xFF")},
        {"Soft]ware\\[x]\\100%\\a%41", "[Section]", string_value("=string:\"not a value\"")},
        {"Software\\Corvane\\Numbers", "zero", number_value(0)},
        {"Software\\Corvane\\Numbers", "ten", number_value(10)},
        {"Software\\Corvane\\Numbers", "max", number_value(0xFFFFFFFFu)},
        {"Software\\Corvane\\Bytes", "none", binary_value({})},
        {"Software\\Corvane\\Bytes", "some", binary_value({0x00, 0x5C, 0x22, 0x0A, 0xFF})},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(settings::set(Hive::User, c.key, c.name, c.value)) << c.key;
    // Read back after all writes, so each value also survived every later rewrite.
    for (const Case& c : cases) {
        auto value = settings::get(Hive::User, c.key, c.name);
        ASSERT_TRUE(value) << c.key << " " << c.name;
        EXPECT_EQ(value->type, c.value.type) << c.name;
        EXPECT_EQ(value->text, c.value.text) << c.name;
        EXPECT_EQ(value->number, c.value.number) << c.name;
        EXPECT_EQ(value->bytes, c.value.bytes) << c.name;
    }
    // Only the backslash divides a path, so brackets and the percent sign stay part of a name and
    // the child comes back as it was written.
    EXPECT_EQ(settings::subkeys(Hive::User, "Soft]ware\\[x]"), std::vector<std::string>{"100%"});
    // A key that has values but no subkeys gives an empty list, so an empty list does not mean
    // that the key is missing. key_exists tells the two apart.
    EXPECT_EQ(settings::subkeys(Hive::User, "Software\\Corvane\\表示"), std::vector<std::string>{});
    EXPECT_TRUE(settings::key_exists(Hive::User, "Software\\Corvane\\表示"));
}

// A getter of the wrong type returns nothing and does not convert: the string "7" is not the
// number 7.
TEST_F(SettingsStore, TypedGettersSeeOnlyTheirType) {
    ASSERT_TRUE(settings::set_number(Hive::User, "K", "n", 7));
    ASSERT_TRUE(settings::set_string(Hive::User, "K", "s", "7"));
    ASSERT_TRUE(settings::set_binary(Hive::User, "K", "b", {7}));
    EXPECT_EQ(settings::get_number(Hive::User, "K", "n"), 7u);
    EXPECT_FALSE(settings::get_number(Hive::User, "K", "s"));
    EXPECT_EQ(settings::get_string(Hive::User, "K", "s"), "7");
    EXPECT_FALSE(settings::get_string(Hive::User, "K", "b"));
    EXPECT_EQ(settings::get_binary(Hive::User, "K", "b"), std::vector<std::uint8_t>{7});
    EXPECT_FALSE(settings::get_binary(Hive::User, "K", "n"));
    // A value replaced by one of another type.
    ASSERT_TRUE(settings::set_string(Hive::User, "K", "n", "text"));
    // Setting a value replaces its type as well, so nothing of the old number remains.
    EXPECT_FALSE(settings::get_number(Hive::User, "K", "n"));
    EXPECT_EQ(settings::get_string(Hive::User, "K", "n"), "text");
}

TEST_F(SettingsStore, NamesCompareWithoutAsciiCaseOnly) {
    ASSERT_TRUE(settings::set_string(Hive::User, "Software\\Corvane\\Chart", "WindowPos", "1"));
    // Key path and value name are both found in another ASCII case.
    EXPECT_EQ(settings::get_string(Hive::User, "SOFTWARE\\corvane\\CHART", "windowpos"), "1");
    ASSERT_TRUE(settings::set_string(Hive::User, "software\\CORVANE\\chart", "WINDOWPOS", "2"));
    // Writing through another spelling changes the value but keeps the name as it was first
    // created. Neither a second value nor a second key appears.
    EXPECT_EQ(settings::value_names(Hive::User, "Software\\Corvane\\Chart"), std::vector<std::string>{"WindowPos"});
    EXPECT_EQ(settings::subkeys(Hive::User, "Software"), std::vector<std::string>{"Corvane"});
    EXPECT_EQ(settings::get_string(Hive::User, "Software\\Corvane\\Chart", "WindowPos"), "2");

    // ア is 83 41 and ヂ is 83 61: folding the trail byte would make them one name.
    ASSERT_TRUE(settings::set_string(Hive::User, "Kana\\ア", "ア", "a"));
    ASSERT_TRUE(settings::set_string(Hive::User, "Kana\\ヂ", "ヂ", "di"));
    EXPECT_EQ(settings::get_string(Hive::User, "Kana\\ア", "ア"), "a");
    EXPECT_EQ(settings::get_string(Hive::User, "Kana\\ヂ", "ヂ"), "di");
    // Each name holds its own value, and neither is found under the other's key.
    EXPECT_FALSE(settings::get_string(Hive::User, "Kana\\ア", "ヂ"));
    EXPECT_EQ(settings::subkeys(Hive::User, "Kana").size(), 2u);
    // Full-width letters are no ASCII letters: Ａ (82 60) and ａ (82 81) stay apart.
    ASSERT_TRUE(settings::set_number(Hive::User, "Kana", "Ａ", 1));
    EXPECT_FALSE(settings::get_number(Hive::User, "Kana", "ａ"));
}

TEST_F(SettingsStore, KeysAndValuesEnumerateSortedWithoutCase) {
    // Created in no particular order, so the sorted result cannot come from the order of creation.
    for (const char* name : {"gamma", "Beta", "alpha", "ALPHA2", "Delta", "a_b", "aab"})
        ASSERT_TRUE(settings::create_key(Hive::User, std::string("Root\\") + name));
    for (const char* name : {"zeta", "Eta", "", "theta"})
        ASSERT_TRUE(settings::set_number(Hive::User, "Root", name, 1));
    // The underscore shows which way case is folded: its code 5F lies above the capitals and below
    // the small letters. With letters taken as capitals, a_b comes after ALPHA2. Taken as small
    // letters, it would come before aab.
    const std::vector<std::string> keys{"aab", "alpha", "ALPHA2", "a_b", "Beta", "Delta", "gamma"};
    // The empty name is the default value and sorts first.
    const std::vector<std::string> values{"", "Eta", "theta", "zeta"};
    EXPECT_EQ(settings::subkeys(Hive::User, "Root"), keys);
    EXPECT_EQ(settings::value_names(Hive::User, "Root"), values);
    // The order stays the same after unrelated changes.
    ASSERT_TRUE(settings::set_number(Hive::User, "Other", "x", 1));
    EXPECT_EQ(settings::subkeys(Hive::User, "Root"), keys);
    // A missing key gives an empty list and no error.
    EXPECT_EQ(settings::subkeys(Hive::User, "Missing"), std::vector<std::string>{});
}

TEST_F(SettingsStore, KeysAreCreatedAndDeleted) {
    // Creating a deep key creates its parents too, which the checks on A and A\B confirm.
    ASSERT_TRUE(settings::create_key(Hive::User, "A\\B\\C"));
    EXPECT_TRUE(settings::create_key(Hive::User, "a\\b\\c")); // already there
    EXPECT_TRUE(settings::key_exists(Hive::User, "A"));
    EXPECT_TRUE(settings::key_exists(Hive::User, "A\\B"));
    ASSERT_TRUE(settings::set_string(Hive::User, "A\\B", "v", "x"));
    ASSERT_TRUE(settings::set_string(Hive::User, "A\\Sibling", "v", "y"));

    // delete_key takes a key without subkeys only. Here C is still below B, so nothing is removed.
    EXPECT_FALSE(settings::delete_key(Hive::User, "A\\B")); // has a subkey
    EXPECT_TRUE(settings::delete_key(Hive::User, "A\\B\\C"));
    EXPECT_FALSE(settings::key_exists(Hive::User, "A\\B\\C"));
    // A second delete reports false because nothing was there to remove.
    EXPECT_FALSE(settings::delete_key(Hive::User, "A\\B\\C"));

    ASSERT_TRUE(settings::create_key(Hive::User, "A\\B\\C\\D"));
    // delete_tree takes the key with its values and everything below it, found here in another
    // case. The sibling key must survive.
    EXPECT_TRUE(settings::delete_tree(Hive::User, "a\\B"));
    EXPECT_FALSE(settings::key_exists(Hive::User, "A\\B"));
    EXPECT_FALSE(settings::get_string(Hive::User, "A\\B", "v"));
    EXPECT_EQ(settings::get_string(Hive::User, "A\\Sibling", "v"), "y");
    EXPECT_FALSE(settings::delete_tree(Hive::User, "A\\B"));
    EXPECT_FALSE(settings::delete_tree(Hive::User, "")); // never the whole hive

    // Values and keys need a named key. An empty path and one made of a lone backslash name none,
    // so both are refused.
    EXPECT_FALSE(settings::create_key(Hive::User, ""));
    EXPECT_FALSE(settings::set_number(Hive::User, "\\", "x", 1));
}

TEST_F(SettingsStore, DeleteValueReportsWhetherItWasThere) {
    ASSERT_TRUE(settings::set_number(Hive::User, "K", "there", 1));
    // A missing value and a missing key both give false.
    EXPECT_FALSE(settings::delete_value(Hive::User, "K", "missing"));
    EXPECT_FALSE(settings::delete_value(Hive::User, "NoKey", "there"));
    // The name is matched without case here as well.
    EXPECT_TRUE(settings::delete_value(Hive::User, "K", "THERE"));
    EXPECT_FALSE(settings::get(Hive::User, "K", "there"));
    EXPECT_FALSE(settings::delete_value(Hive::User, "K", "there"));
    EXPECT_TRUE(settings::key_exists(Hive::User, "K")); // the key stays
}

TEST_F(SettingsStore, HivesLiveInTheSettingsFolder) {
    EXPECT_EQ(settings::hive_file(Hive::Machine), dir_ + "/machine.reg");
    EXPECT_EQ(settings::hive_file(Hive::User), dir_ + "/user.reg");
    EXPECT_EQ(files(), std::vector<std::string>{}); // nothing is written by looking
    EXPECT_FALSE(settings::get(Hive::User, "K", "v"));

    // The same key and name hold 1 in one hive and 2 in the other, so neither hive may answer for
    // the other.
    ASSERT_TRUE(settings::set_number(Hive::Machine, "K", "v", 1));
    ASSERT_TRUE(settings::set_number(Hive::User, "K", "v", 2));
    EXPECT_EQ(settings::get_number(Hive::Machine, "K", "v"), 1u);
    EXPECT_EQ(settings::get_number(Hive::User, "K", "v"), 2u);
    // The first write to a hive creates the hive file and a lock file beside it.
    EXPECT_EQ(files(), (std::vector<std::string>{"machine.reg", "machine.reg.lock", "user.reg", "user.reg.lock"}));
}

TEST_F(SettingsStore, UserHiveFollowsXdgConfigHomeWithoutOverride) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string saved = config ? config : "";
    // The config folder is moved below the test folder before the override is dropped, so at no
    // point would a write reach the user's own hive.
    setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    unsetenv("CORVANE_SETTINGS_DIR");
    EXPECT_EQ(settings::hive_file(Hive::User), dir_ + "/config/corvane/user.reg");
    // Only this part of the path is checked, since what stands before it depends on the
    // installation.
    EXPECT_NE(settings::hive_file(Hive::Machine).find("/etc/machine.reg"), std::string::npos);
    // Looking makes no folder in the user's settings (an uninstaller that refuses changes nothing).
    EXPECT_FALSE(settings::get_string(Hive::User, "K", "v"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/config"));
    EXPECT_TRUE(settings::set_string(Hive::User, "K", "v", "x")); // creates the folders
    EXPECT_EQ(settings::get_string(Hive::User, "K", "v"), "x");
    // This test restores only the variable it changed itself. TearDown puts CORVANE_SETTINGS_DIR
    // back.
    if (config)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsStore, HandWrittenHiveIsRead) {
    // Mixes what a person's editor may produce: a comment, a blank line, both kinds of line end,
    // hex digits in either case and a key spelled in two ways.
    write("user.reg", "; written by hand\r\n"
                      "[Software\\Corvane\\Hand]\r\n"
                      "\"Text\"=string:\"a\\\\b \\x41\"\r\n"
                      "\"\"=dword:0000000A\r\n"
                      "\r\n"
                      "[software\\corvane\\HAND\\Sub]\n"
                      "\"Bytes\"=hex:0a,FF\n");
    // In the file the text reads a\\b \x41: the doubled backslash stands for one, and \x41 is the
    // letter A.
    EXPECT_EQ(settings::get_string(Hive::User, "Software\\Corvane\\Hand", "text"), "a\\b A");
    // dword is hexadecimal, so 0000000A is 10. The empty name again means the default value.
    EXPECT_EQ(settings::get_number(Hive::User, "Software\\Corvane\\Hand", ""), 10u);
    EXPECT_EQ(settings::get_binary(Hive::User, "Software\\Corvane\\Hand\\Sub", "Bytes"),
              (std::vector<std::uint8_t>{0x0A, 0xFF}));
    // The second header spells the key as HAND, yet it joins the key already read, and the first
    // spelling is the one listed.
    EXPECT_EQ(settings::subkeys(Hive::User, "Software\\Corvane"), std::vector<std::string>{"Hand"});
}

TEST_F(SettingsStore, MalformedHiveIsNeverOverwritten) {
    // Each text breaks one rule: digits that are not hexadecimal, a value outside any key, an open
    // quote, a byte with one digit instead of two, a line of no known form, an open bracket and a
    // bad percent escape.
    const std::string bad[] = {
        "[K]\n\"v\"=dword:xyz\n",
        "\"v\"=dword:00000001\n", // a value before any key
        "[K]\n\"v\"=string:\"unterminated\n",
        "[K]\n\"v\"=hex:0,1\n",
        "[K]\nnot a line\n",
        "[K\n",
        "[K\\%zz]\n",
    };
    for (const std::string& text : bad) {
        write("user.reg", text);
        // A change rewrites the hive from what was parsed, so going on after a parse error would
        // drop the part that was not understood. Both calls refuse, and the file stays the same
        // byte for byte.
        EXPECT_FALSE(settings::set_number(Hive::User, "K", "w", 1)) << text;
        EXPECT_FALSE(settings::delete_tree(Hive::User, "K")) << text;
        EXPECT_EQ(read("user.reg"), text);
    }
}

// Six processes add 25 values each to one hive file. A writer that saved a copy read before
// another's change would erase that change, and the final count would show it.
TEST_F(SettingsStore, ConcurrentWritersLoseNothing) {
    constexpr int writers = 6;
    constexpr int each = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            // The result is joined after each call, so one failure does not keep the remaining
            // values from being written.
            for (int i = 0; i < each; ++i)
                ok = settings::set_number(Hive::User, "Shared\\W" + std::to_string(w), "v" + std::to_string(i),
                                          static_cast<std::uint32_t>(w * 1000 + i)) &&
                     ok;
            // _exit ends the child without the parent's exit handlers and without flushing copied
            // output buffers a second time. The test's TearDown does not run in the child either,
            // so the folder stays for the others.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Writers only add, so what a reader sees only grows: a partial or missing file would
    // read as less.
    std::size_t seen = 0;
    // Reads while the children are still writing. Each pass adds up the values under all subkeys.
    for (int r = 0; r < 100; ++r) {
        std::size_t count = 0;
        for (const std::string& key : settings::subkeys(Hive::User, "Shared"))
            count += settings::value_names(Hive::User, "Shared\\" + key).size();
        EXPECT_GE(count, seen);
        seen = count;
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The child reports failed writes through its exit code, since its own test results would
        // not reach this process.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Each number names its writer and step: writer 2, step 5 stores 2005. A value under the wrong
    // name is therefore noticed.
    for (int w = 0; w < writers; ++w)
        for (int i = 0; i < each; ++i)
            EXPECT_EQ(settings::get_number(Hive::User, "Shared\\W" + std::to_string(w), 'v' + std::to_string(i)),
                      static_cast<std::uint32_t>(w * 1000 + i));
    EXPECT_EQ(settings::value_names(Hive::User, "Shared\\W0").size(), static_cast<std::size_t>(each));
    EXPECT_EQ(files(), (std::vector<std::string>{"user.reg", "user.reg.lock"})); // no temporary file left
}

// Unlike the hives of the settings functions, one opened by its path is not created by writing to
// it.
TEST_F(SettingsStore, HiveNamedByItsFileIsChangedOnlyWhileItIsThere) {
    const std::string file = dir_ + "/other/machine.reg";
    // Construction alone touches nothing: the folder does not even exist yet.
    HiveFile hive(file);
    EXPECT_FALSE(hive.exists());
    EXPECT_FALSE(hive.get_string("Software\\Corvane", "Path"));
    EXPECT_FALSE(hive.set_string("Software\\Corvane", "Path", "/opt"));
    EXPECT_FALSE(hive.delete_tree("Software\\Corvane"));
    struct stat st {};
    EXPECT_NE(stat((dir_ + "/other").c_str(), &st), 0) << "nothing is made for a missing hive";

    mkdir((dir_ + "/other").c_str(), 0755);
    // A single comment line is enough to make a valid, empty hive.
    std::ofstream(file) << "; corvane settings\n";
    // The mode is set with chmod because the umask does not affect it. It is also an unusual one,
    // so a file made anew with default rights would be noticed below.
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(hive.set_string("Software\\Corvane", "Path", "/opt"));
    ASSERT_TRUE(hive.set_number("Software\\Corvane\\Counts", "a", 2));
    EXPECT_EQ(hive.get_string("SOFTWARE\\corvane", "path"), "/opt");
    EXPECT_EQ(hive.get_number("Software\\Corvane\\Counts", "A"), 2u);
    EXPECT_FALSE(hive.get_number("Software\\Corvane", "Path")) << "a string is no number";
    EXPECT_TRUE(hive.delete_value("Software\\Corvane\\Counts", "a"));
    // The first delete has removed the value, so the second one reports false.
    EXPECT_FALSE(hive.delete_value("Software\\Corvane\\Counts", "a"));
    EXPECT_TRUE(hive.delete_tree("Software\\Corvane"));
    EXPECT_FALSE(hive.key_exists("Software\\Corvane"));
    // Read only after several changes, so the mode must have survived each rewrite of the file.
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
    EXPECT_EQ(files(), std::vector<std::string>{"other"}) << "the running program's own hives are untouched";
}

// A profile is a view of the user hive: section and entry become a key and a value name below the
// program's own key.
TEST_F(SettingsStore, ProfileMapsOntoTheUserHive) {
    Profile profile("Lumet");
    EXPECT_EQ(profile.key("Settings"), "Software\\Corvane\\Lumet\\Settings");
    // While nothing is stored, the caller's default comes back. get_binary takes no default and
    // returns nothing.
    EXPECT_EQ(profile.get_int("Settings", "Zoom", 3), 3);
    EXPECT_EQ(profile.get_string("Settings", "Face", "ＭＳ Ｐゴシック"), "ＭＳ Ｐゴシック");
    EXPECT_FALSE(profile.get_binary("Settings", "Place"));

    // Negative numbers must survive, although the hive stores unsigned 32-bit values: -2 is kept
    // as 2^32 - 2, which is 0xFFFFFFFE, and get_int turns it back.
    ASSERT_TRUE(profile.write_int("Settings", "Zoom", -2));
    ASSERT_TRUE(profile.write_string("Settings", "Face", "明朝"));
    ASSERT_TRUE(profile.write_binary("Settings", "Place", {1, 2, 3}));
    // Section and entry names follow the hive's rule and ignore ASCII case.
    EXPECT_EQ(profile.get_int("settings", "zoom", 3), -2);
    EXPECT_EQ(profile.get_string("Settings", "Face"), "明朝");
    EXPECT_EQ(profile.get_binary("Settings", "Place"), (std::vector<std::uint8_t>{1, 2, 3}));
    // Reads past the profile to check where the value lies and in which form it is stored.
    EXPECT_EQ(settings::get_number(Hive::User, "Software\\Corvane\\Lumet\\Settings", "Zoom"), 0xFFFFFFFEu);
    EXPECT_FALSE(settings::key_exists(Hive::Machine, "Software\\Corvane\\Lumet"));
}

} // namespace
