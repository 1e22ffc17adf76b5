/*
 * Decides how the receiver's calls reach the user and how long the receivers wait. The factory
 * tries a scripted interface first in the test build, then the wx dialogs if a wxTheApp exists,
 * and last the console. The wx class runs each dialog in a lambda on the UI thread, and when that
 * thread can't take it, the same request goes to the console member, so settings, name questions
 * and errors still have somewhere to go. Timing keeps its own defaults unless a positive number in
 * the test build's environment replaces them.
 */
#include "moji_ui_factory.h"

#ifdef CORMOJI_WITH_WX
#include "moji_dialogs.h"

#include <platform/ui/app.h>
#include <platform/ui/window_handle.h>

#include <wx/app.h>
#include <wx/utils.h>
#endif

#include <cstdlib>

namespace cormoji {

namespace {

#ifdef CORMOJI_WITH_WX
// The window program's dialogs, shown on its UI thread while the calling thread waits, each
// owned by the window the handle names (the progress dialog during an import).
class WxMojiUi : public MojiUi {
public:
    void edit_settings(platform::Handle parent, const std::string& settings_file) override {
        if (!platform::ui::run_on_ui_thread([&] {
                // Declared before the dialog, so destroyed after it: SettingsDialog keeps only a
                // reference to these settings.
                const MojiSettings settings(settings_file);
                SettingsDialog dialog(platform::ui::window_from_handle(parent), settings);
                dialog.ShowModal();
            }))
            console_.edit_settings(parent, settings_file);
    }
    std::optional<int> ask_code(platform::Handle owner, const std::string& name) override {
        // The lambda fills this through a reference before the call returns. Empty after a dialog
        // means the user gave no code, which is not the same as the dialog failing to run; only
        // the latter asks the console.
        std::optional<int> code;
        if (!platform::ui::run_on_ui_thread([&] {
                NameDialog dialog(platform::ui::window_from_handle(owner), name);
                dialog.ShowModal();
                code = dialog.code();
            }))
            return console_.ask_code(owner, name);
        return code;
    }
    void show_error(platform::Handle owner, const std::string& message) override {
        if (!platform::ui::run_on_ui_thread([&] {
                ErrorDialog dialog(platform::ui::window_from_handle(owner), message);
                dialog.ShowModal();
            }))
            console_.show_error(owner, message);
    }
    // The result is ignored because a missing UI thread has no cursor to change. wx counts nested
    // busy cursors, so each true needs its own false.
    void set_busy(bool busy) override {
        platform::ui::run_on_ui_thread([busy] {
            if (busy)
                wxBeginBusyCursor();
            else
                wxEndBusyCursor();
        });
    }

private:
    ConsoleMojiUi console_;
};
#endif

int environment_number(const char* name, int fallback) {
#ifdef CORVANE_TEST_HOOKS
    const char* text = std::getenv(name);
    if (text && *text) {
        // atoi gives 0 for text that isn't a number, so "abc", "0" and "-5" all leave the
        // fallback, while "20" gives 20.
        const int value = std::atoi(text);
        if (value > 0) return value;
    }
#else
    (void)name;
#endif
    return fallback;
}

} // namespace

std::unique_ptr<MojiUi> make_moji_ui() {
#ifdef CORVANE_TEST_HOOKS
    if (std::unique_ptr<MojiUi> scripted = scripted_ui_from_environment()) return scripted;
#endif
#ifdef CORMOJI_WITH_WX
    if (wxTheApp) return std::make_unique<WxMojiUi>();
#endif
    return std::make_unique<ConsoleMojiUi>();
}

Timing receiver_timing() {
    Timing timing;
    timing.wait_ms = environment_number("CORVANE_MOJI_WAIT_MS", timing.wait_ms);
    timing.tries = environment_number("CORVANE_MOJI_TRIES", timing.tries);
    return timing;
}

} // namespace cormoji
