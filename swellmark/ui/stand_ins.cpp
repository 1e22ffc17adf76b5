#include "stand_ins.h"

#include "control_ids.h"
#include "forms/controls.h"
#include "frame.h"

#include <string>

namespace swellmark {

namespace {

// Captioned by the window they stand for, so that nobody takes them for the real one.
std::string stand_in_caption(const char* name) {
    return std::string(name) + "（準備中）";
}

} // namespace

StepStandIn::StepStandIn(Frame& frame, const char* name, const char* next)
    : Form(frame.forms(), forms::FormDesign(name, 4545, 2580).titled(stand_in_caption(name))), frame_(frame) {
    new forms::Label(*this, ids::label(1), {240, 240, 4000, 255}, frame.state().AnalysisTitle);
    if (next)
        new forms::CommandButton(*this, ids::command(1), {240, 1680, 1215, 375}, "次へ", [this, next] {
            unload();
            frame_.forms().show(next);
        });
    new forms::CommandButton(*this, ids::command(2), {1560, 1680, 1215, 375}, "解析変更",
                             [this] { frame_.change_analysis(*this); });
    new forms::CommandButton(*this, ids::command(3), {2880, 1680, 1215, 375}, "終了", [this] { frame_.end(); });
}

} // namespace swellmark
