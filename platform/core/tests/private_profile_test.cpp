/*
 * Checks reading and writing of INI-style settings, first on text in memory and then on files.
 * find_value and section_entries read a text, with_value returns a changed copy, and read and
 * write do the same work on a file. Section and key names match without regard to case, and where
 * a key occurs twice the first one counts. The last test moves the settings folder through an
 * environment variable and checks file modes, exact bytes and the size limit.
 */
#include <platform/private_profile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace pp = platform::private_profile;

TEST(PrivateProfile, FindsValues) {
    // Params comes twice in different case with key 101 in both, so the expected 0.5,1 shows that
    // the first one wins. That line also has blanks around key and value and a carriage return,
    // which must all be trimmed.
    const std::string file = "; comment\n[Params]\n 101 = 0.5,1 \r\nx=1\n[params]\n101=second\n[Other]\nKEY=v\n"
                             ";key=hidden\nbroken line\nempty=\n";
    struct Case {
        const char* section;
        const char* key;
        // No value and an empty value differ: "empty=" gives an empty string, while a line without
        // an equals sign or one starting with a semicolon gives nullopt.
        std::optional<std::string> value;
    } cases[] = {
        {"Params", "101", "0.5,1"},    {"PARAMS", "X", "1"},
        {"Other", "key", "v"},         {"Other", ";key", std::nullopt},
        {"Other", "empty", ""},        {"Params", "102", std::nullopt},
        {"None", "101", std::nullopt}, {"Other", "broken line", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pp::find_value(file, c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(PrivateProfile, ListsTheKeysOfASection) {
    // Repeated sections add up; a key written twice counts once, with the value a read finds.
    const std::string file = "[1300]\n1332=ニッスイ\n1301=ガラス\n[Other]\nx=1\n[1300]\n1305=ＡＢ:ＣＤ\n1301=later\n"
                             ";1399=hidden\n";
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Entries keep the order in which keys first appear, not a sorted one, so 1332 stands before
    // 1301. The later 1301 neither moves the key nor changes its value.
    EXPECT_EQ(pp::section_entries(file, "1300"),
              (Entries{{"1332", "ニッスイ"}, {"1301", "ガラス"}, {"1305", "ＡＢ:ＣＤ"}}));
    EXPECT_EQ(pp::section_entries(file, "other"), (Entries{{"x", "1"}}));
    EXPECT_TRUE(pp::section_entries(file, "1400").empty());
    EXPECT_TRUE(pp::section_entries("", "1300").empty());

    const std::string path = std::string(std::getenv("TMPDIR")) + "/keys.ini";
    std::ofstream(path, std::ios::binary) << file;
    EXPECT_EQ(pp::keys(path, "1300"), (std::vector<std::string>{"1332", "1301", "1305"}));
    // The contents come back byte for byte, with their bare line feeds, unlike a text that
    // with_value has rewritten.
    EXPECT_EQ(pp::contents(path), file);
    EXPECT_TRUE(pp::keys(path + ".missing", "1300").empty());
    EXPECT_FALSE(pp::contents(path + ".missing"));
}

TEST(PrivateProfile, WritesValues) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        // Each line of the result ends in CR LF, whatever it had before. A new key goes after the
        // last entry of its section, ahead of the blank line, and a missing section is added at
        // the end. With two [A] sections the key is replaced in the second, where it stands, and
        // not added to the first.
        const char* after;
    } cases[] = {
        {"", "Params", "101", "1", "[Params]\r\n101=1\r\n"},
        {"[Params]\n101=1\n102=2\n", "params", "101", "9", "[Params]\r\n101=9\r\n102=2\r\n"},
        {"[Params]\n101=1\n\n[Next]\na=b\n", "Params", "102", "2",
         "[Params]\r\n101=1\r\n102=2\r\n\r\n[Next]\r\na=b\r\n"},
        {"[Next]\na=b", "Params", "7", " x ", "[Next]\r\na=b\r\n[Params]\r\n7=x\r\n"},
        {"[A]\n[A]\nk=1\n", "A", "k", "2", "[A]\r\n[A]\r\nk=2\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pp::with_value(c.before, c.section, c.key, c.value), c.after) << c.before;

    // Each of these would not read back as written: a bracket ends the section name early, an
    // equals sign splits the key, a leading semicolon makes a comment, and a line break starts a
    // new line.
    const char* refused[][3] = {{"", "k", "v"},   {"S", "", "v"},     {"S]", "k", "v"}, {"S", "a=b", "v"},
                                {"S", ";k", "v"}, {"S", "k", "a\nb"}, {"S", "k\r", "v"}};
    for (const auto& r : refused)
        EXPECT_FALSE(pp::is_writable(r[0], r[1], r[2])) << r[0] << "/" << r[1];
}

TEST(PrivateProfile, FilesLieInTheSettingsFolder) {
    const std::string dir = std::string(std::getenv("TMPDIR")) + "/pp-settings/sub";
    const std::string old = std::getenv("CORVANE_SETTINGS_DIR") ? std::getenv("CORVANE_SETTINGS_DIR") : "";
    setenv("CORVANE_SETTINGS_DIR", dir.c_str(), 1);
    const std::string file = pp::settings_file("futures.ini");
    EXPECT_EQ(file, dir + "/futures.ini");
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    // settings_file creates the folder as well as naming the file; the stat above would fail
    // otherwise.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    EXPECT_FALSE(pp::read(file, "Params", "101"));
    ASSERT_TRUE(pp::write(file, "Params", "101", "1,2"));
    // The second write must keep the first key, which the byte comparison below confirms.
    ASSERT_TRUE(pp::write(file, "Params", "102", "3"));
    EXPECT_EQ(pp::read(file, "params", "101"), "1,2");
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "[Params]\r\n101=1,2\r\n102=3\r\n");

    // A file too large to be a settings file is neither read nor rewritten.
    const std::string big = dir + "/big.ini";
    // The section and key take 8 bytes and the semicolons, one long comment, take MaxFileSize
    // more. The text is valid, so only its size can cause the refusal.
    std::ofstream(big, std::ios::binary) << "[S]\nk=v\n" << std::string(pp::MaxFileSize, ';');
    EXPECT_FALSE(pp::read(big, "S", "k"));
    EXPECT_FALSE(pp::write(big, "S", "k", "w"));
    ASSERT_EQ(stat(big.c_str(), &st), 0);
    // An unchanged size shows that the refused write did not truncate the file first.
    EXPECT_EQ(static_cast<std::size_t>(st.st_size), pp::MaxFileSize + 8);
    setenv("CORVANE_SETTINGS_DIR", old.c_str(), 1);
}

} // namespace
