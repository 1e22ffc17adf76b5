/*
 * Lets dialog rules run in tests without a window. A test takes a fresh profile, builds the rules
 * on it and calls wire to connect them with a control model. The list helpers then look into what
 * the rules put in the model.
 */
#pragma once
// A headless dialog: the control model wired to the reactions of a dialog's rules.
#include "common/instrument/control_model.h"

#include <platform/settings_store.h>

#include <gtest/gtest.h>

#include <string>

namespace common::selection::test {

// A profile of its own for each test, so that "LastSelection" starts empty.
inline platform::Profile fresh_profile() {
    // current_test_info is null outside a running test, so this cannot serve a global. A second
    // call in one test clears the same profile again.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string application = std::string("lumet-") + info->test_suite_name() + "-" + info->name();
    platform::settings::delete_tree(platform::Hive::User, platform::Profile(application).key(""));
    return platform::Profile(application);
}

// Connects just the handlers the dialog class has. The callbacks hold a reference, so the dialog
// must be alive whenever the model raises an event.
template <typename Dialog> void wire(common::instrument::ControlModel& controls, Dialog& dialog) {
    if constexpr (requires { dialog.OnTextChanged(0); })
        controls.on_text = [&dialog](int id) { dialog.OnTextChanged(id); };
    if constexpr (requires { dialog.OnSelectionChanged(0); })
        controls.on_selection = [&dialog](int id) { dialog.OnSelectionChanged(id); };
    if constexpr (requires { dialog.OnClicked(0); }) controls.on_click = [&dialog](int id) { dialog.OnClicked(id); };
    dialog.Attach(controls);
}

inline std::vector<std::string> items(const common::instrument::ControlModel& controls, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < controls.item_count(id); ++i)
        out.push_back(controls.item_text(id, i));
    return out;
}

inline int position_of(const common::instrument::ControlModel& controls, int id, const std::string& text) {
    for (int i = 0; i < controls.item_count(id); ++i)
        if (controls.item_text(id, i) == text) return i;
    return -1;
}

} // namespace common::selection::test
