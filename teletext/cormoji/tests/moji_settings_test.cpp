// The receiver's settings file, its program list and name table, and the settings dialog's
// rules, without a window.
#include "moji_settings.h"
#include "settings_form.h"

#include <platform/private_profile.h>

#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cormoji::MojiSettings;
using cormoji::Properties;
using cormoji::SettingsForm;

// TMPDIR must be set: a std::string can't be built from the null pointer getenv returns for a
// missing variable.
std::string temp_file(const char* name) {
    return std::string(std::getenv("TMPDIR")) + "/" + name;
}

// Both ends are included, so range(5, 9) holds five numbers; a start above the end gives an empty
// list.
std::vector<std::uint16_t> range(int from, int to) {
    std::vector<std::uint16_t> out;
    for (int n = from; n <= to; ++n)
        out.push_back(static_cast<std::uint16_t>(n));
    return out;
}

// Appends b to its own copy of a and does not sort, so the expected lists below have to be written
// in ascending order.
std::vector<std::uint16_t> joined(std::vector<std::uint16_t> a, const std::vector<std::uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MojiSettings, ProgramListsAsTheSettingWritesThem) {
    struct Case {
        const char* text;
        std::vector<std::uint16_t> programs;
    };
    // The parsed list is sorted but keeps duplicates: "830-833 801" starts with 801, and "5,5\t3"
    // gives 3, 5, 5. Commas, blanks and tabs all separate, and a reversed range is turned round.
    // In "1-3-4" the ignored second hyphen lets the digits run on, so the end is 34. The limit
    // counts programs, not their numbers: 1-1020 uses 1020 of the 1024 places, which leaves 2000
    // to 2003 from the next range.
    const Case cases[] = {
        {"101-107 (ﾃﾚﾓ日本系)", range(101, 107)},
        {"801-827,830-833 (日経ﾃﾚﾌﾟﾚｽ系)", joined(range(801, 827), range(830, 833))},
        {"830-833 801", joined({801}, range(830, 833))},
        {"9-5", range(5, 9)},
        {"-5", {}},
        {"", {}},
        {"5,5\t3", {3, 5, 5}},
        {"1-3-4", range(1, 34)},         // a second "-" counts for nothing
        {"7-", {7}},                     // a range without its end is its start
        {"12 x 13", {12}},               // the first other character ends the list
        {"70000 5", {}},                 // no 16-bit number: the list ends there
        {"1-2000", range(1, 1024)},      // cut at the limit
        {"1-1020,2000-2010", joined(range(1, 1020), range(2000, 2003))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cormoji::parse_programs(c.text), c.programs) << c.text;
}

TEST(MojiSettings, PortsAreDevicePaths) {
    // COM ports count from 1 and the devices from 0, so COM4 becomes ttyS3, in either letter case.
    // Text that names no such port, COM0 included, passes through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"COM1", "/dev/ttyS0"}, {"com4", "/dev/ttyS3"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"COM0", "COM0"},       {"COMx", "COMx"},       {"", ""},
    };
    for (const auto& [port, device] : cases)
        EXPECT_EQ(cormoji::port_device(port), device) << port;
}

TEST(MojiSettings, CodesAreFourDigitsFrom1000) {
    // The length counts as well as the value: "01000" is refused although it reads as 1000, and
    // "0999" although it has four digits. A refusal is -1.
    const std::pair<const char*, int> cases[] = {{"1000", 1000}, {"9999", 9999}, {"999", -1},  {"01000", -1},
                                                 {"0999", -1},   {"13a1", -1},   {" 130", -1}, {"", -1}};
    for (const auto& [text, code] : cases)
        EXPECT_EQ(cormoji::parse_code(text), code) << text;
}

TEST(MojiSettings, PropertiesAndTheirDefaults) {
    const std::string file = temp_file("props.ini");
    std::remove(file.c_str());
    // Made before the file exists and used throughout the test. A missing file reads as zeros and
    // empty strings.
    const MojiSettings settings(file);
    const Properties none = settings.properties();
    EXPECT_EQ(none.hardware, 0);
    EXPECT_EQ(none.port, "");
    EXPECT_EQ(none.channel, 0);
    EXPECT_EQ(none.programs, "");

    std::ofstream(file) << "[Properties]\r\nHardware=1\r\nPort=/dev/ttyUSB0\r\nStation=1\r\nChannel=5x\r\n"
                           "Programs=801-827,830-833\r\n";
    // The same object sees the file written after it was made, so properties() must read the file
    // on each call and not keep an earlier result. The leading digits of "5x" count, which gives
    // channel 5.
    const Properties p = settings.properties();
    EXPECT_EQ(p.hardware, 1);
    EXPECT_EQ(p.port, "/dev/ttyUSB0");
    EXPECT_EQ(p.station, 1);
    EXPECT_EQ(p.channel, 5);
    EXPECT_EQ(p.programs, "801-827,830-833");

    Properties written = p;
    // Channel 0 stands for no choice: it is written as an empty value, not as "0", and reads back
    // as 0.
    written.channel = 0;
    ASSERT_TRUE(settings.write_properties(written));
    EXPECT_NE(testing_support::read_whole_file(file).find("Channel=\r\n"), std::string::npos) << testing_support::read_whole_file(file);
    EXPECT_EQ(settings.properties().channel, 0);
}

