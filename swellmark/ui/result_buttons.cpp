/*
 * Puts the result windows' buttons on a form and hands each click to the frame.
 */
#include "result_buttons.h"

#include "control_ids.h"
#include "forms/controls.h"
#include "frame.h"

namespace swellmark {

void add_result_buttons(forms::Form& window, Frame& frame, const ResultButtonPlaces& places, NextStock next,
                        const char* end_caption) {
    // The handlers run after this function has returned, so each keeps copies of these pointers;
    // window and frame must both live as long as a button can be clicked.
    forms::Form* w = &window;
    Frame* f = &frame;
    new forms::CommandButton(window, ids::command(1), places.other_stock, "銘柄変更",
                             [w, f, next] { f->other_stock(*w, next == NextStock::First); });
    new forms::CommandButton(window, ids::command(2), places.parameters, "パラメタ変更",
                             [w, f] { f->change_parameters(*w); });
    new forms::CommandButton(window, ids::command(3), places.analysis, "解 析 変 更",
                             [w, f] { f->change_analysis(*w); });
    new forms::CommandButton(window, ids::command(4), places.end, end_caption, [f] { f->end(); });
}

} // namespace swellmark
