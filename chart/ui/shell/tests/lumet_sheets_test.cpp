// lumet's own sheets in a running toolkit, driven as the user would: the preferences pages, the
// default pens, and the printed pages' header line.
#include "model/user_indicators.h"
#include "search/spread_property_page_rules.h"
#include "shell/chart_sheet_pages.h"
#include "shell/default_pens_sheet.h"
#include "shell/indicator_plug_page.h"
#include "shell/page_header.h"
#include "shell/preferences_sheet.h"

#include <platform/settings_store.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/recording_canvas.h>
#include <platform/ui/wx_text.h>
#include <testing/message_box_recorder.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

using platform::ui::PropertySheet;
using platform::ui::wx_id;

// The sheets under test take this profile as an argument and the tests read it back directly, so
// what a sheet writes is checked in the stored settings themselves. It is shared by all tests of
// the fixture, and each one starts with it empty.
const platform::Profile kProfile("LumetSheetsTest");

// Runs real sheets in this process. The toolkit is started once for the whole suite and ended
// after its last test, while the stored settings are wiped before each test, so no test may count
// on values another one left.
class LumetSheets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_support::start_wx_in_process("lumet_sheets_tests");
        ASSERT_TRUE(testing_support::wx_in_process_running());
    }
    static void TearDownTestSuite() { testing_support::end_wx_in_process(); }
    // Wiping before the test rather than after it also clears what an aborted earlier run left.
    // The checks that an entry was not written depend on this.
    void SetUp() override { platform::settings::delete_tree(platform::Hive::User, kProfile.key("")); }

    // Finds a control by its dialog id, which wx_id turns into the toolkit's id. A wrong id or a
    // wrong type T records a failure naming the id and still returns null, because a function with
    // a return value cannot use ASSERT; callers that dereference the result need an id that exists
    // on the sheet.
    template <class T> static T* control(wxWindow& sheet, int id) {
        auto* found = dynamic_cast<T*>(sheet.FindWindow(wx_id(id)));
        EXPECT_TRUE(found) << id;
        return found;
    }
    std::string chart(const char* entry) { return kProfile.get_string("Chart", entry, "<none>"); }
    // A number, or nothing when not written.
    std::optional<int> preference(const char* entry) {
        const int value = kProfile.get_int("Preferences", entry, kMissing);
        return value == kMissing ? std::nullopt : std::optional<int>(value);
    }
    // Passed as the default to get_int, so that getting it back means the entry is absent. A
    // stored -999999 would read as absent too, so tests must not store that number.
    static constexpr int kMissing = -999999;
};

TEST_F(LumetSheets, DefaultPensWriteAllThirteenOnOkAndNothingOnCancel) {
    // The callback plays the user: it begins the run, acts on the sheet and returns the id of the
    // button that ends it. OK takes two steps, Confirm and then wxID_OK; Cancel returns its id
    // without Confirm, so here no pen may be written.
    chart::ShowDefaultPensSheet(nullptr, kProfile, [](PropertySheet& sheet) {
        sheet.BeginRun();
        EXPECT_EQ(sheet.GetPageCount(), 13);
        EXPECT_EQ(sheet.GetPage(0)->caption(), "軸");
        EXPECT_EQ(sheet.GetPage(2)->caption(), "カーソル");
        EXPECT_EQ(sheet.GetPage(12)->caption(), "線10");
        return wxID_CANCEL;
    });
    for (const auto& pen : chart::kDefaultPens)
        EXPECT_EQ(chart(pen.entry), "<none>") << pen.entry;

    // No page is activated by hand here, yet OK must write every pen, unlike the chart step page,
    // which is written only once it was shown.
    chart::ShowDefaultPensSheet(nullptr, kProfile, [](PropertySheet& sheet) {
        sheet.BeginRun();
        EXPECT_TRUE(sheet.Confirm());
        return wxID_OK;
    });
    for (const auto& pen : chart::kDefaultPens)
        EXPECT_EQ(chart(pen.entry), "-1 0 0 -1 0 0") << pen.entry;
    // The loop above demands a written value for every entry of kDefaultPens, so LabelPen lies
    // outside that table, and OK must leave it alone.
    EXPECT_EQ(chart("LabelPen"), "<none>");
}

