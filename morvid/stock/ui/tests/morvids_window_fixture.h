#pragma once
// The fixture of morvids' window tests: the program started on a screen of the test's own with
// its own settings, driven by menus, clicks and keys as a user drives it.
#include "../../../core/ui/tests/morvid_window_user.h"

#include <platform/settings_store.h>

#include <stdlib.h>

#include <string>

namespace morvids_window {

using namespace morvid_window;

inline const std::string MAIN = "Morvid株式版";
inline constexpr const char* PROFILE_KEY = "Software\\Corvane\\morvid";
const std::string BOX = "morvid";
const std::string SETTINGS = "Morvid  キザミ設定";

class MorvidsAsAUser : public MorvidUser<MAIN> {
protected:
    void SetUp() override {
        platform::settings::delete_tree(platform::Hive::User, PROFILE_KEY);
        // A lettered code first: the favourites are code texts.
        platform::settings::set_string(platform::Hive::User, std::string(PROFILE_KEY) + "\\Favorites", "Codes",
                                       "7203,130");
        ::setenv("CORVANE_TEST_SPLASH_MS", "300", 1);
    }
    // Whether a control is on the screen (a hidden one may not be listed at all) or enabled.
    static bool Shown(WindowProgram& program, const std::string& title, int id) {
        const auto control = program.control(title, id);
        return control && control->shown;
    }
    static bool Enabled(WindowProgram& program, const std::string& title, int id) {
        const auto control = program.control(title, id);
        return control && control->enabled;
    }

    // Answers a box with OK after checking its text.
    using MorvidUser::Answer;
    static void Answer(WindowSession& session, WindowProgram& program, const std::string& text) {
        Answer(session, program, BOX, text);
    }

    // morvids started on the session, once its main window titled after the prefix shows and the
    // splash, kept above every window for its time, has gone: a user acts from then on.
    static testing_support::ShownProgram StartShown(WindowSession& session, const std::string& prefix = MAIN) {
        return testing_support::start_shown(session, "morvids", [&prefix](WindowProgram& program) {
            if (!MainWindow(program, prefix) || !program.wait_until_gone(SPLASH)) return std::optional<WindowState>();
            return MainWindow(program, prefix);
        });
    }

    static void NoAutoOpen() {
        platform::settings::set_number(platform::Hive::User, std::string(PROFILE_KEY) + "\\General", "AutoOpen", 0);
    }
};

} // namespace morvids_window
