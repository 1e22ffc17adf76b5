#include "gtk_calls.h"
#include "open_windows.h"

#include <platform/message_box.h>
#include <platform/ui/app.h>
#include <platform/ui/button_labels.h>
#include <platform/ui/japanese_face.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/generic/msgdlgg.h>
#include <wx/html/helpfrm.h>
#include <wx/taskbar.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <cstdlib>
#include <fstream>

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

void log_wx_assertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                      const wxString& message) {
    std::string text = std::string(kWxAssertionMark) + file.utf8_string() + ":" + std::to_string(line) + " in " +
                       function.utf8_string() + "(): " + condition.utf8_string();
    if (!message.empty()) text += ": " + message.utf8_string();
    text += "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool in_main_loop() {
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return !active || (wxTheApp && active == wxTheApp->GetMainLoop());
}

// Ends the innermost modal loop only: GTK's loops are nested, and asking an outer one to end
// while an inner one runs is lost. The next tick, back in the outer loop, ends that one.
void end_innermost_modal() {
    // wxTopLevelWindows lists the oldest first. A help window opened over a modal dialog is
    // modal too (wx runs a loop of its own for it).
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it) {
        if ((*it)->IsBeingDeleted()) continue;
        // Its loop is a grab of the frame: ended first, the frame hidden rather than destroyed,
        // since the loop lets go of the frame's widget once it returns.
        auto* help = dynamic_cast<wxHtmlHelpFrame*>(*it);
        if (help && help->IsShown()) {
            help->RemoveGrab();
            help->Hide();
            return;
        }
        auto* dialog = dynamic_cast<wxDialog*>(*it);
        if (dialog && dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
            return;
        }
    }
    // Nothing modal is left, yet a loop still runs: one whose end was asked while a loop
    // nested in it ran (wx then skips the request). It ends now.
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) active->Exit(wxID_CANCEL);
}

// Checks on a timer, not with CallAfter: a job that queues itself again keeps wx's pending-event
// processing busy, and a modal loop that was asked to end never gets to return.
class WhenBackInMainLoop : public wxTimer {
public:
    explicit WhenBackInMainLoop(std::function<void()> then) : then_(std::move(then)) { StartOnce(10); }

    void Notify() override {
        if (!in_main_loop()) {
            end_innermost_modal();
            StartOnce(10);
            return;
        }
        wxTheApp->CallAfter([this] {
            std::function<void()> then = std::move(then_);
            delete this;
            then();
        });
    }

private:
    std::function<void()> then_;
};

} // namespace

App::App(std::string title) : title_(std::move(title)), profile_(title_) {
    install_wx_assert_handler();
}

namespace {
void install_enter_on_choice();
}

bool App::OnInit() {
    SetAppName(to_wx(title_));
    use_chosen_face_for_controls();
    install_button_labels();
    install_message_box_dialogs();
    install_enter_on_choice();
#ifdef CORVANE_TEST_HOOKS
    detail::start_window_probe();
#endif
    return true;
}

namespace {

// The enabled, shown default button of the dialog around `focus`.
wxButton* default_button(wxWindow* focus) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(focus));
    auto* button = top ? dynamic_cast<wxButton*>(top->GetDefaultItem()) : nullptr;
    return button && button->IsEnabled() && button->IsShownOnScreen() ? button : nullptr;
}

// The default button of the dialog around a focused combo box, when Enter was pressed on the box.
wxButton* default_button_for_enter(const wxKeyEvent& key) {
    if ((key.GetKeyCode() != WXK_RETURN && key.GetKeyCode() != WXK_NUMPAD_ENTER) || key.HasAnyModifiers())
        return nullptr;
    wxWindow* focus = wxWindow::FindFocus();
    auto* combo = dynamic_cast<wxComboBox*>(focus);
    // A box that asked for Enter itself keeps it.
    if (combo && combo->HasFlag(wxTE_PROCESS_ENTER)) return nullptr;
    if (!combo && !dynamic_cast<wxChoice*>(focus)) return nullptr;
    return default_button(focus);
}