TEST_F(LumetSheets, DefaultPensKeepChosenPensAndMakeBadOnesAutomatic) {
    struct Case {
        const char* stored;
        const char* written;
    };
    // A stored pen is two groups of three values, each repaired on its own. In the first case the
    // first group is kept and only the leading 2 of the second becomes 0. In the second case "-3 5
    // 0x00ff00" becomes the automatic "-1 0 0" while the other group stays. Text that cannot be
    // read makes both groups automatic.
    const Case cases[] = {
        {"0 2 0x0000ff 2 1 0xff8000", "0 2 0x0000ff 0 1 0xff8000"},
        {"-3 5 0x00ff00 0 3 0x123456", "-1 0 0 0 3 0x123456"},
        {"garbage", "-1 0 0 -1 0 0"},
    };
    for (const Case& c : cases) {
        // The same text goes to a pen of the first page and to one of the last, so the repair is
        // checked on both. The profile is not wiped between cases; each case overwrites both
        // entries.
        kProfile.write_string("Chart", "AxisPen", c.stored);
        kProfile.write_string("Chart", "Series10Pen", c.stored);
        chart::ShowDefaultPensSheet(nullptr, kProfile, [](PropertySheet& sheet) {
            sheet.BeginRun();
            sheet.SetActivePage(12); // shown and left with its values
            EXPECT_TRUE(sheet.Confirm());
            return wxID_OK;
        });
        EXPECT_EQ(chart("AxisPen"), c.written) << c.stored;
        EXPECT_EQ(chart("Series10Pen"), c.written) << c.stored;
    }
}

TEST_F(LumetSheets, ChartStepPageShowsHighStepsAsYearlyAndCommitsOnlyWhenShown) {
    // The page shows 4 as Yearly but writes Yearly as 6. The stored number therefore tells whether
    // the page was committed: still 4 after the first sheet, where it was never shown, and 6 after
    // the second.
    kProfile.write_int("Preferences", "ChartStep", 4);
    kProfile.write_int("Preferences", "NoAskChartStep", 0);
    chart::LumetPreferences preferences;
    chart::ShowPreferencesSheet(nullptr, preferences, kProfile, [](PropertySheet& sheet) {
        sheet.BeginRun();
        EXPECT_EQ(sheet.GetPageCount(), 4);
        EXPECT_TRUE(sheet.Confirm()); // only the first page was shown
        return wxID_OK;
    });
    EXPECT_EQ(preference("ChartStep"), 4);
    EXPECT_EQ(preference("NoAskChartStep"), 0);

    chart::ShowPreferencesSheet(nullptr, preferences, kProfile, [](PropertySheet& sheet) {
        sheet.BeginRun();
        sheet.SetActivePage(1);
        EXPECT_TRUE(control<wxRadioButton>(sheet, chart::ChartStepPage::Yearly)->GetValue());
        // NoAsk is a radio button as well, but setting it must not clear Yearly: the step is still
        // expected to be written as 6 below.
        control<wxRadioButton>(sheet, chart::ChartStepPage::NoAsk)->SetValue(true);
        EXPECT_TRUE(sheet.Confirm());
        return wxID_OK;
    });
    EXPECT_EQ(preference("ChartStep"), 6);
    EXPECT_EQ(preference("NoAskChartStep"), 1);
}

TEST_F(LumetSheets, ChartDocumentAsksForTheStepWithTheSamePage) {
    chart::LumetChartSheetPages pages(kProfile);
    int step = 0;
    bool no_ask = false;
    // The page's choice comes back twice: through step and no_ask, which start at values the test
    // does not expect, and in the profile. The true result stands for the sheet ended by OK.
    ASSERT_TRUE(chart::document::AskChartStep(nullptr, pages, step, no_ask, [](PropertySheet& sheet) {
        sheet.BeginRun();
        control<wxRadioButton>(sheet, chart::ChartStepPage::Yearly)->SetValue(true);
        control<wxRadioButton>(sheet, chart::ChartStepPage::NoAsk)->SetValue(true);
        EXPECT_TRUE(sheet.Confirm());
        return wxID_OK;
    }));
    EXPECT_EQ(step, 6);
    EXPECT_TRUE(no_ask);
    EXPECT_EQ(preference("ChartStep"), 6);
}

