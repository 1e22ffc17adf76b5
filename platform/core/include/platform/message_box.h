#pragma once
// One call for every message box of the library and the programs. Window programs install a
// dialog handler; console programs keep the default, which writes "caption: text" (the text
// alone without a caption) to standard error and takes the default answer. Tests install a
// recorder with scripted answers. All texts are code page 932.
// Default answers without a dialog: Ok -> OK; OK/Cancel -> OK; Retry/Cancel -> Cancel;
// Abort/Retry/Ignore -> Abort; Yes/No and Yes/No/Cancel -> the default button when one is
// given, else No.
#include <functional>
#include <string>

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

} // namespace platform
