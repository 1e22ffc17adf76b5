// The favourites dialogs' rules on the control model, the command that keeps their list, and
// the display font taken from a chosen one.
#include "dialog_fixture.h"

#include "rules/display_font_command.h"
#include "rules/favourite_dialogs.h"

#include "core/ui/views/display_font.h"

#include <common/instrument/control_model.h>

namespace {

using namespace morvid::favourite_ids;
using common::instrument::ControlModel;

class FavouritesTest : public dialogs_test::DialogTest {
protected:
    // The dialog over 581, 101 (the others 103 and 635).
    struct Run {
        // The dialog is given references to the model and the list, so both are declared before
        // it. The callbacks hold this object's address, so a Run is used where it is built.
        ControlModel model;
        std::vector<std::uint16_t> favourites{581, 101};
        morvid::CFavoriteDialog dialog;
        explicit Run(const morvid::DialogServices& services) : dialog(services, model, favourites) {
            model.on_click = [this](int id) { dialog.OnClicked(id); };
            model.on_double_click = [this](int id) { dialog.OnDoubleClick(id); };
            model.on_selection = [this](int id) { dialog.OnSelectionChange(id); };
            dialog.OnInitDialog();
        }
        std::vector<std::string> Items(int id) {
            std::vector<std::string> texts;
            for (int i = 0; i < model.item_count(id); ++i)
                texts.push_back(model.item_text(id, i));
            return texts;
        }
        // Which of top, up, down and sort are enabled.
        std::vector<bool> Buttons() {
            return {model.enabled(Top), model.enabled(Up), model.enabled(Down), model.enabled(Sort)};
        }
    };
};

TEST_F(FavouritesTest, CodesMoveBetweenTheListsAndTheFirstIsMarked) {
    Run run(services_);
    // The star follows the first place in the list, not a certain code.
    EXPECT_EQ(run.Items(Favourites), (std::vector<std::string>{"581  581 futures *", "101  甲先物"}));
    EXPECT_EQ(run.Items(Others), (std::vector<std::string>{"103  丙先物", "635  635 futures"}));
    EXPECT_EQ(run.model.text(Count), "2");
    // The first favourite is selected at the start, so it cannot go to the top or up.
    EXPECT_EQ(run.Buttons(), (std::vector<bool>{false, false, true, true}));

    // Add takes the selected other code, 103, and puts it behind the selected favourite: 581 is at
    // 0, so 103 lands at 1, is selected and pushes 101 to 2. Choosing 2, the last place, then
    // turns Down off instead of Top and Up.
    run.model.click(Add);
    EXPECT_EQ(run.Items(Favourites), (std::vector<std::string>{"581  581 futures *", "103  丙先物", "101  甲先物"}));
    EXPECT_EQ(run.model.selection(Favourites), 1);
    EXPECT_EQ(run.model.text(Count), "3");
    run.model.choose(Favourites, 2);
    EXPECT_EQ(run.Buttons(), (std::vector<bool>{true, true, false, true}));

    run.model.click(Sort);
    EXPECT_EQ(run.Items(Favourites), (std::vector<std::string>{"101  甲先物 *", "103  丙先物", "581  581 futures"}));
    // Moving another code to the top moves the mark.
    run.model.choose(Favourites, 2);
    run.model.click(Top);
    EXPECT_EQ(run.Items(Favourites), (std::vector<std::string>{"581  581 futures *", "101  甲先物", "103  丙先物"}));
}

TEST_F(FavouritesTest, ARemovedCodeGoesBackToItsPlaceAndAnEmptiedListKeepsTheDefault) {
    bool ok = true;
    const bool kept = morvid::EditFavourites(*profile_, [&](std::vector<std::uint16_t>& favourites) {
        Run run(services_);
        run.model.choose(Favourites, 1);
        // A double click on a favourite removes it. 101 returns to its place by number, before
        // 103, and is selected there.
        run.model.double_click(Favourites, 1);
        EXPECT_EQ(run.Items(Others), (std::vector<std::string>{"101  甲先物", "103  丙先物", "635  635 futures"}));
        EXPECT_EQ(run.model.selection(Others), 0);
        run.model.click(Remove);
        EXPECT_EQ(run.model.item_count(Favourites), 0);
        EXPECT_EQ(run.Buttons(), (std::vector<bool>{false, false, false, false}));
        EXPECT_FALSE(run.model.enabled(Remove));
        run.dialog.OnOK();
        // Run edits a list of its own, so the result is handed over after OnOK has stored it. It
        // is empty here, and EditFavourites turns it into a list holding 581 alone.
        favourites = run.favourites;
        return ok;
    });
    EXPECT_TRUE(kept);
    EXPECT_EQ(profile_->favourites(), std::vector<std::uint16_t>{581});
    EXPECT_EQ(
        platform::settings::get_binary(platform::Hive::User, "Software\\Corvane\\MorvidFutures\\Favorites", "Codes"),
        (std::vector<std::uint8_t>{0x45, 0x02}));
}

TEST_F(FavouritesTest, TheChoiceAnswersTheSelectedFavouriteOnly) {
    // Set before OnInitDialog, which fills the choice from the profile. The first favourite starts
    // out selected, so OnOK answers 101 without a click, and 0 once nothing is selected.
    profile_->favourites() = {101, 581};
    ControlModel model;
    morvid::CFavoriteExecDialog dialog(services_, model);
    dialog.OnInitDialog();
    EXPECT_EQ(model.item_text(Choice, 0), "101  甲先物 *");
    EXPECT_EQ(dialog.OnOK(), 101);
    model.select(Choice, -1);
    EXPECT_EQ(dialog.OnOK(), 0);
}

TEST_F(FavouritesTest, TheDisplayFontComesFromTheProfileAndTakesAChosenSize) {
    const morvid::DisplayFont& stored = morvid::GetDisplayFont(*profile_);
    EXPECT_EQ(stored.point_size, 90);
    EXPECT_EQ(stored.char_set, 1);
    // The size is in tenths of a point, so 90 is 9 points and 120 is 12.
    auto chosen = platform::ui::FontDescription::load(profile_->profile());
    chosen.point_size = 120;
    morvid::ApplyDisplayFont(*profile_, chosen);
    EXPECT_EQ(profile_->profile().get_int("Font", "PointSize", 0), 120);
    // At 96 dots per inch 12 points are 12 * 96 / 72 = 16 pixels; the minus sign asks for the
    // character height rather than the cell height. The font is fetched again to see the applied
    // size.
    EXPECT_EQ(morvid::GetDisplayFont(*profile_).height, -16);
}

} // namespace
