#pragma once
// WAITSC, the all-stock wave scan: "実　　　行" scans every listed stock, the button then reads
// "中　　　止" and stops it; a scan that went through hands over to the histogram TWORED, a
// stopped one returns to the menu.
#include "scan_window.h"

#include <engine/wave_scan.h>

namespace swellmark {

class WaveScanWindow : public ScanWindow {
public:
    explicit WaveScanWindow(Frame& frame);

protected:
    void on_load() override;
    bool scan_running() const override { return scan_.running(); }
    void press() override;

private:
    WaveScan scan_;
    forms::Label* label2_;
    forms::CommandButton* command1_;
};

} // namespace swellmark