TEST_F(LumetSheets, PreferencesPageEnablesByItsChecksAndCommitsOnOk) {
    using Page = chart::PreferencesPage;
    chart::LumetPreferences preferences;
    chart::ShowPreferencesSheet(nullptr, preferences, kProfile, [](PropertySheet& sheet) {
        sheet.BeginRun();
        struct Rule {
            int check;
            std::vector<int> enabled;
        };
        for (const Rule& rule : {Rule{Page::OpenLqg, {Page::PathLqg, Page::BrowseLqg}},
                                 Rule{Page::OpenLqn, {Page::PathLqn, Page::BrowseLqn}},
                                 Rule{Page::ReplaceName, {Page::ReplaceNameWithCode}}}) {
            auto* check = control<wxCheckBox>(sheet, rule.check);
            // Unticked first and ticked last, so each box is left ticked. The checks after the
            // sheet rely on that: OpenLqg and OpenLqn are 1 and replace_name is true.
            for (bool ticked : {false, true}) {
                check->SetValue(ticked);
                // SetValue changes the box without sending an event, so the click is sent by hand;
                // without it the page would not learn of the change and the dependent controls
                // would keep their state.
                wxCommandEvent click(wxEVT_CHECKBOX, check->GetId());
                click.SetEventObject(check);
                check->ProcessWindowEvent(click);
                for (int id : rule.enabled)
                    EXPECT_EQ(sheet.FindWindow(wx_id(id))->IsEnabled(), ticked) << rule.check << " " << id;
            }
        }
        control<wxCheckBox>(sheet, Page::ConfirmFailedReplacement)->SetValue(false);
        control<wxCheckBox>(sheet, Page::SummaryOnPrint)->SetValue(false);
        control<wxTextCtrl>(sheet, Page::HistogramTerm)->SetValue("-5");
        EXPECT_TRUE(sheet.Confirm());
        return wxID_OK;
    });
    EXPECT_FALSE(preferences.confirm_failed_replacement);
    EXPECT_EQ(preferences.max_histogram_term, -5);
    EXPECT_TRUE(preferences.replace_name);
    EXPECT_EQ(preference("SummaryOnPrint"), 0);
    EXPECT_EQ(preference("OpenLqg"), 1);
    EXPECT_EQ(preference("OpenLqn"), 1);
    EXPECT_EQ(kProfile.get_string("Preferences", "PathLqg", "<none>"), "");
    // The flags reach the profile only at exit.
    EXPECT_EQ(preference("ConfirmFailedReplacement"), std::nullopt);
}

TEST_F(LumetSheets, PreferencesPageRefusesATermThatIsNoInteger) {
    testing_support::MessageBoxRecorder boxes;
    chart::LumetPreferences preferences;
    chart::ShowPreferencesSheet(nullptr, preferences, kProfile, [](PropertySheet& sheet) {
        sheet.BeginRun();
        control<wxTextCtrl>(sheet, chart::PreferencesPage::HistogramTerm)->SetValue("12x");
        // A refused value makes Confirm return false after one message box, and the term stays at
        // the 250 that a new LumetPreferences holds. The text must be an integer as a whole: the
        // leading 12 of "12x" is not taken, while the test above shows that "-5" is.
        EXPECT_FALSE(sheet.Confirm());
        return wxID_CANCEL;
    });
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "整数を入力してください。");
    EXPECT_EQ(preferences.max_histogram_term, 250);
}

TEST_F(LumetSheets, SpreadLedgerPageIsTheThirdPageAndWritesOnOk) {
    using Page = chart::SpreadPropertyPage;
    chart::LumetPreferences preferences;
    // Cancel has to come first. The profile is not wiped between the rounds, so after an OK the
    // entries would exist, and both the new profile's defaults and the check for absent entries
    // would fail.
    for (bool cancel : {true, false}) {
        chart::ShowPreferencesSheet(nullptr, preferences, kProfile, [cancel](PropertySheet& sheet) {
            sheet.BeginRun();
            sheet.SetActivePage(2);
            EXPECT_EQ(platform::ui::from_wx(sheet.GetBookCtrl()->GetPageText(2)), "サヤ場帳");
            // A new profile: notice by dialog, negative spreads red.
            auto* first = control<wxRadioButton>(sheet, Page::DeliveryChangeGroup);
            auto* red = control<wxCheckBox>(sheet, Page::NegativeRedCheck);
            EXPECT_TRUE(first->GetValue());
            EXPECT_TRUE(red->GetValue());
            // This choice is looked up by its label, ampersand included, among the children of the
            // first button's parent. It is written as 2, and the unticked red box as 0.
            wxRadioButton* none = nullptr;
            for (wxWindow* sibling : first->GetParent()->GetChildren())
                if (sibling->GetLabel() == platform::ui::to_wx("通知しない(&N)"))
                    none = dynamic_cast<wxRadioButton*>(sibling);
            EXPECT_NE(none, nullptr);
            if (none) none->SetValue(true);
            red->SetValue(false);
            if (cancel) return wxID_CANCEL;
            EXPECT_TRUE(sheet.Confirm());
            return wxID_OK;
        });
        EXPECT_EQ(preference("DeliveryChange"), cancel ? std::nullopt : std::optional<int>(2));
        EXPECT_EQ(preference("NegativeColor"), cancel ? std::nullopt : std::optional<int>(0));
    }
}

