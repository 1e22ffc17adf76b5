// The filter dialog's rules over the headless control model: its start from the profile and the
// checks of OK.
#include "engine/filter_dialog.h"
#include "engine/ledger_profile.h"

#include "common/instrument/control_model.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

namespace tallybook {
namespace {

using namespace filter_ids;
using common::instrument::ControlModel;

// These tests share the ledger's own profile, unlike the deal dialog's tests. The constructor
// therefore writes the five filter values before each test, so that what one test stores does not
// reach the next.
class FilterDialogRules : public ::testing::Test {
protected:
    FilterDialogRules() {
        const platform::Profile profile = LedgerProfile();
        profile.write_string(kLastSelection, "PFromDate", "25/01/01");
        profile.write_string(kLastSelection, "PToDate", "");
        profile.write_string(kLastSelection, "PRemark", "甲");
        profile.write_int(kLastSelection, "POnlyCheck", 1);
        profile.write_int(kLastSelection, "PFilterOn", 0);
    }
    ControlModel controls_;
    testing_support::MessageBoxRecorder boxes_;
};

TEST_F(FilterDialogRules, StartsFromTheLastFilter) {
    FilterDialog dialog(controls_, LedgerProfile());
    dialog.OnInitDialog();
    EXPECT_EQ(controls_.text(From), "25/01/01");
    EXPECT_EQ(controls_.text(To), "");
    EXPECT_EQ(controls_.text(Remark), "甲");
    EXPECT_TRUE(controls_.checked(OnlyOpen));
}

TEST_F(FilterDialogRules, OkRefusesDatesThatAreNoneOrReversed) {
    struct Case {
        const char* from;
        const char* to;
        int message;
        int focus;
    };
    // An empty date is accepted, as the rows that fail at To with an empty From show. A bad date
    // is reported at its own field, a reversed range at From.
    const Case cases[] = {
        {"25/13/01", "", 1, From},   {"", "2/3", 1, To},          {"2050/01/01", "", 1, From},
        {"", "1949/01/01", 1, To},   {"26/04/01", "26/03/31", 10, From},
    };
    for (const Case& c : cases) {
        // A new dialog reads the profile again, so each case starts from the stored filter and not
        // from the previous case's texts.
        FilterDialog dialog(controls_, LedgerProfile());
        dialog.OnInitDialog();
        controls_.type(From, c.from);
        controls_.type(To, c.to);
        controls_.focus(0);
        boxes_.clear();
        EXPECT_FALSE(dialog.OnOK()) << c.from << " " << c.to;
        ASSERT_EQ(boxes_.boxes().size(), 1u);
        EXPECT_EQ(boxes_.boxes()[0].text.find('(' + std::to_string(c.message) + ")\n") != std::string::npos, true)
            << boxes_.boxes()[0].text;
        EXPECT_EQ(controls_.focused(), c.focus);
    }
    // Nothing written.
    EXPECT_EQ(LedgerProfile().get_string(kLastSelection, "PFromDate"), "25/01/01");
}

TEST_F(FilterDialogRules, OkWritesEverythingButTheSwitch) {
    FilterDialog dialog(controls_, LedgerProfile());
    dialog.OnInitDialog();
    // Both texts name the same day, so a range of one day is accepted and the comparison works on
    // dates, whatever the number of year digits. The profile keeps the text as typed, without
    // rewriting it.
    controls_.type(From, "2026/03/01");
    controls_.type(To, "26/03/01");
    controls_.type(Remark, "乙");
    // The stored filter has this box checked, so the click clears it.
    controls_.click(OnlyOpen);
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_TRUE(boxes_.boxes().empty());
    const platform::Profile profile = LedgerProfile();
    EXPECT_EQ(profile.get_string(kLastSelection, "PFromDate"), "2026/03/01");
    EXPECT_EQ(profile.get_string(kLastSelection, "PToDate"), "26/03/01");
    EXPECT_EQ(profile.get_string(kLastSelection, "PRemark"), "乙");
    EXPECT_EQ(profile.get_int(kLastSelection, "POnlyCheck", -1), 0);
    // OK does not switch the filter on: the 0 from the constructor must still be there.
    EXPECT_EQ(profile.get_int(kLastSelection, "PFilterOn", -1), 0);
    EXPECT_EQ(dialog.values().fromDate, "2026/03/01");
    EXPECT_EQ(dialog.values().onlyOpen, 0);
}

} // namespace
} // namespace tallybook
