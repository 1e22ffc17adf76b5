// The deal dialog's rules over the headless control model and the described market: the start in
// each mode, the price proposal, the kind rules as the code changes, and the checks of OK.
#include "engine/deal_dialog.h"
#include "engine/dealing_data.h"
#include "engine/ledger_profile.h"

#include "common/instrument/control_model.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

namespace tallybook {
namespace {

using namespace deal_ids;
using common::instrument::ControlModel;

// A profile of each test's own, so that "LastSelection" starts empty.
platform::Profile FreshProfile() {
    // The key is built from the suite and test name, so two tests of different names do not share
    // remembered entries.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    platform::Profile profile(std::string("tallybook-") + info->test_suite_name() + "-" + info->name());
    // The deletion covers a second run of the same test: what OK stored under this key last time
    // would otherwise come back through DealDialogDefaults and change the starting values.
    platform::settings::delete_tree(platform::Hive::User, profile.key(""));
    return profile;
}

// Gathers a list control's entries in display order, so that one comparison checks content, order
// and length together.
std::vector<std::string> Items(const ControlModel& controls, int id) {
    std::vector<std::string> items;
    for (int i = 0; i < controls.item_count(id); ++i)
        items.push_back(controls.item_text(id, i));
    return items;
}

// Holds what a dialog works on. The dialog writes its result into values_, which the tests read
// after OnOK, and members are destroyed in reverse order of declaration, so dialog_ goes before
// the values, controls and profile it was given. Keep dialog_ declared after those three.
class DealDialogRules : public ::testing::Test {
protected:
    DealDialogRules() : profile_(FreshProfile()) {
        // The radio buttons are registered as groups, because the kind, the side and the fee kind
        // are each one choice out of several; the remaining controls are added singly.
        controls_.radio_group({Spot, Futures, Kind2, Kind3, Call, Put});
        controls_.radio_group({Sell, Buy});
        controls_.radio_group({RateRadio, FixedRadio});
        for (int id : {Code, NameList, Delivery, DeliveryLabel, Strike, StrikeLabel, Date, Price, Multiplier, Quantity,
                       Remark, Fee, FeeUnit})
            controls_.add(id);
    }

    // Opens the dialog over the values, as the table does.
    DealDialog& Open(const DealDialogValues& values) {
        // The argument is copied into the fixture because the dialog stores its result there; a
        // caller's own variable keeps the values from before the dialog.
        values_ = values;
        dialog_ = std::make_unique<DealDialog>(controls_, values_, profile_);
        // The handlers capture the fixture and look up dialog_ when they run, so after a second
        // Open they reach the new dialog and not the destroyed one. They are set before
        // OnInitDialog, so a notification raised during the start finds its handler.
        controls_.on_text = [this](int id) { dialog_->OnTextChanged(id); };
        controls_.on_selection = [this](int id) { dialog_->OnSelectionChanged(id); };
        controls_.on_click = [this](int id) { dialog_->OnClicked(id); };
        dialog_->OnInitDialog();
        return *dialog_;
    }

    // Starts from the profile's defaults and overrides a part of them. Side, fee, fee kind, price
    // and delivery stay as the profile gives them, so after a successful OK in the same test the
    // next entry carries the remembered fee and side.
    DealDialogValues NewEntry(const std::string& code, int kind, const std::string& date) {
        DealDialogValues values = DealDialogDefaults(profile_);
        values.title = kNewDealTitle;
        values.code = code;
        values.kind = kind;
        values.dateText = date;
        values.multiplier = 1;
        values.quantity = 100;
        return values;
    }

    // A deal the table holds, opened by buying two contracts of NK at 39000.
    CDealingData OpenFutures(const std::string& delivery) {
        // The deal is made by CreateFromDialog directly, without the dialog and its checks. This
        // lets a test hold the 26/03 contract with a deal date of 26/04/01, after that contract's
        // last trade.
        DealDialogValues entry = NewEntry("NK", FuturesKind, "26/04/01");
        entry.deliveryText = delivery;
        entry.side = BuySide;
        entry.price = 39000;
        entry.quantity = 2;
        CDealingData deal;
        deal.CreateFromDialog(entry);
        return deal;
    }