// The preferences sheet on its plug-in page; `drive` acts on the page, OK follows when it returns true.
void OnPlugInPage(const std::function<bool(PropertySheet&, chart::IndicatorPlugPage&)>& drive) {
    chart::LumetPreferences preferences;
    chart::ShowPreferencesSheet(nullptr, preferences, kProfile, [&](PropertySheet& sheet) {
        sheet.BeginRun();
        sheet.SetActivePage(3);
        auto* page = dynamic_cast<chart::IndicatorPlugPage*>(sheet.GetActivePage());
        EXPECT_TRUE(page);
        // Returning false ends the sheet by Cancel without Confirm, so a test that only watches
        // the page leaves the stored list untouched.
        if (!page || !drive(sheet, *page)) return wxID_CANCEL;
        EXPECT_TRUE(sheet.Confirm());
        return wxID_OK;
    });
}

std::string library_file(const char* name) {
    // With the variable set to /x/bin the result is /x/bin/../lib/ and the name; when it is unset,
    // the path is taken from the working directory.
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    return std::string(bin ? bin : ".") + "/../lib/" + name;
}

TEST_F(LumetSheets, PlugInListIsWrittenSortedAndEndedByAnEmptyValue) {
    kProfile.write_string("UsersIndicator", "1", "b.X");
    kProfile.write_string("UsersIndicator", "2", "a.Y");
    // Entry 3 is missing, so reading the list stops there and entry 4 never shows on the page.
    // Saving two classes then writes an empty entry 3 to mark the end.
    kProfile.write_string("UsersIndicator", "4", "stale");
    OnPlugInPage([](PropertySheet&, chart::IndicatorPlugPage& page) {
        EXPECT_EQ(page.Classes(), (std::vector<std::string>{"a.Y", "b.X"}));
        return true;
    });
    EXPECT_EQ(kProfile.get_string("UsersIndicator", "1"), "a.Y");
    EXPECT_EQ(kProfile.get_string("UsersIndicator", "2"), "b.X");
    EXPECT_EQ(kProfile.get_string("UsersIndicator", "3", "<none>"), "");
    EXPECT_FALSE(chart::UserIndicators().loaded());

    OnPlugInPage([](PropertySheet& sheet, chart::IndicatorPlugPage& page) {
        auto* list = control<wxListBox>(sheet, chart::IndicatorPlugPage::List);
        while (list->GetCount() > 0) {
            // OnRemove works on the selected item, so the first one is selected anew each round.
            // The loop ends only because every call shortens the list. An emptied list is stored
            // as an empty entry 1.
            list->SetSelection(0);
            page.OnRemove();
        }
        return true;
    });
    EXPECT_EQ(kProfile.get_string("UsersIndicator", "1", "<none>"), "");
}

