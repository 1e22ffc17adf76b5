// Every kind of dialog and box the programs show, under a display: its buttons read as the suite
// labels them, on screen (the texts the toolkit draws), never in English.
#include <platform/message_box.h>
#include <platform/ui/app.h>
#include <platform/ui/button_labels.h>
#include <platform/ui/wx_text.h>

#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/colordlg.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/propdlg.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Starts wx once for the whole run, then opens one modal dialog after another and compares the
// button texts on screen with the expected labels. Opening a dialog blocks the test, so buttons_of
// starts a timer first; its handler runs inside the dialog's own loop, finds the dialog through
// showing_dialog, reads the texts and closes it. show_native passes the toolkit's dialogs to that
// handler through native_dialog. The labels must be installed before the first dialog is made,
// which the environment's SetUp does.
class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        testing_support::start_wx_in_process("button_labels_window_test");
        if (testing_support::wx_in_process_running()) {
            platform::ui::install_button_labels();
            platform::ui::install_message_box_dialogs();
        }
    }
    void TearDown() override { testing_support::end_wx_in_process(); }
};

// Registration happens in the initialiser, before the tests run; the variable itself is not read
// again. GoogleTest takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

std::string text(const wxString& shown) {
    return platform::ui::from_wx(shown);
}

// A dialog of GTK's own (file, font, colour) runs its own loop: wx does not count it as modal.
wxDialog* native_dialog = nullptr;

// The modal dialog showing now, the innermost.
wxDialog* showing_dialog() {
    if (native_dialog) return native_dialog;
    // wx appends new top-level windows to this list, so walking it backwards meets the latest
    // dialog first.
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it) {
        auto* dialog = dynamic_cast<wxDialog*>(*it);
        if (dialog && dialog->IsModal() && !dialog->IsBeingDeleted()) return dialog;
    }
    return nullptr;
}

// Runs `show` (which shows a modal dialog or box) and, once the dialog's buttons are on screen,
// reads their texts and cancels it.
std::vector<std::string> buttons_of(const std::function<void()>& show) {
    std::vector<std::string> texts;
    wxTimer poll;
    int ticks = 0;
    // The handler holds the locals by reference, which works because show() returns before they go
    // out of scope.
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* dialog = showing_dialog();
        if (!dialog) return;
        std::vector<wxString> shown = platform::ui::shown_button_texts(dialog);
        const bool drawn = std::any_of(shown.begin(), shown.end(), [](const wxString& s) { return !s.empty(); });
        // ticks goes up only while a dialog is found with all its texts empty. After 200 such
        // ticks, about 4 seconds at 20 ms each, the dialog is closed anyway, so the case fails
        // with missing labels instead of hanging.
        if (!drawn && ++ticks < 200) return;
        for (const wxString& s : shown)
            if (!s.empty()) texts.push_back(text(s));
        // Stopped before the dialog is ended, so that no later tick reads or ends the same dialog
        // again.
        poll.Stop();
        dialog->EndModal(wxID_CANCEL);
    });
    // Must come before show(), which does not return until the dialog is closed.
    poll.Start(20);
    show();
    poll.Stop();
    return texts;
}

void show_native(wxDialog& dialog) {
    // Set before ShowModal blocks and cleared after it: the dialog is a local of the case, and a
    // pointer left behind would make showing_dialog return a destroyed dialog in the next case.
    native_dialog = &dialog;
    dialog.ShowModal();
    native_dialog = nullptr;
}

// What no button may read (GTK's and wx's English action labels).
const std::set<std::string> english = {"OK", "Cancel", "Yes", "No", "Apply", "Help", "Close", "Open", "Save",
                                       "Select", "Retry", "Abort", "Ignore", "Print"};

