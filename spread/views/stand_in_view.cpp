/*
 * Draws two lines of text, the window's title and under it a fixed notice.
 */
#include "views/stand_in_view.h"

#include <platform/ui/grid/table_window.h>

namespace corspr {

void StandInView::OnDraw(platform::ui::Canvas& canvas) {
    // When printing, the canvas keeps its own font. A font is set before text_extent, so that the
    // measured sizes are those of the text drawn.
    if (!printing())
        if (const platform::ui::Font* font = platform::ui::TableWindow::GetFont()) canvas.set_font(font);
    canvas.set_transparent_background(true);
    canvas.set_text_color(canvas.system_color(platform::ui::SystemColor::WindowText));
    const platform::ui::Size line = canvas.text_extent(what_);
    canvas.draw_text({10, 10, 10 + line.cx, 10 + line.cy}, what_, platform::ui::DtLeft | platform::ui::DtNoClip);
    // The note starts six units below the measured first line.
    const platform::ui::Size note = canvas.text_extent(StandInText);
    canvas.draw_text({10, 16 + line.cy, 10 + note.cx, 16 + line.cy + note.cy}, StandInText,
                     platform::ui::DtLeft | platform::ui::DtNoClip);
}

} // namespace corspr
