#pragma once
// GTK gives the menu items of the framework's own commands (exit, close, open, save...) the
// stock keys of their kind (Ctrl+Q, Ctrl+W...) when their label names none: the item shows the
// key and answers it although the program's key tables do not hold it.
class wxMenuBar;

namespace platform::ui {

// Takes those keys off every item of the bar whose label names no key of its own, so the menus
// show, and answer, only the keys the program gives.
void drop_stock_keys(wxMenuBar& bar);

} // namespace platform::ui
