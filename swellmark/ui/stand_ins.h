#pragma once
// Windows that hold the place of the scans still to come: each is captioned with the window it
// stands for, shows the analysis's title, and offers the way on that the real window offers (the
// next window of a scan or a dialog).
#include "forms/controls.h"
#include "forms/form.h"

namespace swellmark {

class Frame;

// A dialog, scan or result window of analyses 8 to 12: "次へ" shows `next` (none: no such
// button), "解析変更" the menu, "終了" the end.
class StepStandIn : public forms::Form {
public:
    StepStandIn(Frame& frame, const char* name, const char* next);

private:
    Frame& frame_;
};

} // namespace swellmark
