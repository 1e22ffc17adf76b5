/*
 * Carries the scale values from the form into the controls and back. Init fills the controls and
 * remembers the texts it wrote; Click keeps the edits' enabling in step with their fixed boxes. Ok
 * reads into a separate form, lets the pane check it and copies it over the caller's form at the
 * very end. Init must run before Ok, which compares against the remembered texts.
 */
#include "view/chart_pane_dlg_rules.h"

#include <platform/message_box.h>
#include <platform/ui/framework_texts.h>

#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace chart {

void ChartPaneDlgRules::Init() {
    // The order maximum, minimum, step is shared with edits and shown_; Ok relies on it when it
    // passes shown_[0] to shown_[2].
    const double values[] = {form_.maximum, form_.minimum, form_.step};
    const int edits[] = {ScaleMaximumEdit, ScaleMinimumEdit, ScaleStepEdit};
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        pane_.WriteScaleValue(text, values[i]);
        shown_[i] = text.str();
        controls_.set_text(edits[i], shown_[i]);
    }
    controls_.set_checked(ScaleLogarithmicCheck, form_.logarithmic != 0);
    controls_.set_checked(ScaleMaximumFixedCheck, form_.maximumFixed != 0);
    controls_.set_checked(ScaleMinimumFixedCheck, form_.minimumFixed != 0);
    controls_.set_checked(ScaleStepFixedCheck, form_.stepFixed != 0);
    ApplyEnabling();
}

void ChartPaneDlgRules::Click(int id) {
    if (id == ScaleMinimumFixedCheck || id == ScaleMaximumFixedCheck || id == ScaleStepFixedCheck) ApplyEnabling();
}

void ChartPaneDlgRules::ApplyEnabling() {
    controls_.enable(ScaleMinimumEdit, controls_.checked(ScaleMinimumFixedCheck));
    controls_.enable(ScaleMaximumEdit, controls_.checked(ScaleMaximumFixedCheck));
    controls_.enable(ScaleStepEdit, controls_.checked(ScaleStepFixedCheck));
}

bool ChartPaneDlgRules::ReadNumber(int id, double shownValue, const std::string& shownText, double& value) {
    const std::string text = controls_.text(id);
    // A shown value that is infinite or NaN gets no shortcut: it falls through to the parse, which
    // refuses non-finite results.
    if (text == shownText && std::isfinite(shownValue)) {
        value = shownValue;
        return true;
    }
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // Refuses text without a number, trailing characters and overflow: " 12.5 " passes, while
    // "12.5x", a blank edit and "1e999" do not.
    if (end == begin || *end != '\0' || !std::isfinite(v)) {
        platform::message_box(platform::ui::framework_texts::NotANumber, caption_, platform::MbButtons::Ok,
                              platform::MbIcon::Warning);
        controls_.focus(id);
        return false;
    }
    value = v;
    return true;
}

bool ChartPaneDlgRules::Ok() {
    PaneScaleForm form;
    // The chain stops at the first bad edit, so one OK raises at most one message and the focus
    // stays on that edit.
    if (!ReadNumber(ScaleMaximumEdit, form_.maximum, shown_[0], form.maximum) ||
        !ReadNumber(ScaleMinimumEdit, form_.minimum, shown_[1], form.minimum) ||
        !ReadNumber(ScaleStepEdit, form_.step, shown_[2], form.step))
        return false;
    form.logarithmic = controls_.checked(ScaleLogarithmicCheck);
    form.maximumFixed = controls_.checked(ScaleMaximumFixedCheck);
    form.minimumFixed = controls_.checked(ScaleMinimumFixedCheck);
    form.stepFixed = controls_.checked(ScaleStepFixedCheck);
    if (auto refusal = pane_.CheckScaleForm(form)) {
        platform::message_box(refusal->message, caption_, platform::MbButtons::Ok, platform::MbIcon::Warning);
        controls_.focus(refusal->focus);
        return false;
    }
    form_ = form;
    return true;
}

} // namespace chart