void press(wxButton& button) {
    wxCommandEvent click(wxEVT_BUTTON, button.GetId());
    click.SetEventObject(&button);
    button.ProcessWindowEvent(click);
}

// GTK gives Enter on a closed choice box to the box's own button, which opens the list: wx
// never sees the key. A key snooper sees it first. GTK comes with wx; its calls are looked up
// in the process.
using detail::gtk_call;

// The choice box of `window` (or of its children) that holds the GTK widget `focus`.
wxChoice* choice_holding(wxWindow& window, void* focus) {
    static const auto is_ancestor = gtk_call<int (*)(void*, void*)>("gtk_widget_is_ancestor");
    if (auto* choice = dynamic_cast<wxChoice*>(&window); choice && !dynamic_cast<wxComboBox*>(&window))
        if (void* box = choice->GetHandle(); box && (box == focus || is_ancestor(focus, box))) return choice;
    for (wxWindow* child : window.GetChildren())
        if (wxChoice* choice = choice_holding(*child, focus)) return choice;
    return nullptr;
}

int enter_on_choice(void* grab_widget, void* key_event, void*) {
    static const auto window_type = gtk_call<unsigned long (*)()>("gtk_window_get_type");
    static const auto is_a = gtk_call<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    static const auto focus_of = gtk_call<void* (*)(void*)>("gtk_window_get_focus");
    static const auto event_type = gtk_call<int (*)(const void*)>("gdk_event_get_event_type");
    static const auto keyval_of = gtk_call<int (*)(const void*, unsigned*)>("gdk_event_get_keyval");
    static const auto state_of = gtk_call<int (*)(const void*, unsigned*)>("gdk_event_get_state");
    constexpr int kKeyPress = 8;
    constexpr unsigned kReturn = 0xff0d, kPadEnter = 0xff8d, kShiftControlAlt = 1 | 4 | 8;
    // An open list holds the grab (a menu, not a window): Enter chooses in it.
    if (!grab_widget || !is_a(grab_widget, window_type()) || event_type(key_event) != kKeyPress) return 0;
    unsigned keyval = 0, state = 0;
    if (!keyval_of(key_event, &keyval) || (keyval != kReturn && keyval != kPadEnter)) return 0;
    if (state_of(key_event, &state) && (state & kShiftControlAlt)) return 0;
    // wx does not follow the focus into a choice box's own button: GTK's focus tells.
    void* focus = focus_of(grab_widget);
    if (!focus) return 0;
    for (wxWindow* top : wxTopLevelWindows) {
        if (top->GetHandle() != grab_widget) continue;
        wxChoice* choice = choice_holding(*top, focus);
        wxButton* button = choice ? default_button(choice) : nullptr;
        if (!button) return 0;
        press(*button);
        return 1;
    }
    return 0;
}

void install_enter_on_choice() {
    using Snooper = int (*)(void*, void*, void*);
    const auto install = gtk_call<unsigned (*)(Snooper, void*)>("gtk_key_snooper_install");
    if (install && gtk_call<void*>("gtk_window_get_type") && gtk_call<void*>("gtk_window_get_focus") &&
        gtk_call<void*>("gtk_widget_is_ancestor") && gtk_call<void*>("g_type_check_instance_is_a") &&
        gtk_call<void*>("gdk_event_get_event_type") && gtk_call<void*>("gdk_event_get_keyval") &&
        gtk_call<void*>("gdk_event_get_state"))
        install(enter_on_choice, nullptr);
}

} // namespace

int App::FilterEvent(wxEvent& event) {
    if (event.GetEventType() == wxEVT_CHAR_HOOK)
        if (wxButton* button = default_button_for_enter(static_cast<wxKeyEvent&>(event))) {
            press(*button);
            return Event_Processed;
        }
    return Event_Skip;
}

