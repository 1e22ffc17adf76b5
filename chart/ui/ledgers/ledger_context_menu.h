#pragma once
// The ledger tables' context menus and right button: a right press first selects the cell as a
// left press would, then goes on as usual; the menu opens at the mouse, or 5 pixels inside the
// top-left corner when asked from the keyboard, and its commands go to the table.
#include <platform/ui/view_window.h>

#include <functional>
#include <vector>

namespace chart {

struct LedgerMenuItem {
    int command; // 0: a separator
    const char* text;
    bool radio = false;
};

struct LedgerContextMenu {
    int resource = 0;
    std::vector<LedgerMenuItem> items;
    std::function<bool(int command)> enabled;
    std::function<bool(int command)> checked;
};

// Menu 145 of the option ledger and 142 of the spread ledger.
LedgerContextMenu OptionLedgerMenu(std::function<bool(int)> enabled);
LedgerContextMenu SpreadLedgerMenu(std::function<bool(int)> enabled, std::function<bool(int)> checked);

void BindLedgerContextMenu(platform::ui::ViewWindow& window, LedgerContextMenu menu);

} // namespace chart
