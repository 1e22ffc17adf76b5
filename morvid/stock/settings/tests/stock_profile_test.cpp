/*
 * Checks StockProfile against real stored values and defaults files in a folder that the fixture
 * selects through CORVANE_SETTINGS_DIR. Values are planted with direct store calls or the Defaults
 * helper, read through the profile, and in the writing tests checked again in the store itself.
 * Since a profile reads its favourites when it is built, the folder and any planted favourites
 * have to be in place before the object is made.
 */
#include "stock/settings/stock_profile.h"

#include "core/data/profile_values.h"

#include <platform/private_profile.h>
#include <platform/settings_store.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace morvid;
using namespace morvid::stock;

// Each test starts from an empty settings folder of its own.
class StockProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("CORVANE_SETTINGS_DIR");
        // Copied into a string because the later setenv may invalidate the pointer that getenv
        // returned.
        old_ = old ? old : "";
        // The running test's name is part of the path, so tests do not see each other's values.
        dir_ = std::string(std::getenv("TMPDIR")) + "/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/settings";
        setenv("CORVANE_SETTINGS_DIR", dir_.c_str(), 1);
    }
    void TearDown() override { setenv("CORVANE_SETTINGS_DIR", old_.c_str(), 1); }

    // A failed ASSERT_TRUE leaves just this helper; the calling test goes on and then fails on its
    // own reads.
    static void Defaults(const std::string& file, const std::string& code, const std::string& entry) {
        ASSERT_TRUE(platform::private_profile::write(MakeStartupPath(file), "Kizami", code, entry));
    }
    static std::string FavouritesKey() { return "Software\\Corvane\\morvid\\Favorites"; }

    std::string dir_;
    std::string old_;
};

TEST_F(StockProfileTest, StepRecordsReadByCodeText) {
    StockProfile profile;
    // Two steps are no stored form of this edition: the defaults file serves.
    ASSERT_TRUE(profile.profile().write_binary("Kizami", "7203", Bytes(18, 1)));
    // The four fields are mode, kind, value and step: here mode 0, kind 2, value 120 and the
    // single step 5.
    Defaults("mordef7.ini", "7203", "0,2,120,5");
    PKizami record;
    EXPECT_TRUE(profile.ReadKizami("7203", record));
    EXPECT_EQ(record.kind, 2);
    EXPECT_EQ(record.value, 120);
    EXPECT_EQ(record.steps, std::vector<std::int32_t>{5});

    // Nine fields: a step of 0 keeps its band default.
    Defaults("mordef7.ini", "7201", "0,0,2,0,20,0,0,0,0");
    EXPECT_TRUE(profile.ReadKizami("7201", record));
    EXPECT_EQ(record.kind, 0);
    // The last seven fields are the steps 2,0,20,0,0,0,0; the second and the last four take 5, 50,
    // 100, 1000 and 10000 from the bands.
    EXPECT_EQ(record.steps, (std::vector<std::int32_t>{2, 5, 20, 50, 100, 1000, 10000}));

    // Nothing anywhere: the seven band steps, reported as not found.
    EXPECT_FALSE(profile.ReadKizami("7202", record));
    EXPECT_EQ(record.kind, KIZAMI_STANDARD);
    // The record still held 2, 5, 20 and so on from the read before, so this also shows that a
    // failed read replaces old steps.
    EXPECT_EQ(record.steps, (std::vector<std::int32_t>{1, 5, 10, 50, 100, 1000, 10000}));
    EXPECT_EQ(profile.GetKizami("7202").steps, record.steps);
}

