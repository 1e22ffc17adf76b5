/*
 * Shows a message box through whichever handler the program has installed, and otherwise writes
 * the text to standard error and settles on a default answer. The load-time variant can also start
 * a separate helper program when no handler is there yet. Request and answer cross to that helper
 * as command-line words and an exit code, so the builder and the parser of those words share the
 * same name tables. An answer from the helper counts only if it is one the box's buttons could
 * give.
 */
#include <platform/message_box.h>
#include <platform/process.h>
#include <platform/text_encoding.h>

#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

// Guards the handler in installed_handler; it is held only to copy or swap it, never while a
// handler runs.
std::mutex handler_mutex;

// Built at first use, so a box shown during another file's static initialisation finds it
// constructed.
MessageBoxHandler& installed_handler() {
    static MessageBoxHandler handler;
    return handler;
}

MessageBoxHandler current_handler() {
    std::lock_guard lock(handler_mutex);
    return installed_handler();
}

// The position is the enum's value: message_box_helper_arguments indexes with it and
// enum_from_name turns it back. A new MbButtons or MbIcon value needs its name at the same place.
const char* const button_names[] = {"ok", "okcancel", "abortretryignore", "yesnocancel", "yesno", "retrycancel"};
const char* const icon_names[] = {"none", "error", "warning", "information", "question"};

// Exact comparison, case included; the index of the match becomes the enum value.
template <typename Enum, std::size_t N>
std::optional<Enum> enum_from_name(const char* const (&names)[N], const std::string& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<Enum>(i);
    return std::nullopt;
}

// A variable that is set but empty counts as no display.
bool display_available() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Runs the helper and waits for the person to answer; nothing when it could not show the box.
std::optional<MbAnswer> ask_through_helper(const MessageBoxRequest& request) {
    auto helper = Process::start(suite_program("corvane-msgbox"), message_box_helper_arguments(request));
    if (!helper || helper->wait_for(-1) != WaitResult::Ended || !helper->exit_code()) return std::nullopt;
    int code = *helper->exit_code();
    // The exit code is checked against the range of answers before the cast, since a helper that
    // failed may end with any code.
    if (code < static_cast<int>(MbAnswer::Ok) || code > static_cast<int>(MbAnswer::No)) return std::nullopt;
    auto answer = static_cast<MbAnswer>(code);
    // A valid answer can still be wrong for this box, such as Yes from one that had only OK and
    // Cancel.
    if (!answer_fits_buttons(request.buttons, answer)) return std::nullopt;
    return answer;
}

} // namespace

// The answer taken when nobody can be asked. Only the Yes/No boxes look at default_button: with
// YesNo, 0 gives Yes and anything else, -1 included, gives No. AbortRetryIgnore and RetryCancel
// give Abort and Cancel whatever the default, so that an unattended program does not retry for
// ever.
MbAnswer default_answer(const MessageBoxRequest& request) {
    switch (request.buttons) {
    case MbButtons::Ok:
    case MbButtons::OkCancel:
        return MbAnswer::Ok;
    case MbButtons::RetryCancel:
        return MbAnswer::Cancel;
    case MbButtons::AbortRetryIgnore:
        return MbAnswer::Abort;
    case MbButtons::YesNo:
        return request.default_button == 0 ? MbAnswer::Yes : MbAnswer::No;
    case MbButtons::YesNoCancel:
        if (request.default_button == 0) return MbAnswer::Yes;
        if (request.default_button == 2) return MbAnswer::Cancel;
        return MbAnswer::No;
    }
    return MbAnswer::Ok;
}

// Caption "Save" and text "Disk full" give the line "Save: Disk full". A failed write does not
// change the answer.
MbAnswer message_box_to_stderr(const MessageBoxRequest& request) {
    std::string line = request.caption.empty() ? request.text : request.caption + ": " + request.text;
    line += '\n';
    text::write_console(STDERR_FILENO, line);
    return default_answer(request);
}

// Without a handler this never starts the helper; only load_time_message_box does.
MbAnswer message_box(const MessageBoxRequest& request) {
    // Call a copy outside the lock: a handler may show another box or swap the handler.
    MessageBoxHandler handler = current_handler();
    if (!handler) return message_box_to_stderr(request);
    return handler(request);
}

