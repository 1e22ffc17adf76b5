#pragma once
// ViewFrame: what the views of the position-method programs ask of the window around them: the
// child frame's display period and start date, the main frame's status bar, the document's
// context menu, the save dialog of a text export, and which edition of the program runs. The
// program's child frame implements it; tests fake it.
#include <ledra/date.h>

#include <platform/ui/canvas.h>

#include <optional>
#include <string>
#include <vector>

namespace morvid {

// What the stock edition's views do differently from the futures edition's. One edition runs
// per program; the frame hands it to its views.
struct ViewEdition {
    bool stock = false;
    // The product line of printed page footers (string 158 of the edition).
    std::string product;
    // How much thinner than the system's the scroll bars are taken when a text view decides
    // which bars it needs (a bordered window's bars).
    int scroll_bar_trim = 1;
    // A text view scrolls to the pending line even when all lines fit in the window.
    bool pending_line_always = false;
    // A click on a text line shows its status text.
    bool status_on_click = true;
    // The first column of a new sheet, in cells.
    int sheet_first_column = 8;
    // Price rows write the volume as a plain whole number (no volume factor).
    bool plain_volume = false;
};

// The futures edition's.
const ViewEdition& FuturesEdition();
// The stock edition's, with its product line.
ViewEdition StockEdition(std::string product);

// Context menus of the views (menu resources).
inline constexpr int MENU_CHART = 165;
inline constexpr int MENU_TEXT = 167;

// Commands the views serve or refuse.
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_COPY_ALL = 33017;
inline constexpr int ID_FILE_SAVE_TEXT = 57603;

class ViewFrame {
public:
    virtual ~ViewFrame() = default;

    // The display period in bars; negative when the frame has none (the views then take the
    // profile's default).
    virtual int GetPeriod() const = 0;
    // The first date of the period; no date: the period ends at the newest bar.
    virtual ledra::Date GetStartDate() const = 0;
    // Whether the frame is maximized (a maximized frame is never fitted to its view).
    virtual bool IsMaximized() const { return false; }
    // The message pane of the main frame's status bar.
    virtual void SetStatusText(const std::string& text) = 0;
    // Pops the menu resource up at a client point of the view, without the listed commands,
    // and runs the command chosen (the document removes its own first).
    virtual void ShowContextMenu(int menu, platform::ui::Point point, const std::vector<int>& removal) = 0;
    // The save dialog of a text export, proposing the name; the chosen path (as on disk) or
    // nothing when cancelled.
    virtual std::optional<std::string> AskTextFileName(const std::string& name) = 0;
    virtual const ViewEdition& Edition() const { return FuturesEdition(); }
};

} // namespace morvid
