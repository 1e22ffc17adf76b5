#pragma once
// What the position-method dialogs' rules reach outside their controls: the settings object,
// the codes they list, message boxes and the beep. The windows fill it from the program; tests
// script it. The stock edition fills the same slots with its own codes and texts.
#include "core/data/app_profile.h"

#include <platform/message_box.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvid {

struct DialogServices {
    PAppProfile* profile = nullptr;
    // The code tables the lists and names come from: the program's.
    std::shared_ptr<const CodeTables> code_tables;
    // The edition's string resources.
    std::function<std::string_view(int id)> load_string;
    // Every code the lists offer (kind flag 2), ascending.
    std::function<std::vector<std::int32_t>()> codes;
    // "code  name" of a code.
    std::function<std::string(std::int32_t code)> code_label;
    // The caption of the dialogs' boxes.
    std::string box_caption;
    std::function<void()> beep;
    // An edit that the user may read but not change.
    std::function<void(int id, bool read_only)> set_read_only;
    // The stock edition's option pages: presets of three months and one year only, a default
    // width of at most ten years, the tax methods, and an optimiser summary of the N range alone.
    bool stock_options = false;

    platform::MbAnswer Box(const std::string& text, platform::MbButtons buttons = platform::MbButtons::Ok,
                           platform::MbIcon icon = platform::MbIcon::Error) const {
        return platform::message_box(text, box_caption, buttons, icon);
    }
    std::string String(int id) const { return load_string ? std::string(load_string(id)) : std::string(); }
    const CodeTables& Codes() const { return code_tables ? *code_tables : CodeTables::Empty(); }
    void Beep() const {
        if (beep) beep();
    }
};

// The futures edition's: its strings, the codes of kind flag 2 and the program's title.
DialogServices FuturesDialogServices(PAppProfile* profile);

} // namespace morvid