TEST_F(LumetSheets, PlugInPageRefusesEmptyChoicesAndAsksAboutUnknownClasses) {
    testing_support::MessageBoxRecorder boxes;
    // The answers are used in the order the boxes appear: adding with no name, removing with no
    // selection, then No and Yes for the unknown class. No keeps the class out, so the second
    // round adds it, and the list holds it once.
    boxes.script({platform::MbAnswer::Ok, platform::MbAnswer::Ok, platform::MbAnswer::No, platform::MbAnswer::Yes});
    OnPlugInPage([](PropertySheet& sheet, chart::IndicatorPlugPage& page) {
        page.OnAdd();
        page.OnRemove();
        auto* edit = control<wxTextCtrl>(sheet, chart::IndicatorPlugPage::ClassEdit);
        for (int i = 0; i < 2; ++i) {
            edit->ChangeValue("No.Such");
            page.OnAdd();
        }
        EXPECT_EQ(page.Classes(), std::vector<std::string>{"No.Such"});
        EXPECT_EQ(edit->GetValue(), "");
        return false;
    });
    ASSERT_EQ(boxes.boxes().size(), 4u);
    EXPECT_EQ(boxes.boxes()[0].text, "左の欄にクラス名を指定して「追加」ボタンを押してください。");
    EXPECT_EQ(boxes.boxes()[0].caption, "クラスの追加");
    EXPECT_EQ(boxes.boxes()[1].text, "削除したいクラスを一覧から選択し、削除ボタンを押してください。");
    EXPECT_EQ(boxes.boxes()[1].caption, "クラスの削除");
    for (int i : {2, 3}) {
        // rfind from position 0 that returns 0 is a test for the beginning only, since the digits
        // at the end of the message are not fixed here.
        EXPECT_EQ(boxes.boxes()[i].text.rfind("クラス No.Such のオブジェクトを作成できません。登録しますか。", 0), 0u)
            << boxes.boxes()[i].text;
        EXPECT_EQ(boxes.boxes()[i].caption, "クラス名の確認");
        EXPECT_EQ(boxes.boxes()[i].text.size(), boxes.boxes()[2].text.size()); // eight hexadecimal digits
    }
    // A cancelled sheet writes nothing.
    EXPECT_EQ(kProfile.get_string("UsersIndicator", "1", "<none>"), "<none>");
}

TEST_F(LumetSheets, PlugInModulesAreRegisteredAndUnregisteredWithTheirClasses) {
    const std::string plug_in = library_file("test_indicator_plugin.so");
    const std::string plain = library_file("libplatform_core.so");
    std::vector<std::string> classes;
    EXPECT_EQ(chart::IndicatorPlugPage::ScanPlugInClasses(plug_in, classes), 0);
    EXPECT_EQ(classes, std::vector<std::string>{"TestPlug.Indicator"});

    testing_support::MessageBoxRecorder boxes;
    OnPlugInPage([&](PropertySheet&, chart::IndicatorPlugPage& page) {
        // chooseModule supplies the file in place of a user's choice and stays set until replaced,
        // so the second registration and the removal use the plug-in too. Registering it twice
        // reports success both times but lists its class once.
        page.chooseModule = [&] { return std::optional<std::string>(plain); };
        page.OnRegisterDll();
        page.chooseModule = [&] { return std::optional<std::string>(plug_in); };
        page.OnRegisterDll();
        page.OnRegisterDll();
        EXPECT_EQ(page.Classes(), std::vector<std::string>{"TestPlug.Indicator"});
        page.OnUnregisterDll();
        EXPECT_TRUE(page.Classes().empty());
        return false;
    });
    const std::vector<std::pair<std::string, std::string>> expected{
        {"IndicatorPlug の DLL ではありません。", plain},
        {"登録しました: TestPlug.Indicator", plug_in},
        {"登録しました: TestPlug.Indicator", plug_in},
        {"削除しました: TestPlug.Indicator", plug_in},
    };
    ASSERT_EQ(boxes.boxes().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(boxes.boxes()[i].text, expected[i].first) << i;
        EXPECT_EQ(boxes.boxes()[i].caption, expected[i].second) << i;
    }
}

TEST(PageHeader, IsRightAlignedInTheTopLine) {
    struct Case {
        std::optional<std::string> document;
        int page;
        std::string text;
    };
    // Without a document the brackets go together with their spacing, leaving two spaces before
    // the page number.
    for (const Case& c : {Case{"チャート1", 3, "Lumetra  [チャート1]  3"}, Case{std::nullopt, 2, "Lumetra  2"}}) {
        platform::ui::RecordingCanvas canvas;
        platform::ui::PrintInfo info;
        info.page_pixels = {3200, 4000};
        info.current_page = c.page;
        chart::DrawPageHeader(canvas, info, chart::PageHeaderText("Lumetra", c.document, c.page));
        ASSERT_EQ(canvas.calls.size(), 1u);
        const auto& call = canvas.calls[0];
        EXPECT_EQ(call.text, c.text);
        // The right edge lies 100 pixels inside the page: 3200 - 100 = 3100. The text is aligned
        // to that edge, and the page's height of 4000 plays no part.
        EXPECT_EQ(call.rect, (platform::ui::Rect{0, 0, 3100, 13}));
        EXPECT_EQ(call.format, platform::ui::DtRight);
    }
}

} // namespace
