#pragma once
// The pen page (dialog 139) without its window: one pen for the screen and one for printing, each
// automatic or a width of 1 to 9 and a colour, with a sample of the line.
#include "common/instrument/dialog_controls.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace chart::selection {

namespace color_ids {
inline constexpr int Dialog = 139;
inline constexpr int ScreenWidth = 1022, ScreenSpin = 1076, ScreenAutomatic = 1068, ScreenColour = 1037;
inline constexpr int ScreenWidthLabel = 1072, ScreenSampleLabel = 1073, ScreenSample = 1071;
inline constexpr int PrintWidth = 1028, PrintSpin = 1077, PrintAutomatic = 1069, PrintColour = 1039;
inline constexpr int PrintWidthLabel = 1074, PrintSampleLabel = 1075, PrintSample = 1066;
} // namespace color_ids

// A system RGB value: red in the low byte.
using Colorref = std::uint32_t;

// What a sample shows: a line of the width and colour across its middle, or nothing.
struct PenSample {
    bool line = false;
    int width = 1;
    Colorref colour = 0;
};

class ColorSelection {
public:
    static constexpr int MinWidth = 1, MaxWidth = 9;

    void Attach(common::instrument::DialogControls& controls) { controls_ = &controls; }
    void OnInitDialog();
    void OnTextChanged(int id);
    void OnClicked(int id);
    // A spin arrow: +1 up, -1 down.
    void OnSpin(int id, int direction);
    // Leaving the page or OK: the widths must be integers 1 to 9 (false keeps the page).
    bool OnKillActive();

    PenSample Sample(int sampleId) const;

    // Asked by the colour buttons: the chosen colour, nothing when cancelled.
    std::function<std::optional<Colorref>(Colorref current)> chooseColour;
    // A sample must be drawn again.
    std::function<void(int sampleId)> redraw;
    std::string boxCaption;

    int screenWidth = 1, printWidth = 1;
    bool screenAutomatic = true, printAutomatic = true;
    Colorref screenColour = 0, printColour = 0;

private:
    struct Pen;
    Pen PenOf(int id);
    void ApplyAutomatic(const Pen& pen);
    void Redraw(int sampleId) {
        if (redraw) redraw(sampleId);
    }

    common::instrument::DialogControls* controls_ = nullptr;
};

} // namespace chart::selection