TEST(MojiSettings, NameTableRunsByCodeInSectionOrder) {
    const std::string file = temp_file("names.ini");
    // Sections and codes are out of order on purpose. The table must come out ascending, with 1001
    // first although its section is last, and 1301 before 1332. Neither the Properties keys nor
    // the key "name" may appear.
    std::ofstream(file) << "[Properties]\r\nHardware=0\r\n[1300]\r\n1332=デモ漁業\r\n1301=ガラス:ｶﾞﾗｽ\r\n"
                           "name=not a code\r\n[7200]\r\n7203=デモ自動車\r\n[1000]\r\n1001=日経平均\r\n";
    std::vector<std::size_t> seen;
    EXPECT_EQ(MojiSettings(file).name_table([&](std::size_t done, std::size_t count) {
        EXPECT_EQ(count, 4u);
        seen.push_back(done);
    }),
              "1001=日経平均,1301=ガラス:ｶﾞﾗｽ,1332=デモ漁業,7203=デモ自動車");
    // Progress is reported with the number of names already done, so four names give 0 to 3 and
    // the total of 4 is never reported as done.
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(MojiSettings(temp_file("none.ini")).name_table(), "");
}

TEST(MojiSettings, RegisteredNamesAddToTheirCode) {
    const std::string file = temp_file("register.ini");
    std::remove(file.c_str());
    const MojiSettings settings(file);
    // A code's section is its hundred, so 1301 goes under 1300 and 7203 under 7200. A second name
    // for the same code is added after a colon and does not replace the first.
    ASSERT_TRUE(settings.register_name(1301, "ガラス"));
    ASSERT_TRUE(settings.register_name(1301, "パン"));
    ASSERT_TRUE(settings.register_name(7203, "デモ自動車"));
    EXPECT_EQ(platform::private_profile::read(file, "1300", "1301"), "ガラス:パン");
    EXPECT_EQ(platform::private_profile::read(file, "7200", "7203"), "デモ自動車");

    // A long list of names is kept whole: nothing is cut when the next one is added.
    const std::string many(3000, 'a');
    ASSERT_TRUE(platform::private_profile::write(file, "1300", "1302", many));
    ASSERT_TRUE(settings.register_name(1302, "b"));
    EXPECT_EQ(platform::private_profile::read(file, "1300", "1302"), many + ":b");
}

TEST(SettingsForm, ShowsTheFileAndWritesWhatOkWrites) {
    struct Case {
        Properties file;
        int hardware, station, channel;
        const char* port;
        const char* programs;
    };
    // The form holds list positions from 0, so channel 5 in the file shows as 4 and 62 as 61.
    // Values outside the lists (hardware 5, station 7, channel 63) fall back to the first entry.
    // An empty program list is filled from the file's station; station 7 has none, so the list
    // stays empty even though the form shows station 0.
    const Case cases[] = {
        {{0, "", 0, 0, ""}, 0, 0, 0, "/dev/ttyS0", "101-107 (ﾃﾚﾓ日本系)"},
        {{1, "/dev/ttyUSB1", 1, 5, ""}, 1, 1, 4, "/dev/ttyUSB1", "801-827,830-833 (日経ﾃﾚﾌﾟﾚｽ系)"},
        {{2, "COM2", 1, 62, "801"}, 2, 1, 61, "COM2", "801"},
        {{5, "", 7, 63, ""}, 0, 0, 0, "/dev/ttyS0", ""},
    };
    for (const Case& c : cases) {
        const SettingsForm form = SettingsForm::from(c.file);
        EXPECT_EQ(form.hardware, c.hardware);
        EXPECT_EQ(form.station, c.station);
        EXPECT_EQ(form.channel, c.channel);
        EXPECT_EQ(form.port, c.port);
        EXPECT_EQ(form.programs, c.programs);
    }
    SettingsForm form;
    // The way back adds one to the position, so a form left on its first entry writes channel 1,
    // never the 0 that the file may have held.
    form.channel = 0;
    EXPECT_EQ(form.properties().channel, 1); // "01"
    form.channel = 4;
    EXPECT_EQ(form.properties().channel, 5);
    EXPECT_EQ(SettingsForm::channel_choices().size(), 62u);
    EXPECT_EQ(SettingsForm::channel_choices().back(), "62");
    // Hardware 0 and 1 are tuners on a line; 2 is the saved capture, which uses neither port,
    // channel nor programs.
    EXPECT_TRUE(SettingsForm::line_controls_enabled(0));
    EXPECT_TRUE(SettingsForm::line_controls_enabled(1));
    EXPECT_FALSE(SettingsForm::line_controls_enabled(2));
}

} // namespace
