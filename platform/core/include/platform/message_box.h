#pragma once
// One call for every message box of the library and the programs. Window programs install a
// dialog handler; console programs keep the default, which writes "caption: text" (the text
// alone without a caption) to standard error and takes the default answer. Tests install a
// recorder with scripted answers. All texts are code page 932.
// Default answers without a dialog: Ok -> OK; OK/Cancel -> OK; Retry/Cancel -> Cancel;
// Abort/Retry/Ignore -> Abort; Yes/No and Yes/No/Cancel -> the default button when one is
// given, else No.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Values follow the original platform's return codes (IDOK …), which the programs compare with.
enum class MbAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
enum class MbButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MbIcon { None, Error, Warning, Information, Question };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MbButtons buttons = MbButtons::Ok;
    MbIcon icon = MbIcon::None;
    int default_button = -1; // -1 = none given; 0, 1, 2 = the first, second, third button
};

using MessageBoxHandler = std::function<MbAnswer(const MessageBoxRequest&)>;

MbAnswer message_box(const MessageBoxRequest& request);
MbAnswer message_box(const std::string& text, const std::string& caption = {}, MbButtons buttons = MbButtons::Ok,
                     MbIcon icon = MbIcon::None, int default_button = -1);

// Installs a handler (an empty one restores the default) and returns the previous one.
MessageBoxHandler set_message_box_handler(MessageBoxHandler handler);

// What the default handler does: write to standard error, return the default answer.
MbAnswer message_box_to_stderr(const MessageBoxRequest& request);
MbAnswer default_answer(const MessageBoxRequest& request);

// A box's text as logs of boxes write it, on one line: line feeds as "\n", carriage returns
// dropped.
std::string log_line_text(const std::string& text);

// A box the library shows while it loads (from its static initialisation), before the program
// has had a chance to install a dialog handler. An installed handler (a test's recorder) still
// receives it. Otherwise it is always written to standard error as by the default handler, and
// a window program with a display (DISPLAY or WAYLAND_DISPLAY set) also shows it in a dialog
// through the helper program corvane-msgbox from the suite's program folder, whose exit status
// is the answer. When the helper cannot run or gives no answer the buttons allow, the default
// answer stands.
MbAnswer load_time_message_box(const MessageBoxRequest& request);
MbAnswer load_time_message_box(const std::string& text, const std::string& caption = {},
                               MbButtons buttons = MbButtons::Ok, MbIcon icon = MbIcon::None, int default_button = -1);

// True when the running executable carries the window-program mark: the exported symbol
// corvane_window_program that platform/ui's window programs are linked with. It is found
// before any of the program's own code runs, which is what a box during loading needs.
bool is_window_program();

// The helper's command line, argv[0] included:
//   corvane-msgbox BUTTONS ICON DEFAULT CAPTION TEXT
// BUTTONS is ok, okcancel, abortretryignore, yesnocancel, yesno or retrycancel; ICON is none,
// error, warning, information or question; DEFAULT is the default button (-1, 0, 1, 2);
// CAPTION and TEXT are code page 932 bytes as they are.
std::vector<std::string> message_box_helper_arguments(const MessageBoxRequest& request);
// Reads that command line back; nothing when it is malformed.
std::optional<MessageBoxRequest> parse_message_box_helper_arguments(const std::vector<std::string>& args);
// Whether the answer is one of the buttons' answers (what the helper's exit status may be).
bool answer_fits_buttons(MbButtons buttons, MbAnswer answer);

} // namespace platform