// An installed handler takes the request alone: neither the line on standard error nor the helper
// is used then.
MbAnswer load_time_message_box(const MessageBoxRequest& request) {
    if (MessageBoxHandler handler = current_handler()) return handler(request);
    // The line comes first: it stays whatever becomes of the dialog.
    MbAnswer answer = message_box_to_stderr(request);
    // A console program, or one without a display, keeps the default answer.
    if (!is_window_program() || !display_available()) return answer;
    // When the helper gives no usable answer, the default already worked out stands.
    return ask_through_helper(request).value_or(answer);
}

MbAnswer load_time_message_box(const std::string& text, const std::string& caption, MbButtons buttons, MbIcon icon,
                               int default_button) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.buttons = buttons;
    request.icon = icon;
    request.default_button = default_button;
    return load_time_message_box(request);
}

// Only the symbol's presence counts, not its value. The executable must export it dynamically, or
// dlsym does not see it.
bool is_window_program() {
    // The executable comes first in the global scope, and its symbols are in place before any
    // initialiser runs, so this answers even from the library's static initialisation.
    return ::dlsym(RTLD_DEFAULT, "corvane_window_program") != nullptr;
}

// The order is the one parse_message_box_helper_arguments reads: program name, buttons, icon,
// default button, caption, text.
std::vector<std::string> message_box_helper_arguments(const MessageBoxRequest& request) {
    return {"corvane-msgbox",
            button_names[static_cast<int>(request.buttons)],
            icon_names[static_cast<int>(request.icon)],
            std::to_string(request.default_button),
            request.caption,
            request.text};
}

// Takes the whole argument list, program name at index 0 included but not checked. Any unknown
// word or other count gives nothing rather than a half-filled request.
std::optional<MessageBoxRequest> parse_message_box_helper_arguments(const std::vector<std::string>& args) {
    if (args.size() != 6) return std::nullopt;
    auto buttons = enum_from_name<MbButtons>(button_names, args[1]);
    auto icon = enum_from_name<MbIcon>(icon_names, args[2]);
    if (!buttons || !icon) return std::nullopt;
    // Each place is one more than the number it names: "-1" is found at 0 and "2" at 3, hence the
    // subtraction below. Other numbers are refused.
    static const char* const defaults[] = {"-1", "0", "1", "2"};
    auto default_index = enum_from_name<int>(defaults, args[3]);
    if (!default_index) return std::nullopt;
    MessageBoxRequest request;
    request.buttons = *buttons;
    request.icon = *icon;
    request.default_button = *default_index - 1;
    request.caption = args[4];
    request.text = args[5];
    return request;
}

// Must agree with the buttons each kind of box offers; ask_through_helper throws away an answer
// refused here.
bool answer_fits_buttons(MbButtons buttons, MbAnswer answer) {
    switch (buttons) {
    case MbButtons::Ok:
        return answer == MbAnswer::Ok;
    case MbButtons::OkCancel:
        return answer == MbAnswer::Ok || answer == MbAnswer::Cancel;
    case MbButtons::AbortRetryIgnore:
        return answer == MbAnswer::Abort || answer == MbAnswer::Retry || answer == MbAnswer::Ignore;
    case MbButtons::YesNoCancel:
        return answer == MbAnswer::Yes || answer == MbAnswer::No || answer == MbAnswer::Cancel;
    case MbButtons::YesNo:
        return answer == MbAnswer::Yes || answer == MbAnswer::No;
    case MbButtons::RetryCancel:
        return answer == MbAnswer::Retry || answer == MbAnswer::Cancel;
    }
    return false;
}

MbAnswer message_box(const std::string& text, const std::string& caption, MbButtons buttons, MbIcon icon,
                     int default_button) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.buttons = buttons;
    request.icon = icon;
    request.default_button = default_button;
    return message_box(request);
}

// Gives back the handler that was in place so the caller can restore it; an empty one returns to
// standard error. A thread that copied the old handler just before the swap may still call it
// afterwards.
MessageBoxHandler set_message_box_handler(MessageBoxHandler handler) {
    std::lock_guard lock(handler_mutex);
    MessageBoxHandler previous = std::move(installed_handler());
    installed_handler() = std::move(handler);
    return previous;
}

// Keeps a text on one log line: "a\r\nb" becomes a, a backslash, n, b. Carriage returns are
// dropped, also those without a line feed.
std::string log_line_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

} // namespace platform
