#pragma once
// Windows that hold the place of the charts still to come: each is captioned with the window it
// stands for, shows the analysis's title (and the stock loaded), and offers the result windows'
// four buttons.
#include "forms/controls.h"
#include "forms/form.h"

namespace swellmark {

class Frame;

// A candlestick or wave result window (analyses 1 to 8), at the top-left with the picker's size.
class ResultStandIn : public forms::Form {
public:
    ResultStandIn(Frame& frame, const char* name);

protected:
    void on_load() override;

private:
    Frame& frame_;
    forms::Label* stock_;
};

} // namespace swellmark
