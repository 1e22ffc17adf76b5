#include "runtime.h"

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/evtloop.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace swellmark::forms {

namespace {

std::string& title() {
    static std::string text;
    return text;
}

std::vector<std::function<void()>>& releases() {
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

void set_application_title(std::string cp932) {
    title() = std::move(cp932);
}

const std::string& application_title() {
    return title();
}

platform::MbAnswer message_box(const std::string& text, platform::MbButtons buttons, platform::MbIcon icon,
                               const std::string& caption) {
    return platform::message_box(text, caption.empty() ? application_title() : caption, buttons, icon);
}

void yield() {
    if (!wxTheApp) return;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->Yield(true);
    else
        wxTheApp->ProcessPendingEvents();
}

void set_hourglass(bool on) {
    if (!wxTheApp) return;
    wxSetCursor(on ? *wxHOURGLASS_CURSOR : wxNullCursor);
}

void at_end(std::function<void()> release) {
    releases().push_back(std::move(release));
}

void End(int exit_code) {
    // Taken off the list first: a release that fails at runtime ends the program again.
    std::vector<std::function<void()>> pending;
    pending.swap(releases());
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        (*it)();
    // The toolkit is left as it is: End may be called under a modal loop whose dialog lives on
    // the stack, and nothing returns into any of it.
    std::fflush(nullptr);
    std::exit(exit_code);
}

void fail_at_runtime(std::uint32_t code, const std::string& description) {
    char number[16];
    std::snprintf(number, sizeof number, "%08X", static_cast<unsigned>(code));
    message_box(std::string("実行時エラー 0x") + number + "\n\n" + description, platform::MbButtons::Ok,
                platform::MbIcon::Error);
    End(1);
}

} // namespace swellmark::forms
