#pragma once
// The window that owns the font a program's tables draw and measure with: the main frame, which
// keeps the font the user chose. A table reaches it through its own window (ViewWindow): the
// nearest owner among the window's parents, else the application's top window.
#include <platform/ui/canvas.h>

namespace platform::ui {

class TableFontOwner {
public:
    // None: the canvas's default font. It must live as long as the owner; the tables take a new
    // one up at their next update.
    virtual const Font* table_font() const = 0;

protected:
    ~TableFontOwner() = default;
};

} // namespace platform::ui
