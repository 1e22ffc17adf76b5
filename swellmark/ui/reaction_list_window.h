#pragma once
// MAKLST, the over-reaction list for one date (analyses 10 and 12): at once the progress window
// and the result. "実　　　　行" scans every listed stock and lists those whose over-reaction
// falls on ChosenDate; the button then reads "中　　　止" and stops it, which clears the list
// and returns to the menu. A finished list stays until a button leads on.
#include "scan_window.h"

#include <engine/over_reaction_list.h>

#include <array>

namespace swellmark {

class ReactionListWindow : public ScanWindow {
public:
    explicit ReactionListWindow(Frame& frame);

protected:
    void on_load() override;
    bool scan_running() const override { return list_.running(); }
    void press() override;

private:
    // The lines found since the list box was last brought up to date.
    void show_new_lines();

    OverReactionList list_;
    forms::ListBox* list1_;
    forms::Label* label1_;
    forms::Label* label3_;
    forms::Label* label4_;
    forms::CommandButton* command4_;
    std::array<forms::CommandButton*, 2> leave_buttons_{}; // "パラメタ変更", "解析変更"
};

} // namespace swellmark
