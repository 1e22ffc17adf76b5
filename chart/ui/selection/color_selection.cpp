/*
 * Keeps a screen pen and a print pen in step with their controls. PenOf turns a control id into a
 * Pen of ids and member pointers, through which the handlers write what they read from the
 * controls before asking for a redraw. Sample then answers from those members. Attach must come
 * before OnInitDialog, which uses controls_ unchecked; the event handlers and OnKillActive do
 * nothing without it. Typing may store a width out of range, and OnKillActive is what refuses it.
 */
#include "selection/color_selection.h"

#include "common/selection/last_selection.h"
#include "common/selection/number_text.h"

#include <platform/ui/framework_texts.h>

#include <algorithm>

namespace chart::selection {

using common::selection::parse_integer;
using common::selection::refuse;

using namespace color_ids;

// The controls and values of one pen.
struct ColorSelection::Pen {
    // PenOf fills these by position, so a change of order here has to be made in both of its lists
    // too.
    int widthEdit, spin, automaticBox, colourButton, widthLabel, sampleLabel, sample;
    // These point into the ColorSelection that made the Pen, so a Pen must not outlive it, and
    // even a const Pen can change the page's values.
    int* width;
    bool* automatic;
    Colorref* colour;
};

ColorSelection::Pen ColorSelection::PenOf(int id) {
    Pen screen{ScreenWidth,       ScreenSpin,   ScreenAutomatic, ScreenColour,     ScreenWidthLabel,
               ScreenSampleLabel, ScreenSample, &screenWidth,    &screenAutomatic, &screenColour};
    Pen print{PrintWidth,       PrintSpin,   PrintAutomatic, PrintColour,     PrintWidthLabel,
              PrintSampleLabel, PrintSample, &printWidth,    &printAutomatic, &printColour};
    // An id outside this list gives the print pen, so event handlers check the id before they
    // call.
    for (int screenId : {ScreenWidth, ScreenSpin, ScreenAutomatic, ScreenColour, ScreenSample})
        if (id == screenId) return screen;
    return print;
}

void ColorSelection::OnInitDialog() {
    for (int id : {ScreenWidth, PrintWidth}) {
        Pen pen = PenOf(id);
        controls_->set_text(pen.widthEdit, std::to_string(*pen.width));
        // The box must be set before ApplyAutomatic, which reads it back into the member;
        // otherwise the stored choice would be lost to the box's earlier state.
        controls_->set_checked(pen.automaticBox, *pen.automatic);
        ApplyAutomatic(pen);
    }
}

void ColorSelection::ApplyAutomatic(const Pen& pen) {
    *pen.automatic = controls_->checked(pen.automaticBox);
    common::instrument::enable_all(
        *controls_, {pen.colourButton, pen.widthLabel, pen.widthEdit, pen.sampleLabel, pen.sample}, !*pen.automatic);
    Redraw(pen.sample);
}

void ColorSelection::OnTextChanged(int id) {
    if (!controls_ || (id != ScreenWidth && id != PrintWidth)) return;
    // Half-typed text is not refused here: without a readable integer the width becomes 0, for
    // which Sample shows no line.
    Pen pen = PenOf(id);
    *pen.width = parse_integer(controls_->text(id)).value_or(0);
    Redraw(pen.sample);
}

void ColorSelection::OnClicked(int id) {
    if (!controls_) return;
    if (id == ScreenAutomatic || id == PrintAutomatic) return ApplyAutomatic(PenOf(id));
    if (id == ScreenColour || id == PrintColour) {
        Pen pen = PenOf(id);
        if (!chooseColour) return;
        if (auto colour = chooseColour(*pen.colour)) {
            *pen.colour = *colour;
            Redraw(pen.sample);
        }
    }
}

void ColorSelection::OnSpin(int id, int direction) {
    if (!controls_ || (id != ScreenSpin && id != PrintSpin)) return;
    Pen pen = PenOf(id);
    long value = parse_integer(controls_->text(pen.widthEdit)).value_or(0);
    // The step starts from the edit's text and is then clamped: up from 9 stays 9, down from 1
    // stays 1, and unreadable text counts as 0, so either arrow gives 1.
    int width = static_cast<int>(std::clamp<long>(value + (direction > 0 ? 1 : -1), MinWidth, MaxWidth));
    *pen.width = width;
    controls_->set_text(pen.widthEdit, std::to_string(width));
    Redraw(pen.sample);
}

bool ColorSelection::OnKillActive() {
    if (!controls_) return true;
    int widths[2];
    int edits[2] = {ScreenWidth, PrintWidth};
    // Both edits are checked before the members are assigned below, so a bad print width does not
    // leave the page half stored. The first bad edit gets the message and the focus: 12 is out of
    // range, while text that cannot be read is not an integer.
    for (int i = 0; i < 2; ++i) {
        auto value = parse_integer(controls_->text(edits[i]));
        if (!value || *value < MinWidth || *value > MaxWidth) {
            refuse(value ? platform::ui::framework_texts::integer_out_of_range(MinWidth, MaxWidth)
                         : platform::ui::framework_texts::NotAnInteger,
                   boxCaption);
            controls_->focus(edits[i]);
            return false;
        }
        widths[i] = *value;
    }
    screenWidth = widths[0];
    printWidth = widths[1];
    screenAutomatic = controls_->checked(ScreenAutomatic);
    printAutomatic = controls_->checked(PrintAutomatic);
    return true;
}

PenSample ColorSelection::Sample(int sampleId) const {
    bool screen = sampleId == ScreenSample;
    PenSample sample;
    sample.width = screen ? screenWidth : printWidth;
    sample.colour = screen ? screenColour : printColour;
    // A disabled sample (automatic pen) shows no line.
    sample.line = !(screen ? screenAutomatic : printAutomatic) && sample.width > 0;
    return sample;
}

} // namespace chart::selection
