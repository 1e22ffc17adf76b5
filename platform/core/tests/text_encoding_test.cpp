#include <platform/text_encoding.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace platform::text;

std::string from_u8(std::u8string_view s) {
    return std::string(s.begin(), s.end());
}

TEST(TextEncoding, JapaneseRoundTripsThroughUtf16AndUtf8) {
    const std::string cp932 = "メモリが足りません。";
    ASSERT_EQ(cp932.size(), 20u); // the literal really is CP932: ten double-byte characters

    EXPECT_EQ(cp932_to_utf16(cp932), u"メモリが足りません。");
    EXPECT_EQ(cp932_to_utf8(cp932), from_u8(u8"メモリが足りません。"));
    EXPECT_EQ(utf16_to_cp932(cp932_to_utf16(cp932)), cp932);
    EXPECT_EQ(utf8_to_cp932(cp932_to_utf8(cp932)), cp932);
    EXPECT_EQ(utf8_to_utf16(from_u8(u8"メモリ")), u"メモリ");
    EXPECT_EQ(utf16_to_utf8(u"メモリ"), from_u8(u8"メモリ"));
}

TEST(TextEncoding, TrailByteBackslashIsPartOfTheCharacter) {
    // 表 and ソ end in 0x5C, the byte of '\'; half-width katakana are single bytes.
    const std::string cp932 = "表\\ソｱ";
    ASSERT_EQ(cp932, std::string("\x95\x5C\x5C\x83\x5C\xB1"));
    EXPECT_EQ(cp932_to_utf8(cp932), from_u8(u8"表\\ソｱ"));
    EXPECT_EQ(cp932_to_utf16(cp932), u"表\\ソｱ");
    EXPECT_EQ(utf8_to_cp932(from_u8(u8"表\\ソｱ")), cp932);
}

TEST(TextEncoding, TrimTakesOnlyTheBlanksAtTheEnds) {
    struct Case {
        std::string_view text, blanks, trimmed;
    };
    for (const Case& c : {Case{"  a b\t", " \t", "a b"}, Case{"\t \t", " \t", ""}, Case{"", " \t", ""},
                          Case{"x\r", " \t", "x\r"}, Case{"\rx \r", " \t\r", "x"},
                          // Double-byte characters stay whole: 表 ends in the byte of a backslash.
                          Case{" 表 ", " \t", "表"}})
        EXPECT_EQ(trim(c.text, c.blanks), c.trimmed) << c.text;
    static_assert(trim(" a ") == "a");
}

TEST(TextEncoding, InvalidInputIsReplacedNeverDropped) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case to_utf8[] = {
        {"A\x80"
         "B",
         "A" + fffd + "B"},         // byte that is no character
        {"A\xA0", "A" + fffd},      // unassigned single byte
        {"\x85\x40Z", fffd + "Z"},  // unassigned double byte: one replacement
        {"Z\x81", "Z" + fffd},      // lead byte cut off at the end
        {"\x81\x20Z", fffd + " Z"}, // lead byte followed by no trail byte
    };
    for (const Case& c : to_utf8) {
        EXPECT_EQ(cp932_to_utf8(c.cp932), c.utf8) << c.cp932;
        EXPECT_EQ(utf16_to_utf8(cp932_to_utf16(c.cp932)), c.utf8) << c.cp932;
    }

    struct Back {
        std::string utf8;
        std::string cp932;
    };
    const Back to_cp932[] = {
        {"a\xFF"
         "b",
         "a?b"},                   // invalid UTF-8 byte
        {from_u8(u8"x😀y"), "x?y"}, // valid, but no CP932 character: one '?'
        {"x\xE3\x81", "x?"},       // truncated sequence at the end
    };
    for (const Back& c : to_cp932) {
        EXPECT_EQ(utf8_to_cp932(c.utf8), c.cp932) << c.utf8;
    }
    EXPECT_EQ(utf16_to_cp932(std::u16string{u'a', char16_t(0xD800), u'b'}), "a?b"); // lone surrogate
    EXPECT_EQ(utf16_to_utf8(std::u16string{u'a', char16_t(0xDC00)}), "a" + fffd);
    EXPECT_EQ(utf8_to_utf16("a\xC0\xAF"), u"a\uFFFD\uFFFD"); // overlong form
}

TEST(TextEncoding, Cp932TextIsToldFromBytesThatAreNot) {
    struct Case {
        std::string text;
        bool cp932;
    };
    const Case cases[] = {
        {"1301", true},
        {"表\\ソｱ", true},
        {"", true},
        {"\x80", false},         // no character
        {"13\xFF", false},       // nor this
        {"\x95", false},         // a lead byte without its trail
        {"\x81\x20", false},    // a lead byte before a blank
        {"\xEF\xBF\xBD", false}, // UTF-8 of U+FFFD is no CP932 text either
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_cp932(c.text), c.cp932) << c.text;
}

TEST(TextEncoding, LongTextConvertsWhole) {
    std::string cp932;
    for (int i = 0; i < 5000; ++i)
        cp932 += "銘柄A";
    EXPECT_EQ(utf8_to_cp932(cp932_to_utf8(cp932)), cp932);
    EXPECT_EQ(cp932_to_utf16(cp932).size(), 15000u);
}

std::string read_all(int fd) {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

TEST(TextEncoding, ConsoleTextIsConvertedOnlyOnATerminal) {
    const std::string cp932 = "銘柄\n";

    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    EXPECT_EQ(for_console(cp932, pipe_fds[1]), cp932);
    ASSERT_TRUE(write_console(pipe_fds[1], cp932));
    close(pipe_fds[1]);
    EXPECT_EQ(read_all(pipe_fds[0]), cp932);
    close(pipe_fds[0]);

    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    // A UTF-8 locale (read once, at the first terminal output of the process).
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(for_console(cp932, slave), from_u8(u8"銘柄\n"));
    ASSERT_TRUE(write_console(slave, cp932));
    close(slave);
    std::string seen;
    char buffer[64];
    ssize_t n;
    while ((n = read(master, buffer, sizeof buffer)) > 0)
        seen.append(buffer, static_cast<std::size_t>(n));
    close(master);
    EXPECT_EQ(seen, from_u8(u8"銘柄\n"));

    EXPECT_FALSE(write_console(-1, "x"));
}

} // namespace
