// The data manager's windows of the editors and plug-ins under a display (Xvfb in the test
// command): the price dialog's enabling, focus and entry, and the plug-in menu items. Every wx
// assertion fails the test.
#include "editors/plugin_menus.h"
#include "editors/price_documents.h"
#include "editors/price_edit_dialog.h"
#include "engine/command_ids.h"

#include <ledra/stock_modify.h>

#include <platform/settings_store.h>
#include <platform/ui/command_ids.h>

#include <platform/ui/wx_text.h>

#include <testing/message_box_recorder.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/docmdi.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <sstream>

namespace {

using datamanager::PriceEditDialog;
using datamanager::PriceEditFields;

// Nothing reads the pointer; it exists so that its initialiser runs before main and registers the
// environment with the test program.
[[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("cordtmgr_editors_window_test");

// SetValue changes the box without sending an event, so the click is built by hand. The event
// carries the box and its new state, as a real one would, and is handled before this returns, so
// callers can check the controls at once.
void click_check(wxWindow* dialog, int id, bool value) {
    auto* box = static_cast<wxCheckBox*>(dialog->FindWindow(id));
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(value);
    box->GetEventHandler()->ProcessEvent(event);
}

// A consistent traded day to start from: the open of 2540 and close of 2560 lie between the low of
// 2520 and the high of 2580. Tests vary the flags and the focus column on top of it.
PriceEditFields traded_day(int focus) {
    PriceEditFields f;
    f.instrument = "トヨタ自動車";
    f.date = "25/03/05";
    f.open = 2540, f.high = 2580, f.low = 2520, f.close = 2560, f.volume = 40000;
    f.focus_column = focus;
    return f;
}

class PriceEditWindow : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so no window is created
    // without a display.
    void SetUp() override {
        if (!testing_support::wx_in_process_running())
            GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
    }
};

// Checks the enabling twice: first as the constructor sets it from the fields, then as it changes
// when the boxes are clicked.
TEST_F(PriceEditWindow, ChecksTurnControlsOffAndFocusFollowsTheColumn) {
    const int price_ids[] = {PriceEditDialog::IdOpen, PriceEditDialog::IdHigh, PriceEditDialog::IdLow,
                             PriceEditDialog::IdClose, PriceEditDialog::IdVolume};
    struct Case {
        bool closed, no_trade;
        int focus_column;
        bool prices_on, exr_on, no_trade_on;
        int focus_id;
    };
    // Column 3 asks for the close and column 5 for the ex-rights value. When the wanted control is
    // off, focus goes to the checkbox that turned it off: with no_trade set, column 3 lands on
    // IdNoTrade instead of IdClose. A closed market also turns off the ex-rights and no-trade
    // controls.
    const Case cases[] = {
        {false, false, 3, true, true, true, PriceEditDialog::IdClose},
        {false, false, 5, true, true, true, PriceEditDialog::IdExRights},
        {false, true, 3, false, true, true, PriceEditDialog::IdNoTrade},
        {true, false, 3, false, false, false, PriceEditDialog::IdMarketClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.closed << c.no_trade << c.focus_column);
        PriceEditFields fields = traded_day(c.focus_column);
        fields.market_closed = c.closed;
        fields.no_trade = c.no_trade;
        // The dialog is not shown here, so the test asks for the intended focus through
        // initial_focus() rather than from the window system.
        PriceEditDialog dialog(nullptr, fields);
        for (int id : price_ids)
            EXPECT_EQ(dialog.FindWindow(id)->IsEnabled(), c.prices_on) << id;
        EXPECT_EQ(dialog.FindWindow(PriceEditDialog::IdExRights)->IsEnabled(), c.exr_on);
        EXPECT_EQ(dialog.FindWindow(PriceEditDialog::IdNoTrade)->IsEnabled(), c.no_trade_on);
        EXPECT_EQ(dialog.initial_focus()->GetId(), c.focus_id);
    }

    // Checking and unchecking by hand.
    PriceEditDialog dialog(nullptr, traded_day(0));
    click_check(&dialog, PriceEditDialog::IdNoTrade, true);
    EXPECT_FALSE(dialog.FindWindow(PriceEditDialog::IdOpen)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(PriceEditDialog::IdExRights)->IsEnabled());
    // The closed market is laid over a no-trade box that is still checked, which sets up the next
    // step.
    click_check(&dialog, PriceEditDialog::IdMarketClosed, true);
    EXPECT_FALSE(dialog.FindWindow(PriceEditDialog::IdNoTrade)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(PriceEditDialog::IdExRights)->IsEnabled());
    // Lifting the closed market must bring back the no-trade state and not simply enable
    // everything: the no-trade box is usable again, but the prices stay off until it is unchecked
    // too.
    click_check(&dialog, PriceEditDialog::IdMarketClosed, false);
    EXPECT_TRUE(dialog.FindWindow(PriceEditDialog::IdNoTrade)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(PriceEditDialog::IdOpen)->IsEnabled());
    click_check(&dialog, PriceEditDialog::IdNoTrade, false);
    EXPECT_TRUE(dialog.FindWindow(PriceEditDialog::IdOpen)->IsEnabled());
}

TEST_F(PriceEditWindow, ShownModalWithFocusAndOkReturnsTheEntry) {
    testing_support::MessageBoxRecorder boxes;
    PriceEditFields fields = traded_day(3);
    datamanager::WxPriceEditPrompt prompt(nullptr);
    // Written by the callback below, which runs inside the modal loop of edit(), so it has its
    // value by the time edit() returns.
    int focused = 0;
    // Acts once the modal loop runs: a refused ex-rights value first, then a new close.
    wxTheApp->CallAfter([&] {
        // The prompt creates the dialog itself and gives no handle to it, so the callback looks
        // for it among the top-level windows. The top window is just the starting value.
        wxWindow* dialog = wxTheApp->GetTopWindow();
        for (wxWindow* w : wxTopLevelWindows)
            if (dynamic_cast<PriceEditDialog*>(w)) dialog = w;
        // Lets pending events through first, so that the focus read next is the settled one; -1
        // stands for no focus at all.
        wxTheApp->Yield();
        focused = wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : -1;
        // 1001 is one past the upper limit of 1000. The first OK must show the message and leave
        // the dialog open, since the next entries go into the same dialog; the second OK, with 50
        // and 2570, ends the modal loop.
        static_cast<wxTextCtrl*>(dialog->FindWindow(PriceEditDialog::IdExRights))->SetValue("1001");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        static_cast<wxTextCtrl*>(dialog->FindWindow(PriceEditDialog::IdExRights))->SetValue("50");
        static_cast<wxTextCtrl*>(dialog->FindWindow(PriceEditDialog::IdClose))->SetValue("2570");
        dialog->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
    });
    ASSERT_TRUE(prompt.edit(fields));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "-1000 から 1000 までの整数を入力してください。");
    EXPECT_EQ(fields.close, 2570);
    EXPECT_EQ(fields.exr, 50);
    // The high was not touched in the dialog and must come back as it went in.
    EXPECT_EQ(fields.high, 2580);
    EXPECT_EQ(focused, PriceEditDialog::IdClose);
}

// Registers two plug-ins, A complete and B without a ProgID, and builds the menus twice to show
// that the items are added a single time.
TEST_F(PriceEditWindow, PluginItemsGoBeforeTheTextImportOnce) {
    testing_support::MessageBoxRecorder boxes;
    const std::string key = "Software\\Corvane\\Cor Data Manager\\DailyInc";
    platform::settings::set_string(platform::Hive::Machine, key + "\\A", "MenuCommand", "テストA");
    platform::settings::set_string(platform::Hive::Machine, key + "\\A", "ProgID", "TestPlug.Converter");
    // The value name is spelled with a small m here, and the label check below expects it to be
    // found all the same.
    platform::settings::set_string(platform::Hive::Machine, key + "\\B", "menuCommand", "テストB");
    using platform::ui::wx_id;
    using namespace datamanager::commands;
    wxMenu import_menu, settings_menu;
    import_menu.Append(wx_id(Download), platform::ui::to_wx("&Corvane\tF5"));
    import_menu.Append(wx_id(ImportOneDay), "text");
    ASSERT_TRUE(datamanager::build_plugin_menus(&import_menu, &settings_menu));
    // The second call reports false and must leave both menus alone; the order and the item count
    // below would show duplicates.
    EXPECT_FALSE(datamanager::build_plugin_menus(&import_menu, &settings_menu));
    std::vector<int> order;
    for (const wxMenuItem* item : import_menu.GetMenuItems())
        order.push_back(platform::ui::command_id(item->GetId()));
    // Plug-in items are inserted ahead of ImportOneDay rather than appended, in the order of their
    // keys.
    EXPECT_EQ(order, (std::vector<int>{Download, plugin_import(0), plugin_import(1), ImportOneDay}));
    EXPECT_EQ(platform::ui::from_wx(import_menu.GetLabelText(wx_id(plugin_import(1)))), "テストB");
    ASSERT_EQ(settings_menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(platform::ui::command_id(settings_menu.FindItemByPosition(0)->GetId()), plugin_settings(0));
    EXPECT_EQ(platform::ui::command_id(settings_menu.FindItemByPosition(1)->GetId()), plugin_settings(1));
    // The one box is about B, whose program ID cannot be read. B still gets its import and
    // settings items.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Optional Updater");
    EXPECT_EQ(boxes.boxes()[0].text,
              "データ変換プログラムの実行に失敗しました。\nB: getting program ID\ncode = 2, 0x2");
}

// Last: it adds a day to the calendar.
TEST_F(PriceEditWindow, EditorsReadAgainAfterARunAndHoldTheDownloadFlag) {
    using platform::ui::DocView;
    // The manager and the parent frame are made by hand and taken down by hand at the end of the
    // test, in a fixed order.
    auto* manager = new wxDocManager;
    auto* parent = new wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "cordtmgr", wxPoint(0, 0), wxSize(800, 600));
    // Gives the templates their child frames: the view has to be told its frame here.
    auto frame = [parent](wxDocument& document, DocView& view) -> wxWindow* {
        auto* child = new wxDocMDIChildFrame(&document, &view, parent, wxID_ANY, "editor");
        view.SetFrame(child);
        return child;
    };
    auto* four = new datamanager::PriceEditorTemplate(manager, "four", "*.*", "", "four", "four",
                                                      wxCLASSINFO(datamanager::FourPricesDocument),
                                                      datamanager::make_four_prices_view, frame, wxTEMPLATE_INVISIBLE);
    auto* months = new datamanager::PriceEditorTemplate(
        manager, "months", "*.*", "", "months", "months", wxCLASSINFO(datamanager::AllMonthsDocument),
        datamanager::make_monthly_spread_view, frame, wxTEMPLATE_INVISIBLE);
    std::vector<bool> flags;
    // Records each value the editors send for the download flag; the setter holds a reference to
    // flags, a local of this test.
    datamanager::set_download_flag_setter([&](bool enabled) { flags.push_back(enabled); });

    // The choice is a static member, so it is set before the editor is opened. Both four-price
    // editors open from this one setting.
    datamanager::FourPricesDocument::next_choice = {ledra::StockCode("7203"), 0, ledra::Date(), 0};
    wxDocument* first = datamanager::open_price_editor(*four);
    wxDocument* second = datamanager::open_price_editor(*four);
    datamanager::AllMonthsDocument::next_choice = {ledra::StockCode("1001"), 0, ledra::Date(2025, 3, 5), 0};
    wxDocument* spread = datamanager::open_price_editor(*months);
    ASSERT_TRUE(first && second && spread);

    // The commands: an unknown choice is told and the dialog comes again; Cancel ends them.
    testing_support::MessageBoxRecorder boxes;
    std::vector<datamanager::PriceEditorChoice> answers{{ledra::StockCode("9999"), 0, ledra::Date(), 0}};
    // Stands in for the choice dialog: it hands out the queued answers in turn, then returns
    // nullopt, which the commands take as Cancel.
    auto dialog = [&]() -> std::optional<datamanager::PriceEditorChoice> {
        if (answers.empty()) return std::nullopt;
        datamanager::PriceEditorChoice next = answers.front();
        answers.erase(answers.begin());
        return next;
    };
    datamanager::run_four_prices_command(*four, dialog);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "指定された銘柄は登録されていません。");
    // Cancel answers the notice that one price will apply to all four values, so the command must
    // stop before asking for a choice.
    boxes.script({platform::MbAnswer::Cancel});
    answers = {{ledra::StockCode("1001"), 0, ledra::Date(2025, 3, 5), 0}};
    datamanager::run_all_months_command(*months, dialog);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, "これから入力する価格は、四本値すべてに適用されます。\n出来高は1となります。");
    EXPECT_EQ(answers.size(), 1u); // the dialog never came
    // The notice is not cancelled this time, so two boxes are added: the notice as the third, and
    // the refusal of a date on which no contract month traded as the fourth. The queue is then
    // empty, which ends the command.
    answers = {{ledra::StockCode("1001"), 0, ledra::Date(2024, 3, 5), 0}};
    datamanager::run_all_months_command(*months, dialog);
    ASSERT_EQ(boxes.boxes().size(), 4u);
    EXPECT_EQ(boxes.boxes()[3].text,
              "指定された銘柄が登録されていないか、\nその日付にはどの限月も取引されていません。");
    // The three editors opened directly are still the only documents; the refused commands opened
    // none.
    EXPECT_EQ(manager->GetDocumentsVector().size(), 3u);
    EXPECT_EQ(platform::ui::from_wx(first->GetTitle()), "トヨタ自動車");
    auto* editor = dynamic_cast<platform::ui::TableEditor*>(&static_cast<DocView*>(spread->GetFirstView())->view());
    ASSERT_TRUE(editor);
    // The all-months view edits in place.
    editor->BeginEdit(1, 1);
    EXPECT_TRUE(editor->GetEditor());
    // One false for each of the three editors opened; the refused commands sent nothing.
    EXPECT_EQ(flags, (std::vector<bool>{false, false, false}));
    // A wxDocument is deleted along with its last view, so first must not be used from here on.
    first->DeleteAllViews();
    wxTheApp->ProcessIdle();
    // One flag, not a count: closing one editor lets the download run again.
    EXPECT_EQ(flags.back(), true);

    // A day registered by a run: the editor left reads again and shows it as its last row.
    ASSERT_GE(ledra::StockModify::new_date(ledra::Date(2025, 3, 6), nullptr, nullptr), 0);
    // The new day was written straight through the library, so the open documents do not show it
    // until they are told to read again.
    datamanager::reread_price_documents(*manager);
    auto& table = static_cast<datamanager::FourPricesEditor&>(static_cast<DocView*>(second->GetFirstView())->view());
    EXPECT_EQ(table.GetRowCount(), 4);
    std::ostringstream last;
    // Writes just the first cell of row 3, the date. Rows run from old to new, so the added day is
    // row 3 and 25/03/05 stays at row 2.
    table.WriteRowCells(last, 3, 0, 1);
    EXPECT_EQ(last.str(), "25/03/06");
    EXPECT_EQ(table.fields_for(2, 4).date, "25/03/05");

    // Documents close first, while their frames and manager exist. Destroy only queues the frame
    // for deletion, so the idle pass must run before the manager is deleted.
    manager->CloseDocuments(true);
    parent->Destroy();
    wxTheApp->ProcessIdle();
    delete manager;
}

} // namespace
