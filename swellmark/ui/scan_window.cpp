/*
 * Gives the scan windows their common steps: a press prepares the display, the hooks keep events
 * and the progress bar moving while the scan works, and the return functions end at the menu. A
 * derived window must create the progress bar before its first press, since progress_ starts out
 * null.
 */
#include "scan_window.h"

#include "forms/palette.h"
#include "forms/runtime.h"
#include "frame.h"

#include <engine/route.h>

namespace swellmark {

using namespace forms::palette;

ScanWindow::ScanWindow(Frame& frame, const forms::FormDesign& design) : Form(frame.forms(), design), frame_(frame) {}

ScanHooks ScanWindow::hooks(std::function<void()> after_progress) {
    return {[] { forms::yield(); }, [this, after = std::move(after_progress)](int index) {
                // progress_ is read when a stock is reported, not when the hooks are made, so
                // hooks() may be called before the bar exists.
                progress_->set_value(index);
                if (after) after();
            }};
}

void ScanWindow::begin_press(forms::Label& instruction, const char* text) {
    forms::set_hourglass(true);
    instruction.set_fore_color(Red);
    instruction.set_text(text);
    progress_->set_range(0, frame_.state().listed_count());
}

void ScanWindow::return_after_stop(const std::string& box_caption) {
    forms::set_hourglass(false);
    forms::message_box("「ＯＫ」ボタンをクリックするとメニューへ戻ります", platform::MbButtons::Ok,
                       platform::MbIcon::None, box_caption);
    unload();
    frame_.forms().show(window::Menu);
}

void ScanWindow::return_without_data() {
    forms::set_hourglass(false);
    forms::message_box("データが無いため表示できません。", platform::MbButtons::Ok, platform::MbIcon::Warning);
    unload();
    frame_.forms().show(window::Menu);
}

bool ScanWindow::on_close_box() {
    if (scan_running()) {
        press();
        return false;
    }
    return close_when_idle();
}

} // namespace swellmark