void install_wx_assert_handler() {
    wxSetAssertHandler(log_wx_assertion);
}

void end_modal_dialogs(std::function<void()> then) {
    if (!in_main_loop()) end_innermost_modal();
    if (wxTheApp) new WhenBackInMainLoop(std::move(then));
}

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

bool run_on_ui_thread(const std::function<void()>& job) {
    if (wxThread::IsMain()) {
        job();
        return true;
    }
    if (!wxTheApp) return false;
    struct Handshake {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    auto handshake = std::make_shared<Handshake>();
    wxTheApp->CallAfter([handshake, &job] {
        job();
        std::lock_guard<std::mutex> lock(handshake->mutex);
        handshake->finished = true;
        handshake->done.notify_all();
    });
    std::unique_lock<std::mutex> lock(handshake->mutex);
    handshake->done.wait(lock, [&] { return handshake->finished; });
    return true;
}

ProgramLink::Executor ui_thread_executor() {
    return [](std::function<void()> job) {
        if (wxTheApp) wxTheApp->CallAfter([job = std::move(job)] { job(); });
    };
}

void restore_and_raise(wxTopLevelWindow* window) {
    if (!window) return;
    if (window->IsIconized()) window->Iconize(false);
    if (!window->IsMaximized()) window->Restore();
    window->Raise();
}

void raise_visible_windows() {
    for (wxWindow* w : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(w);
        if (!top || !top->IsShown()) continue;
        if (top->IsIconized()) top->Iconize(false);
        top->Raise();
    }
}

bool tray_available() {
    return wxTaskBarIcon::IsAvailable();
}

void attach_system_menu(wxTopLevelWindow* window, std::function<CommandMenu()> build, std::function<void(int)> run,
                        std::function<void()> on_iconize) {
    window->Bind(wxEVT_CONTEXT_MENU, [window, build, run](wxContextMenuEvent&) {
        CommandMenu menu = build();
        if (menu.get()->GetMenuItemCount() == 0) return;
        if (int command = popup_menu(window, menu)) run(command);
    });
    window->Bind(wxEVT_CLOSE_WINDOW, [run](wxCloseEvent& event) {
        if (event.CanVeto()) {
            event.Veto();
            run(kScClose);
        } else {
            event.Skip();
        }
    });
    window->Bind(wxEVT_ICONIZE, [run, on_iconize](wxIconizeEvent& event) {
        if (!event.IsIconized()) {
            // The window's own handlers may follow a restore (a window iconised in place of a
            // missing tray leaves that state).
            event.Skip();
            return;
        }
        if (on_iconize)
            on_iconize();
        else
            run(kScMinimize);
    });
}

wxString wrap_text(wxWindow* window, const wxString& text, int width) {
    // Measured on a memory DC in the window's font: a dialog may not have its widget yet (the
    // message box makes its own when it is shown).
    wxMemoryDC measuring;
    measuring.SetFont(window->GetFont());
    wxString result, line;
    for (wxUniChar c : text) {
        if (c == '\n') {
            result += line + "\n";
            line.clear();
            continue;
        }
        if (!line.empty() && measuring.GetTextExtent(line + c).x > width) {
            result += line + "\n";
            line.clear();
        }
        line += c;
    }
    return result + line;
}

wxIcon make_icon(const wxColour& colour, const wxString& letter, int size) {
    wxBitmap bitmap(size, size);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRoundedRectangle(1, 1, size - 2, size - 2, size / 6);
        dc.SetTextForeground(*wxWHITE);
        wxFont font(wxFontInfo(size / 2).Bold());
        dc.SetFont(font);
        wxSize extent = dc.GetTextExtent(letter);
        dc.DrawText(letter, (size - extent.x) / 2, (size - extent.y) / 2);
    }
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    return icon;
}

} // namespace platform::ui
