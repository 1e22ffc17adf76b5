// The settings object: profile values, step records with cache and backup, trading parameters
// in futures.ini, defaults from mor_def.ini, and the days without futures trading.
#include "market.h"

#include "core/data/code_tables.h"
#include "core/engine/tick_code.h"

#include <platform/private_profile.h>
#include <platform/settings_store.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace morvid;
using namespace morvid::test;

// Binary mode keeps the "\r\n" line ends, so the tests can compare exact bytes. A file that cannot
// be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The mode keeps the default of PKizami; tests that need another set it afterwards.
PKizami Record(int kind, int value, std::vector<std::int32_t> steps) {
    PKizami r;
    r.kind = kind;
    r.value = value;
    r.steps = std::move(steps);
    return r;
}

// Each test starts from an empty settings folder of its own.
class AppProfileTest : public ::testing::Test {
protected:
    // SharedProfile is called before the variable changes, so whatever it does on first use still
    // sees the previous settings folder. The test's name makes the new path its own; the folder is
    // not created here.
    void SetUp() override {
        SharedProfile();
        const char* old = std::getenv("CORVANE_SETTINGS_DIR");
        old_ = old ? old : "";
        base_ =
            std::string(std::getenv("TMPDIR")) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = base_ + "/settings";
        setenv("CORVANE_SETTINGS_DIR", dir_.c_str(), 1);
    }
    void TearDown() override { setenv("CORVANE_SETTINGS_DIR", old_.c_str(), 1); }

    std::string UserHive() const { return platform::settings::hive_file(platform::Hive::User); }

    std::string base_;
    std::string dir_;
    std::string old_;
};

TEST_F(AppProfileTest, StepRecordsInTheProfile) {
    PAppProfile profile;
    PKizami r = Record(2, 5, {9, 9});
    // A failed read still overwrites the caller's record with the default, kind 1 and the single
    // step 1, so the {9, 9} passed in does not survive.
    EXPECT_FALSE(profile.GetKizami(101, r));
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.steps, std::vector<std::int32_t>{1});

    PKizami variable = Record(2, 120, {1});
    variable.mode = 1;
    ASSERT_TRUE(profile.SetKizami(101, variable, true));
    // The value 120 appears as 0x78 with its low byte first. A record takes 6 bytes plus 4 for
    // each step, which gives 10 here and 34 for the seven steps saved below.
    EXPECT_EQ(profile.profile().get_binary("Kizami", "101"), (Bytes{0x12, 0x78, 0, 0, 0, 1, 0, 0, 0, 1}));
    // Without this the next read could be answered from the cache and would not prove that the
    // stored bytes can be read back.
    profile.ClearKizamiCache();
    ASSERT_TRUE(profile.GetKizami(101, r));
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.value, 120);

    // The older form is read through the band rule and saved in the current form.
    ASSERT_TRUE(profile.profile().write_binary("Kizami", "581", Bytes{0, 0xD0, 0x07, 0, 0, 10, 0, 5, 0, 7, 0}));
    ASSERT_TRUE(profile.GetKizami(581, r));
    EXPECT_EQ(r.steps, (std::vector<std::int32_t>{5, 7, 10, 50, 100, 1000, 10000}));
    ASSERT_TRUE(profile.SetKizami(581, r, true));
    EXPECT_EQ(profile.profile().get_binary("Kizami", "581")->size(), 34u);

    // Thirteen bytes of 1 do not form a record in either form, so the read fails and the value
    // falls back to 1.
    ASSERT_TRUE(profile.profile().write_binary("Kizami", "635", Bytes(13, 1)));
    EXPECT_FALSE(profile.GetKizami(635, r));
    EXPECT_EQ(r.value, 1);

    // A node that was given no code refuses both directions instead of touching the profile.
    PKizamiNode none;
    EXPECT_FALSE(none.Exchange(profile, PKizamiNode::READ_PROFILE));
    EXPECT_FALSE(none.Exchange(profile, PKizamiNode::WRITE_PROFILE));

    // The reset has to remove the section's key as well as the values in it.
    ASSERT_TRUE(profile.ResetAllKizami());
    EXPECT_FALSE(profile.profile().get_binary("Kizami", "101"));
    EXPECT_FALSE(platform::settings::key_exists(platform::Hive::User, profile.profile().key("Kizami")));
}