    // Yields an empty string when no box was shown, so it can also be streamed into a failure
    // message without a check first.
    std::string LastBox() const { return boxes_.boxes().empty() ? std::string() : boxes_.boxes().back().text; }

    platform::Profile profile_;
    ControlModel controls_;
    DealDialogValues values_;
    std::unique_ptr<DealDialog> dialog_;
    testing_support::MessageBoxRecorder boxes_;
};

TEST_F(DealDialogRules, ANewDealProposesTheOpenOfTheDayOrOfTheTradingDayBefore) {
    Open(NewEntry("1301", SpotKind, "26/04/27"));
    EXPECT_EQ(controls_.text(Price), "980");
    struct Case {
        const char* date;
        const char* price;
    };
    // The cases run in one open dialog, so each result replaces the one before: after 1000 for
    // 26/04/28, the day without a record must bring the price down to 0 and not leave 1000
    // standing. The proposal steps back over a weekend but does not search further for a trade,
    // unlike GetCurrentPrice.
    const Case cases[] = {{"26/04/26", "970"},       // Sunday: Friday's open
                          {"2026/04/28", "1000"},    {"26/04/29", "0"}, // no record
                          {"26/04/30", "0"},         // no trade
                          {"20/01/06", "0"}};        // before the calendar
    for (const Case& c : cases) {
        controls_.type(Date, c.date);
        // Typing goes through OnTextChanged alone; leaving the edit has to be reported by hand,
        // since the fixture connects no handler for lost focus.
        dialog_->OnDateLostFocus();
        EXPECT_EQ(controls_.text(Price), c.price) << c.date;
    }
    // The dialog itself has changed the price several times by now. Those changes must not count
    // as the user's edit, or the first proposal would stop the ones after it.
    EXPECT_FALSE(dialog_->priceEdited());
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(DealDialogRules, TypingThePriceEndsTheProposals) {
    Open(NewEntry("1301", SpotKind, "26/04/27"));
    controls_.type(Price, "1234");
    // Without the typed price this date would propose 1000, as the test above shows, so 1234
    // staying in place proves that the proposals have ended.
    controls_.type(Date, "26/04/28");
    dialog_->OnDateLostFocus();
    EXPECT_EQ(controls_.text(Price), "1234");
    EXPECT_TRUE(dialog_->priceEdited());
}

TEST_F(DealDialogRules, TheCloseModeOpensWithTheLatestCloseAndProposesAfterTheDateIsLeft) {
    struct Case {
        const char* delivery;
        const char* latest;
        const char* proposed; // the open of the newest day once the date edit is left
    };
    // Two different lookups meet here. The opening price is the latest close, searched backwards:
    // 39500 for the expired 26/03 contract. After the date is left, the price is the open of
    // 26/04/30 itself, which that contract no longer has, hence 0; the running 26/12 contract goes
    // from 40000 to 39900.
    const Case cases[] = {{"26/12", "40000", "39900"}, {"26/03", "39500", "0"}};
    for (const Case& c : cases) {
        CDealingData deal = OpenFutures(c.delivery);
        DealDialogValues values = DealDialogDefaults(profile_);
        // The deal was opened by buying, so the dialog must come up on the opposite side: Sell is
        // checked and Buy is locked. The date is not the deal's own but the newest trading day
        // from the defaults.
        deal.FillDialog(CloseDealMode, deal.OpeningSide(), values);
        Open(values);
        EXPECT_EQ(controls_.text(Price), c.latest) << c.delivery;
        EXPECT_EQ(controls_.text(Quantity), "2");
        EXPECT_EQ(controls_.text(Date), "26/04/30");
        EXPECT_TRUE(controls_.checked(Sell));
        EXPECT_FALSE(controls_.enabled(Buy));
        EXPECT_TRUE(controls_.enabled(Sell));
        // Closing concerns the contract already held, so the controls that identify the instrument
        // are locked.
        for (int id : {Code, NameList, Spot, Futures, Call, Put, Delivery, Strike})
            EXPECT_FALSE(controls_.enabled(id)) << id;
        dialog_->OnDateLostFocus();
        EXPECT_EQ(controls_.text(Price), c.proposed) << c.delivery;
    }
}

TEST_F(DealDialogRules, ACorrectionNeverProposes) {
    CDealingData deal = OpenFutures("26/12");
    DealDialogValues values = DealDialogDefaults(profile_);
    deal.FillDialog(ModifyDealMode, BuySide, values);
    Open(values);
    EXPECT_EQ(controls_.text(Price), "39000");
    // On this day NK 26/12 opens at 39900 and closes at 40000, so either kind of lookup would
    // visibly replace the recorded 39000.
    controls_.type(Date, "26/04/30");
    dialog_->OnDateLostFocus();
    EXPECT_EQ(controls_.text(Price), "39000");
    EXPECT_TRUE(controls_.checked(Buy));
    // A correction is tied to the side handed to FillDialog, so the other side cannot be chosen.
    EXPECT_FALSE(controls_.enabled(Sell));
}

TEST_F(DealDialogRules, TheCodeSetsTheKindsAndTheLists) {
    Open(NewEntry("", SpotKind, "26/04/30"));
    controls_.type(Code, "NK");
    // NK has no spot listing: the check moves to futures.
    EXPECT_TRUE(controls_.checked(Futures));
    EXPECT_FALSE(controls_.enabled(Spot));
    EXPECT_TRUE(controls_.enabled(Delivery));
    // Futures are listed by month, options by their full date (26/12/11 below). Changing the kind
    // has to refill this list, as entries of one form do not serve the other kind.
    EXPECT_EQ(Items(controls_, Delivery), (std::vector<std::string>{"26/03", "26/12"}));
    EXPECT_EQ(controls_.text(NameList), "乙指数先物");
    controls_.click(Call);
    EXPECT_EQ(Items(controls_, Delivery), (std::vector<std::string>{"26/12/11"}));
    EXPECT_EQ(Items(controls_, Strike), (std::vector<std::string>{"20000"}));
    // The option is identified by delivery and strike together, so both are chosen before the
    // price is read.
    controls_.choose(Delivery, 0);
    controls_.choose(Strike, 0);
    EXPECT_EQ(controls_.text(Delivery), "26/12/11");
    EXPECT_EQ(controls_.text(Price), "505"); // the call's open on the newest day
    // The rule also works in the other direction: 1301 has no futures, so the check moves from
    // Call back to Spot and the delivery is locked.
    controls_.type(Code, "1301");
    EXPECT_TRUE(controls_.checked(Spot));
    EXPECT_FALSE(controls_.enabled(Futures));
    EXPECT_FALSE(controls_.enabled(Delivery));
}

TEST_F(DealDialogRules, ChoosingSpotEmptiesTheDeliveryAtTheNextExchange) {
    DealDialogValues values = NewEntry("NK", FuturesKind, "26/04/30");
    values.deliveryText = "26/12";
    Open(values);
    EXPECT_EQ(controls_.text(Delivery), "26/12");
    controls_.type(Price, "40000"); // no proposal, hence no exchange, before OK
    controls_.click(Spot);
    EXPECT_EQ(controls_.text(Delivery), "26/12");
    // NK has no spot listing, so the code changes to an instrument that has one before OK can
    // succeed.
    controls_.type(Code, "1301");
    ASSERT_TRUE(dialog_->OnOK()) << LastBox();
    // The 26/12 still in the edit must not reach the result, as a spot deal has no delivery.
    EXPECT_EQ(values_.deliveryText, "");
    EXPECT_EQ(values_.kind, SpotKind);
}

TEST_F(DealDialogRules, OkRefusesAnEntryAtItsField) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> typed;
        int kind; // the kind radio clicked last
        int message; // 0: the framework's own message
        int focus;
    };
    // Each row spoils an entry that is otherwise acceptable, so the message and the focus point to
    // the spoiled field. In the last row 1e38 itself fits a float, but times the quantity of 100
    // it is 1e40, beyond a float's limit of about 3.4e38.
    const Case cases[] = {
        {"futures without delivery", {{Code, "NK"}, {Delivery, ""}}, Futures, 8, Delivery},
        {"an unknown instrument", {{Code, "9999"}}, Spot, 9, Code},
        {"an empty date", {{Date, ""}}, Spot, 2, Date},
        {"a date that is none", {{Date, "24/13/01"}}, Spot, 1, Date},
        {"a date from 2050 on", {{Date, "2050/01/04"}}, Spot, 1, Date},
        {"a date before 1950", {{Date, "1949/12/28"}}, Spot, 1, Date},
        {"a price below 1", {{Price, "0.5"}}, Spot, 3, Price},
        {"a price that is no number", {{Price, "abc"}}, Spot, 0, Price},
        {"a multiplier of 0", {{Multiplier, "0"}}, Spot, 5, Multiplier},
        {"a multiplier beyond six digits", {{Multiplier, "1000000"}}, Spot, 5, Multiplier},
        {"a negative multiplier", {{Multiplier, "-2"}}, Spot, 5, Multiplier},
        {"a rate above 100", {{Fee, "100.5"}}, Spot, 7, Fee},
        {"a fee beyond 10^9", {{Fee, "2000000000"}}, Spot, 0, Fee},
        {"a fixed fee of 10^8", {{Fee, "100000000"}, {FixedRadio, ""}}, Spot, 6, Fee},
        {"a quantity below 0.001", {{Quantity, "0.0005"}}, Spot, 4, Quantity},
        {"a quantity wider than its columns", {{Quantity, "1.2345678e20"}}, Spot, 4, Quantity},
        {"a price whose amount the ledger cannot hold", {{Price, "1e38"}}, Spot, 3, Price},
    };
    for (const Case& c : cases) {
        // A refused entry is not remembered, so each case starts with the fresh profile's fee
        // kind, the rate; that is why 100.5 is refused as a percentage.
        DealDialogValues values = NewEntry("1301", SpotKind, "26/04/28");
        Open(values);
        for (const auto& [id, text] : c.typed) {
            // A pair with FixedRadio stands for a click; its text is unused.
            if (id == FixedRadio)
                controls_.click(FixedRadio);
            else
                controls_.type(id, text);
        }
        // The click follows the typing because a new code may move the kind's check itself.
        if (c.kind != Spot) controls_.click(c.kind);
        // Choosing a kind can refill the delivery list, so the delivery is typed again afterwards
        // to make sure that the case's text is what OK sees.
        for (const auto& [id, text] : c.typed)
            if (id == Delivery) controls_.type(Delivery, text);
        // Boxes and focus are reset just before OK, so what is checked below comes from OK and not
        // from the typing.
        boxes_.clear();
        controls_.focus(0);
        EXPECT_FALSE(dialog_->OnOK()) << c.what;
        ASSERT_EQ(boxes_.boxes().size(), 1u) << c.what;
        // The ledger's own messages carry their number in brackets at the end of a line, for
        // instance "(8)"; the framework's do not, so that row type is recognised by the missing
        // bracket.
        if (c.message)
            EXPECT_NE(LastBox().find("(" + std::to_string(c.message) + ")\n"), std::string::npos) << c.what << LastBox();
        else
            EXPECT_EQ(LastBox().find(")\n"), std::string::npos) << c.what << LastBox();
        EXPECT_EQ(controls_.focused(), c.focus) << c.what;
    }
    // Nothing was remembered.
    EXPECT_EQ(profile_.get_string(kLastSelection, "PCode", "<none>"), "<none>");
}

TEST_F(DealDialogRules, OkTakesTheEdgesOfEachRangeAndRemembersTheEntry) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> typed;
    };
    // The eight-digit date must stay the last row: the expectations after the loop read the state
    // that this row leaves behind.
    const Case cases[] = {
        {"a quantity of 0.5", {{Quantity, "0.5"}}},
        {"a rate of 100", {{Fee, "100"}}},
        {"a fixed fee of 0", {{Fee, "0"}, {FixedRadio, ""}}},
        {"the largest multiplier", {{Multiplier, "999999"}}},
        {"an eight-digit date", {{Date, "20240315"}}},
    };
    for (const Case& c : cases) {
        // Each accepted entry is remembered and feeds the next one's defaults. The row with the
        // largest multiplier therefore runs with the fixed fee of 0 from the row before it.
        Open(NewEntry("1301", SpotKind, "26/04/28"));
        for (const auto& [id, text] : c.typed) {
            if (id == FixedRadio)
                controls_.click(FixedRadio);
            else
                controls_.type(id, text);
        }
        boxes_.clear();
        EXPECT_TRUE(dialog_->OnOK()) << c.what << LastBox();
        EXPECT_TRUE(boxes_.boxes().empty()) << c.what;
    }
    // OK rewrites the typed 20240315 in the ledger's two-digit form, and the control, the values
    // and the profile must agree on it.
    EXPECT_EQ(controls_.text(Date), "24/03/15");
    EXPECT_EQ(values_.dateText, "24/03/15");
    EXPECT_EQ(profile_.get_string(kLastSelection, "PDate"), "24/03/15");
    EXPECT_EQ(profile_.get_string(kLastSelection, "PCode"), "1301");

    DealDialogValues values = NewEntry("NK", FuturesKind, "26/04/28");
    values.deliveryText = "26/12";
    values.side = BuySide;
    values.multiplier = 1000;
    values.feeKind = FeeFixed;
    // Seven digits show that the fee is stored in full: formatted with six significant digits it
    // would come back as 1.23457e+06.
    values.fee = 1234567;
    Open(values);
    ASSERT_TRUE(dialog_->OnOK()) << LastBox();
    EXPECT_EQ(values_.price, 39800); // the proposal: that day's open
    EXPECT_EQ(profile_.get_string(kLastSelection, "PCode"), "NK");
    // The fallback of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(profile_.get_int(kLastSelection, "PStockType", -1), FuturesKind);
    EXPECT_EQ(profile_.get_string(kLastSelection, "PMonth"), "26/12");
    EXPECT_EQ(profile_.get_int(kLastSelection, "PSellBuy", -1), BuySide);
    EXPECT_EQ(profile_.get_int(kLastSelection, "PUnit", -1), 1000);
    EXPECT_EQ(profile_.get_int(kLastSelection, "PChargeType", -1), FeeFixed);
    EXPECT_EQ(profile_.get_string(kLastSelection, "PCharge"), "1234567");
    // The next dialog starts from them.
    DealDialogValues next = DealDialogDefaults(profile_);
    EXPECT_EQ(next.code, "NK");
    EXPECT_EQ(next.deliveryText, "26/12");
    EXPECT_EQ(next.kind, FuturesKind);
    EXPECT_EQ(next.side, BuySide);
    EXPECT_EQ(next.multiplier, 1000u);
    EXPECT_EQ(next.feeKind, FeeFixed);
    EXPECT_EQ(next.fee, 1234567);
    // The date is not carried over: the last entry was dated 26/04/28, yet the next dialog starts
    // on the newest trading day.
    EXPECT_EQ(next.dateText, "26/04/30");
}

TEST_F(DealDialogRules, TheFeeUnitFollowsTheFeeKind) {
    // The profile is fresh, so the dialog starts with the rate; the unit must be right at the
    // start and not just after a click.
    Open(NewEntry("1301", SpotKind, "26/04/28"));
    EXPECT_EQ(controls_.text(FeeUnit), "%");
    controls_.click(FixedRadio);
    EXPECT_EQ(controls_.text(FeeUnit), "円");
    controls_.click(RateRadio);
    EXPECT_EQ(controls_.text(FeeUnit), "%");
}

} // namespace
} // namespace tallybook