TEST_F(StockProfileTest, DefaultsFileOfACode) {
    struct Case {
        std::string code;
        std::optional<std::string> file;
    };
    // The first byte alone decides. "^" (0x5E) lies inside the accepted range 0x21 to 0x7E, a
    // blank (0x20) falls just below it and 0x82 above it.
    const std::vector<Case> cases = {
        {"_X1", "mordef_.ini"}, {"A123", "mordefA.ini"}, {"^N225", "mordef^.ini"}, {"7203", "mordef7.ini"},
        {"/etc", std::nullopt}, {"\\x", std::nullopt},   {"\x82\xa0", std::nullopt}, {" 1", std::nullopt},
        {"\x01", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultsFileName(c.code), c.file) << c.code;

    StockProfile profile;
    // The two codes begin with different characters, so their entries stand in two separate files.
    Defaults("mordef_.ini", "_X1", "0,1,1,3");
    Defaults("mordefA.ini", "A123", "1,2,50,1");
    PKizami record;
    EXPECT_TRUE(profile.ReadKizami("_X1", record));
    EXPECT_EQ(record.steps, std::vector<std::int32_t>{3});
    EXPECT_TRUE(profile.ReadKizami("A123", record));
    EXPECT_EQ(record.mode, 1);
    EXPECT_EQ(record.value, 50);
    // A code that names no file reads none, even where a file of its bytes could be made.
    EXPECT_FALSE(profile.ReadKizami("/X1", record));
    EXPECT_FALSE(profile.ReadKizami("\x82\xa0", record));
}

TEST_F(StockProfileTest, StoredRecordsAndTheirEdit) {
    StockProfile profile;
    PKizami one;
    one.kind = KIZAMI_FIXED;
    one.steps = {25};
    profile.SetKizami("A123", one);
    // Read straight from the store, past the profile's own lookup: one step takes the 10-byte
    // form.
    EXPECT_EQ(profile.profile().get_binary("Kizami", "A123")->size(), 10u);
    EXPECT_EQ(profile.GetKizami("A123").steps, std::vector<std::int32_t>{25});

    // An edit is seen before it is stored, and dropped without a trace.
    PKizami variable;
    variable.kind = KIZAMI_VARIABLE;
    variable.value = 300;
    profile.KeepKizami("A123", variable);
    EXPECT_EQ(profile.GetKizami("A123").value, 300);
    profile.DropEditedKizami();
    // KeepKizami wrote nothing, so once the edit is dropped the fixed record stored above shows
    // again.
    EXPECT_EQ(profile.GetKizami("A123").kind, KIZAMI_FIXED);
    profile.KeepKizami("7203", variable);
    EXPECT_TRUE(profile.SaveEditedKizami());
    PKizami read;
    // ReadKizami does not look at the kept edits, so finding the record proves that
    // SaveEditedKizami wrote it.
    EXPECT_TRUE(profile.ReadKizami("7203", read));
    EXPECT_EQ(read.value, 300);

    profile.ResetAllKizami();
    // This test plants no defaults files, so with the stored records gone both codes report false.
    EXPECT_FALSE(profile.ReadKizami("7203", read));
    EXPECT_FALSE(profile.ReadKizami("A123", read));
}

TEST_F(StockProfileTest, FavouritesByTheStoredType) {
    using Value = platform::SettingsValue;
    struct Case {
        std::optional<Value> stored;
        std::vector<std::string> read;
    };
    // The trailing comma gives a third, empty code. The bytes 0x23, 0x1C are the low and high half
    // of 0x1C23, which is 7203. The same number stored as a Number is not taken as a code and
    // gives the default.
    const std::vector<Case> cases = {
        {Value{platform::ValueType::String, "7203,1001,", 0, {}}, {"7203", "1001", ""}},
        {Value{platform::ValueType::String, "A123", 0, {}}, {"A123"}},
        {Value{platform::ValueType::Binary, {}, 0, {0x23, 0x1C}}, {"7203"}},
        {Value{platform::ValueType::Number, {}, 7203, {}}, {"1001"}},
        {std::nullopt, {"1001"}},
    };
    for (const Case& c : cases) {
        // Removes what the previous case stored; without it the last case would find an old value
        // instead of none.
        platform::settings::delete_value(platform::Hive::User, FavouritesKey(), "Codes");
        if (c.stored) {
            ASSERT_TRUE(platform::settings::set(platform::Hive::User, FavouritesKey(), "Codes", *c.stored));
        }
        // Built after the value is planted, because the constructor does the reading.
        StockProfile profile;
        EXPECT_EQ(profile.Favourites(), c.read);
    }

    StockProfile profile;
    ASSERT_TRUE(profile.WriteFavourites({"K12", "7203"}));
    EXPECT_EQ(platform::settings::get_string(platform::Hive::User, FavouritesKey(), "Codes"), "K12,7203");
    ASSERT_TRUE(profile.WriteFavourites({}));
    // The store is checked as well as the list in memory: an empty list is written out as the
    // default code, not as empty text.
    EXPECT_EQ(platform::settings::get_string(platform::Hive::User, FavouritesKey(), "Codes"), "1001");
    EXPECT_EQ(profile.Favourites(), std::vector<std::string>{"1001"});
}

} // namespace