TEST_F(AppProfileTest, CancelLeavesEverythingAsItWas) {
    PAppProfile profile;
    ASSERT_TRUE(profile.SetKizami(101, Record(0, 1, {5}), true));
    PFuturesParam stored;
    stored.code = 581;
    stored.multiplier = 1000;
    ASSERT_TRUE(profile.FuturesParamFile(stored, true));
    // The raw contents of both files are the baseline: comparing bytes after the cancel shows that
    // the edits reached neither of them.
    const std::string hive = Slurp(UserHive());
    const std::string futures = Slurp(dir_ + "/futures.ini");

    // Plays one dialog session: takes the backup, then changes steps and fees in memory only. It
    // runs twice, once to be cancelled and once to be saved. The second BackupKizami must fail
    // because a backup is already held, and the first must succeed again in the second run, so a
    // restore has to release the backup.
    auto edit = [&] {
        EXPECT_TRUE(profile.BackupKizami());
        EXPECT_FALSE(profile.BackupKizami());
        for (int code : {101, 581}) {
            ASSERT_TRUE(profile.SetKizami(code, Record(2, 77, {3}), false));
            PFuturesParam p;
            p.code = code;
            // The result is ignored on purpose: 581 comes from the file, while 101 has no line
            // there and starts from the defaults. Only the fee is then changed, so the other
            // fields show which source was used.
            profile.GetFuturesParam(p);
            p.fee = 250;
            profile.SetFuturesParam(p);
            PFuturesParam cached;
            cached.code = code;
            EXPECT_TRUE(profile.GetFuturesParam(cached));
            EXPECT_EQ(cached.fee, 250);
        }
    };
    edit();
    profile.RestoreKizamiBackup();
    profile.DropFuturesParams();
    EXPECT_EQ(Slurp(UserHive()), hive);
    EXPECT_EQ(Slurp(dir_ + "/futures.ini"), futures);
    PKizami r;
    // The unsaved record had value 77 and step 3; step 5 is the one stored before the edit.
    profile.GetKizami(101, r);
    EXPECT_EQ(r.steps, std::vector<std::int32_t>{5});
    PFuturesParam p;
    p.code = 581;
    EXPECT_TRUE(profile.GetFuturesParam(p));
    EXPECT_EQ(p.multiplier, 1000);
    EXPECT_EQ(p.fee, 0);

    // The same edits again, this time kept. The cache is cleared after saving, so the 77 read
    // below has to come from the profile.
    edit();
    ASSERT_TRUE(profile.SaveAllKizami());
    profile.DiscardKizamiBackup();
    profile.ClearKizamiCache();
    ASSERT_TRUE(profile.FlushFuturesParams());
    EXPECT_FALSE(profile.HasKizamiBackup());
    profile.GetKizami(581, r);
    EXPECT_EQ(r.value, 77);
    // The line of 581 is replaced in place and keeps its multiplier of 1000; 101 is appended with
    // multiplier 1 from the defaults.
    EXPECT_EQ(Slurp(dir_ + "/futures.ini"), "[Params]\r\n581=1,1000,250,32767,0,1,15\r\n101=1,1,250,32767,0,1,15\r\n");
}