// Expected labels must all be there, compared as whole texts, while an extra button passes unless
// its text is in the English list. "OK" is in that list but passes where it is expected. Shown
// {"OK", "Cancel"} against expected {"OK", "キャンセル"} fails twice: one label missing, one English.
void expect_buttons(const std::vector<std::string>& shown, const std::set<std::string>& expected) {
    const std::set<std::string> set(shown.begin(), shown.end());
    for (const std::string& e : expected)
        EXPECT_TRUE(set.count(e)) << "missing " << e;
    for (const std::string& s : shown)
        EXPECT_FALSE(english.count(s) && !expected.count(s)) << "English " << s;
}

TEST(ButtonLabels, FrameworkButtonIds) {
    EXPECT_EQ(text(platform::ui::button_label(wxID_OK)), "OK");
    EXPECT_EQ(text(platform::ui::button_label(wxID_CANCEL)), "キャンセル");
    EXPECT_EQ(text(platform::ui::button_label(wxID_YES)), "はい");
    EXPECT_EQ(text(platform::ui::button_label(wxID_NO)), "いいえ");
    EXPECT_EQ(text(platform::ui::button_label(wxID_APPLY)), "適用");
    EXPECT_EQ(text(platform::ui::button_label(wxID_HELP)), "ヘルプ");
    // An id that stands for no particular button gives an empty label.
    EXPECT_EQ(text(platform::ui::button_label(wxID_ANY)), "");
}

TEST(ButtonLabels, DialogsOfTheFramework) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    auto* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    parent->Show();
    struct Case {
        const char* name;
        std::function<void()> show;
        std::set<std::string> expected;
    };
    // The lambdas only describe how to show each dialog; nothing opens until buttons_of calls
    // them. Those that use the parent capture it by reference, so they must run before this test
    // returns.
    const Case cases[] = {
        {"button sizer",
         [&] {
             wxDialog d(parent, wxID_ANY, "d");
             d.SetSizerAndFit(d.CreateButtonSizer(wxOK | wxCANCEL | wxAPPLY | wxHELP));
             d.ShowModal();
         },
         {"OK", "キャンセル", "適用", "ヘルプ"}},
        {"property sheet",
         [&] {
             wxPropertySheetDialog d(parent, wxID_ANY, "sheet");
             d.CreateButtons(wxOK | wxCANCEL | wxHELP);
             d.LayoutDialog();
             d.ShowModal();
         },
         {"OK", "キャンセル", "ヘルプ"}},
        {"yes no box", [] { platform::message_box("t", "c", platform::MbButtons::YesNo); }, {"はい", "いいえ"}},
        {"yes no cancel box",
         [] { platform::message_box("t", "c", platform::MbButtons::YesNoCancel); },
         {"はい", "いいえ", "キャンセル"}},
        {"ok cancel box", [] { platform::message_box("t", "c", platform::MbButtons::OkCancel); }, {"OK", "キャンセル"}},
        {"retry box",
         [] { platform::message_box("t", "c", platform::MbButtons::RetryCancel); },
         {"再試行(R)", "キャンセル"}},
        {"abort box",
         [] { platform::message_box("t", "c", platform::MbButtons::AbortRetryIgnore); },
         {"中止(A)", "再試行(R)", "無視(I)"}},
        {"file open",
         [&] {
             wxFileDialog d(parent, "open", "", "", "*.*", wxFD_OPEN);
             show_native(d);
         },
         {"キャンセル", "開く"}},
        {"file save",
         [&] {
             wxFileDialog d(parent, "save", "", "", "*.*", wxFD_SAVE);
             show_native(d);
         },
         {"キャンセル", "保存"}},
        {"font",
         [&] {
             wxFontDialog d(parent);
             show_native(d);
         },
         {"キャンセル", "選択"}},
        {"colour",
         [&] {
             wxColourDialog d(parent);
             show_native(d);
         },
         {"キャンセル", "選択"}},
    };
    for (const Case& c : cases) {
        // The checks sit in expect_buttons, so the trace is what tells which dialog a failure
        // belongs to.
        SCOPED_TRACE(c.name);
        expect_buttons(buttons_of(c.show), c.expected);
    }
    // Frames are destroyed through wx, not with delete: it puts off the deletion until pending
    // events are handled.
    parent->Destroy();
}

} // namespace
