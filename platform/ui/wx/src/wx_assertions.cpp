// A wx assertion is written to standard error as one marked line, never shown as a dialog.
#include <platform/ui/app.h>

#include <wx/string.h>

#include <cstdio>
#include <string>

namespace platform::ui {

namespace {

void log_wx_assertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                      const wxString& message) {
    std::string text = std::string(kWxAssertionMark) + file.utf8_string() + ":" + std::to_string(line) + " in " +
                       function.utf8_string() + "(): " + condition.utf8_string();
    if (!message.empty()) text += ": " + message.utf8_string();
    text += "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace

void install_wx_assert_handler() {
    wxSetAssertHandler(log_wx_assertion);
}

} // namespace platform::ui