TEST_F(AppProfileTest, SettingsFilesLieInTheSettingsFolder) {
    // A settings folder that does not exist yet, and another current directory.
    const std::string elsewhere = base_ + "/elsewhere";
    // Only the parent folder is made; dir_ stays absent so that the first write has to create it.
    ASSERT_EQ(::mkdir(base_.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    // With the current directory elsewhere, a path built relative to it would put futures.ini in
    // the wrong folder, which the access check below would catch.
    ASSERT_EQ(::chdir(elsewhere.c_str()), 0);

    PAppProfile profile;
    EXPECT_EQ(MakeStartupPath("futures.ini"), dir_ + "/futures.ini");
    PFuturesParam p;
    p.code = 101;
    p.tick = FractionTick(1, 2);
    p.multiplier = 1000;
    p.fee = 500;
    p.monthInterval = 1;
    p.overlapChoice = 2;
    ASSERT_TRUE(profile.FuturesParamFile(p, true));
    // The tick of 1/2 is written as the decimal 0.5; fields that were not set, such as 32767 and
    // 15, are written with their defaults.
    EXPECT_EQ(Slurp(dir_ + "/futures.ini"), "[Params]\r\n101=0.5,1000,500,32767,1,2,15\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(dir_.c_str(), &st), 0);
    // The created folder must be open to its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_NE(::access((elsewhere + "/futures.ini").c_str(), F_OK), 0);

    PFuturesParam invalid;
    invalid.code = 1000;
    EXPECT_FALSE(profile.FuturesParamFile(invalid, true));
    PFuturesParam missing;
    missing.code = 635;
    // The 9 is a marker: a failed read has to replace it with the default fee of 0.
    missing.fee = 9;
    EXPECT_FALSE(profile.GetFuturesParam(missing));
    EXPECT_EQ(missing.fee, 0);

    // The lines end in both "\r\n" and "\n", and both must be read. The temporary stream closes at
    // the end of the statement, so the file is complete before the first read.
    std::ofstream(dir_ + "/mor_def.ini", std::ios::binary)
        << "[Kizami]\r\n101=1,2,120,5\n581=0,0,1,2,3,4,5,6,7\n635=1,2,3,4,5\n";
    PKizami r = Record(2, 9, {9});
    ASSERT_TRUE(profile.LoadDefaultKizami(101, r));
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.value, 120);
    EXPECT_EQ(r.steps, std::vector<std::int32_t>{5});
    ASSERT_TRUE(profile.LoadDefaultKizami(581, r));
    EXPECT_EQ(r.steps.size(), 7u);
    r = Record(2, 9, {9});
    // The line of 635 has a count of numbers that is not accepted and 102 has no line. Unlike
    // GetKizami, a failed LoadDefaultKizami leaves the record alone, so the value is still 9.
    EXPECT_FALSE(profile.LoadDefaultKizami(635, r));
    EXPECT_FALSE(profile.LoadDefaultKizami(102, r));
    EXPECT_EQ(r.value, 9);
    ASSERT_EQ(::chdir(cwd), 0);
}

// A batch's step reader answers every code as GetKizami does: a stored record (also of the older
// form, or one that cannot be read), a record set and not yet written, a code without a record and
// codes that are none, with and without records stored.
TEST_F(AppProfileTest, TheStepReaderAnswersAsGetKizami) {
    PAppProfile profile;
    const std::vector<std::int32_t> codes = {101, 102, 581, 635, 777, 0, -1};
    // Compares both ways of reading for each code. A new reader is built on each call, so it is
    // set up from the profile as it stands at that stage.
    auto expect_same = [&](const std::string& what) {
        const PAppProfile::KizamiReader reader(profile);
        for (std::int32_t code : codes) {
            // Both records start with the same unusual contents, so a field that only one of the
            // two readers overwrites shows up as a difference.
            PKizami expected = Record(2, 5, {9, 9});
            PKizami got = expected;
            const bool answer = profile.GetKizami(code, expected);
            EXPECT_EQ(reader.Get(code, got), answer) << what << " code " << code;
            EXPECT_TRUE(got.kind == expected.kind && got.steps == expected.steps && got.value == expected.value &&
                        got.mode == expected.mode)
                << what << " code " << code;
        }
    };
    expect_same("without records");
    PKizami variable = Record(2, 120, {1});
    variable.mode = 1;
    ASSERT_TRUE(profile.SetKizami(101, variable, true));
    ASSERT_TRUE(profile.profile().write_binary("Kizami", "581", Bytes{0, 0xD0, 0x07, 0, 0, 10, 0, 5, 0, 7, 0}));
    ASSERT_TRUE(profile.profile().write_binary("Kizami", "635", Bytes(13, 1)));
    // The two write_binary calls go past the cache, and the first round may have left answers in
    // it; clearing it makes GetKizami look at the stored bytes.
    profile.ClearKizamiCache();
    expect_same("stored");
    // Passing false keeps the record of 102 out of the profile, so the reader has to take pending
    // records into account too.
    ASSERT_TRUE(profile.SetKizami(102, Record(0, 0, {25}), false));
    expect_same("set and not written");
}

// A batch's reader of the parameter file answers every code as GetFuturesParam does: the file's
// line (also of a key written twice), a parameter set and not yet written, the defaults for
// a code without a line, a malformed line or an invalid code, and none when the file is missing.
TEST_F(AppProfileTest, TheParameterReaderAnswersAsGetFuturesParam) {
    PAppProfile profile;
    // The shift binds tighter than the |, so the last code is 101 + 268435456 = 268435557. The
    // file below has well-formed lines for it and for -1, so both readers must also agree where a
    // line exists for such a code.
    const std::vector<std::int32_t> codes = {101, 102, 581, 635, 777, 1000, -1, 101 | 1 << 28};
    auto expect_same = [&](const std::string& what) {
        const PAppProfile::FuturesParamReader reader(profile);
        for (std::int32_t code : codes) {
            PFuturesParam expected, got;
            expected.code = got.code = code;
            expected.fee = got.fee = 9;
            const bool answer = profile.GetFuturesParam(expected);
            EXPECT_EQ(reader.Get(got), answer) << what << " code " << code;
            // Comparing the formatted lines covers all the fields that the file format writes in
            // one check.
            EXPECT_EQ(FormatFuturesParam(got), FormatFuturesParam(expected)) << what << " code " << code;
        }
    };
    expect_same("without a file");
    // Key 101 stands twice with different values, 102 has too few fields, and 635 has a good line
    // but in another section.
    std::ofstream(dir_ + "/futures.ini", std::ios::binary)
        << "[Params]\r\n101=0.5,1000,500,32767,1,2,20\r\n102=1,2\r\n101=1,1,1,1,1,1,1\r\n-1=1,10,0,32767,0,0,"
           "5\r\n268435557=1,7,7,7,0,1,7\r\n[Other]\r\n635=1,1000,0,32767,0,1,15\r\n";
    expect_same("from the file");
    // One pending parameter is for a code without a line in the file, 581, and one is for a code
    // that has a line, 101.
    PFuturesParam pending;
    pending.code = 581;
    pending.fee = 250;
    profile.SetFuturesParam(pending);
    pending.code = 101;
    profile.SetFuturesParam(pending);
    expect_same("with parameters set");
}

TEST_F(AppProfileTest, GeneralValuesAndFavourites) {
    PAppProfile profile;
    EXPECT_EQ(profile.favourites(), std::vector<std::uint16_t>{581});
    EXPECT_EQ(profile.DefaultDayWidth(-1), 70);
    // An argument of -1 only asks for the width, 70 by default; 120 stores a new one, and the 1
    // returned here reports success, not a width.
    EXPECT_EQ(profile.DefaultDayWidth(120), 1);
    EXPECT_EQ(profile.DefaultDayWidth(-1), 120);
    int auto_open = 0;
    EXPECT_TRUE(profile.AutoOpen(auto_open, false));
    EXPECT_EQ(auto_open, 1);

    std::uint32_t style = 9, colour = 9;
    // False means that nothing was stored, yet the colour is still filled with its default.
    EXPECT_FALSE(profile.ProfileLineStyle(1, style, colour, false));
    EXPECT_EQ(colour, 0x0000FFu);
    ASSERT_TRUE(profile.profile().write_binary("Lines", "in", Bytes(7, 1)));
    EXPECT_FALSE(profile.ProfileLineStyle(1, style, colour, false));
    style = 4;
    colour = 0x123456;
    ASSERT_TRUE(profile.ProfileLineStyle(5, style, colour, true));
    EXPECT_TRUE(profile.ProfileLineStyle(5, style, colour, false));
    EXPECT_EQ(colour, 0x123456u);
    // Style 5 is accepted and 6 is refused, even for writing.
    EXPECT_FALSE(profile.ProfileLineStyle(6, style, colour, true));

    OptimizeOptions options;
    // The 7 must be replaced by the default of 3, and a read must not store that default, as the
    // nullopt check shows.
    options.years = 7;
    ASSERT_TRUE(profile.ProfileKizamiOptimize(options, false));
    EXPECT_EQ(options.years, 3);
    EXPECT_EQ(profile.profile().get_binary("KizamiOptimize", "Options"), std::nullopt);

    WindowRect rect;
    int show = 0, child = 0, bar = 0;
    // Values the caller does not want may be passed as null. With nothing stored, the edges come
    // back as -32768 and the show value as 5.
    profile.GetWindowInfo(&rect, &show, nullptr, nullptr);
    EXPECT_EQ(rect.left, -32768);
    EXPECT_EQ(rect.right, -32768);
    EXPECT_EQ(show, 5);
    ASSERT_TRUE(profile.SetWindowInfo({10, 20, 110, 220}, 3, 5, 0));
    profile.GetWindowInfo(&rect, &show, &child, &bar);
    EXPECT_EQ(rect.right, 110);
    EXPECT_EQ(rect.bottom, 220);
    // The size is stored rather than the far edge: 220 - 20 = 200, from which the bottom of 220 is
    // rebuilt.
    EXPECT_EQ(profile.profile().get_int("WindowInfo-Summary", "Height", 0), 200);
    EXPECT_EQ(show, 3);
    EXPECT_EQ(bar, 0);
    // The width would be 2147483647 + 2147483647 = 4294967294, which does not fit a 32-bit int, so
    // the rectangle is refused.
    EXPECT_FALSE(profile.SetWindowInfo({-2147483647, 0, 2147483647, 0}, 5, 5, 1));

    profile.favourites() = {635, 101};
    ASSERT_TRUE(profile.Favourites(true));
    // Each code takes two bytes, low byte first: 635 is 0x027B and 101 is 0x0065. The order of the
    // list is kept.
    EXPECT_EQ(profile.profile().get_binary("Favorites", "Codes"), (Bytes{0x7B, 0x02, 0x65, 0x00}));
    // Saving an empty list deletes the value, so the next read finds none and returns to the
    // default favourite, 581.
    profile.favourites().clear();
    ASSERT_TRUE(profile.Favourites(true));
    EXPECT_FALSE(profile.profile().get_binary("Favorites", "Codes"));
    ASSERT_TRUE(profile.Favourites(false));
    EXPECT_EQ(profile.favourites(), std::vector<std::uint16_t>{581});
}

TEST_F(AppProfileTest, DaysWithoutFuturesTrading) {
    const PAppProfile& profile = SharedProfile();
    EXPECT_EQ(profile.IsFuturesTradingDay(ledra::Date(2005, 3, 9)), 0);
    EXPECT_EQ(profile.IsFuturesTradingDay(ledra::Date(2005, 3, 8)), 1);
    EXPECT_EQ(profile.NoFuturesDays(), std::vector<ledra::Date>{ledra::Date(2005, 3, 9)});
    // The code tables hold the same day as a 16-bit position instead of a date.
    EXPECT_EQ(profile.code_tables()->no_trading_positions(),
              std::vector<std::uint16_t>{static_cast<std::uint16_t>(DayPos(47))});
}

TEST_F(AppProfileTest, HooksRunInTheirOrder) {
    std::vector<std::string> calls;
    PAppProfile::Hooks hooks;
    // What each hook can see fixes the loading order: the font comes before the favourites, and
    // the line styles after the favourites but before the days without futures trading.
    hooks.load_font = [&](PAppProfile& p) {
        calls.push_back("font");
        EXPECT_TRUE(p.favourites().empty());
    };
    hooks.load_line_styles = [&](PAppProfile& p) {
        calls.push_back("pens");
        EXPECT_EQ(p.favourites().size(), 1u);
        EXPECT_TRUE(p.NoFuturesDays().empty());
    };
    hooks.free_line_styles = [&](PAppProfile&) { calls.push_back("free pens"); };
    hooks.free_font = [&](PAppProfile&) { calls.push_back("free font"); };
    {
        // The inner scope destroys the profile before the calls are checked, so the two freeing
        // hooks, which run in reverse order of loading, are included.
        PAppProfile profile(hooks);
        EXPECT_EQ(CurrentAppProfile(), &profile);
        EXPECT_EQ(profile.NoFuturesDays().size(), 1u);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"font", "pens", "free pens", "free font"}));
    // The destructor must hand the current profile back to the shared one that SetUp made sure of.
    EXPECT_EQ(CurrentAppProfile(), &SharedProfile());
    EXPECT_EQ(::access(UserHive().c_str(), F_OK), -1) << "nothing was written";
}

} // namespace
