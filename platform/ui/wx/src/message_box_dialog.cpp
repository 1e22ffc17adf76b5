// Message boxes as wx dialogs: the box's buttons and icon, the suite's labels, a long text
// wrapped to the screen, and a box raised on a worker thread shown on the UI thread.
#include <platform/message_box.h>
#include <platform/ui/app.h>
#include <platform/ui/button_labels.h>
#include <platform/ui/wx_text.h>

#include <wx/generic/msgdlgg.h>
#include <wx/thread.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace platform::ui {

namespace {

MbAnswer show_dialog(const MessageBoxRequest& r) {
    long style = 0;
    switch (r.buttons) {
    case MbButtons::Ok:
        style = wxOK;
        break;
    case MbButtons::OkCancel:
        style = wxOK | wxCANCEL;
        break;
    case MbButtons::YesNo:
        style = wxYES_NO;
        break;
    case MbButtons::YesNoCancel:
        style = wxYES_NO | wxCANCEL;
        break;
    // wx has no retry/abort buttons of its own: the labels are set below.
    case MbButtons::RetryCancel:
        style = wxOK | wxCANCEL;
        break;
    case MbButtons::AbortRetryIgnore:
        style = wxYES_NO | wxCANCEL;
        break;
    }
    switch (r.icon) {
    case MbIcon::None:
        // No icon flag at all: the generic dialog asks the art provider for wxICON_NONE's
        // icon and asserts.
        break;
    case MbIcon::Error:
        style |= wxICON_ERROR;
        break;
    case MbIcon::Warning:
        style |= wxICON_WARNING;
        break;
    case MbIcon::Information:
        style |= wxICON_INFORMATION;
        break;
    case MbIcon::Question:
        style |= wxICON_QUESTION;
        break;
    }
    if (r.default_button == 1)
        style |=
            (r.buttons == MbButtons::YesNo || r.buttons == MbButtons::YesNoCancel) ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (parent && (!parent->IsShown() || parent->IsBeingDeleted())) parent = nullptr;
    // Without a parent of ours wx would adopt the active window, which may be a passing one (a
    // splash) destroyed while the box is open: its children, this box among them, would go too.
    if (!parent) style |= wxDIALOG_NO_PARENT;
    wxGenericMessageDialog dialog(parent, to_wx(r.text), to_wx(r.caption), style);
    // A long message is shown whole, in lines of at most five eighths of the screen's width, as
    // the original platform's boxes wrap theirs (a box wider than the screen would cut it).
    dialog.SetMessage(wrap_text(&dialog, to_wx(r.text), wxGetDisplaySize().x * 5 / 8));
    // OK, キャンセル, はい and いいえ come from the suite's button labels; these have no stock id.
    if (r.buttons == MbButtons::RetryCancel)
        dialog.SetOKCancelLabels(to_wx("再試行(&R)"), button_label(wxID_CANCEL));
    if (r.buttons == MbButtons::AbortRetryIgnore)
        dialog.SetYesNoCancelLabels(to_wx("中止(&A)"), to_wx("再試行(&R)"), to_wx("無視(&I)"));
    int answer = dialog.ShowModal();
    switch (r.buttons) {
    case MbButtons::Ok:
        return MbAnswer::Ok;
    case MbButtons::OkCancel:
        return answer == wxID_OK ? MbAnswer::Ok : MbAnswer::Cancel;
    case MbButtons::RetryCancel:
        return answer == wxID_OK ? MbAnswer::Retry : MbAnswer::Cancel;
    case MbButtons::YesNo:
        return answer == wxID_YES ? MbAnswer::Yes : MbAnswer::No;
    case MbButtons::YesNoCancel:
        return answer == wxID_YES ? MbAnswer::Yes : answer == wxID_NO ? MbAnswer::No : MbAnswer::Cancel;
    case MbButtons::AbortRetryIgnore:
        return answer == wxID_YES ? MbAnswer::Abort : answer == wxID_NO ? MbAnswer::Retry : MbAnswer::Ignore;
    }
    return MbAnswer::Cancel;
}

} // namespace

void install_message_box_dialogs() {
#ifdef CORVANE_TEST_HOOKS
    // Test build only: every box appends "caption<TAB>text" to the file and takes its default
    // answer, for tests of programs whose boxes nobody can answer (the load-time helper).
    const char* log = std::getenv("CORVANE_MESSAGE_BOX_LOG");
    if (log && *log) {
        std::string file = log;
        set_message_box_handler([file](const MessageBoxRequest& r) {
            std::ofstream(file, std::ios::app) << r.caption << '\t' << platform::log_line_text(r.text) << '\n';
            return default_answer(r);
        });
        return;
    }
#endif
    set_message_box_handler([](const MessageBoxRequest& r) {
        if (!wxTheApp) return message_box_to_stderr(r);
        if (wxThread::IsMain()) return show_dialog(r);
        MbAnswer answer = default_answer(r);
        if (!run_on_ui_thread([&] { answer = show_dialog(r); })) return message_box_to_stderr(r);
        return answer;
    });
}

} // namespace platform::ui
