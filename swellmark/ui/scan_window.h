#pragma once
// What the windows of the all-stock scans share (WAITSC, WAITAP, MAKLST): the scan runs inside
// the click handler of the window's button and lets pending events run once per stock taken,
// so that a second press, or a close of the window, reaches the window while it works and
// stops the scan. A close during a scan is refused and acts as that press: the window goes
// only once its loop has ended on the stop path, never under its own loop.
#include "forms/controls.h"
#include "forms/form.h"

#include <engine/all_stock_scan.h>

namespace swellmark {

class Frame;

class ScanWindow : public forms::Form {
protected:
    ScanWindow(Frame& frame, const forms::FormDesign& design);

    // Yield through the forms layer (disabling nothing) and the progress bar's value, then
    // `after_progress`.
    ScanHooks hooks(std::function<void()> after_progress = {});
    // The button's first steps on every press: hourglass, the instruction in red, the bar's range.
    void begin_press(forms::Label& instruction, const char* text);
    // The stop path once the loop has ended: the box, then the window goes and the menu comes.
    void return_after_stop(const std::string& box_caption = {});
    // The scan cannot run without the reference stock: the box, the menu.
    void return_without_data();

    bool on_close_box() override;
    virtual bool scan_running() const = 0;
    virtual void press() = 0;
    // A close while no scan runs; true lets the window close as any other.
    virtual bool close_when_idle() { return true; }

    Frame& frame_;
    forms::ProgressBar* progress_ = nullptr;
};

inline constexpr const char* ScanTakesTime = "かなり時間がかかります";
inline constexpr const char* StartInstruction = "開始するなら「実行」ボタンをクリックしてください";
inline constexpr const char* StopInstruction = "中止するなら「中止」ボタンをクリックしてください";
inline constexpr const char* StopCaption = "中　　　止";

} // namespace swellmark
