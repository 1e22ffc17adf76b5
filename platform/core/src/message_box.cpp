#include <platform/message_box.h>
#include <platform/text_encoding.h>

#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

std::mutex handler_mutex;

MessageBoxHandler& installed_handler() {
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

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

MbAnswer message_box_to_stderr(const MessageBoxRequest& request) {
    std::string line = request.caption.empty() ? request.text : request.caption + ": " + request.text;
    line += '\n';
    text::write_console(STDERR_FILENO, line);
    return default_answer(request);
}

MbAnswer message_box(const MessageBoxRequest& request) {
    // Call a copy outside the lock: a handler may show another box or swap the handler.
    MessageBoxHandler handler;
    {
        std::lock_guard lock(handler_mutex);
        handler = installed_handler();
    }
    if (!handler) return message_box_to_stderr(request);
    return handler(request);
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

MessageBoxHandler set_message_box_handler(MessageBoxHandler handler) {
    std::lock_guard lock(handler_mutex);
    MessageBoxHandler previous = std::move(installed_handler());
    installed_handler() = std::move(handler);
    return previous;
}

} // namespace platform
