#pragma once
// WAITAP, the over-reaction scan by trading day (analyses 9 and 11): "実　　　　行" counts every
// listed stock's over-reactions on the reference calendar, the button then reads "中　　　止"
// and stops it. A scan that went through shows the bar graph APPEAR, a stopped one the menu; a
// close while idle returns to the menu.
#include "scan_window.h"

#include <engine/over_reaction_scan.h>

namespace swellmark {

class ReactionScanWindow : public ScanWindow {
public:
    explicit ReactionScanWindow(Frame& frame);

protected:
    void on_load() override;
    bool scan_running() const override { return scan_.running(); }
    void press() override;
    bool close_when_idle() override;

private:
    OverReactionScan scan_;
    forms::Label* label2_;
    forms::CommandButton* command1_;
};

} // namespace swellmark
