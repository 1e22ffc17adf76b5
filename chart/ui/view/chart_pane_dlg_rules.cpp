#include "view/chart_pane_dlg_rules.h"

#include <platform/message_box.h>
#include <platform/ui/framework_texts.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace chart {

namespace {

std::string NumberText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

} // namespace

void ChartPaneDlgRules::Init() {
    controls_.set_text(ScaleMaximumEdit, NumberText(form_.maximum));
    controls_.set_text(ScaleMinimumEdit, NumberText(form_.minimum));
    controls_.set_text(ScaleStepEdit, NumberText(form_.step));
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

bool ChartPaneDlgRules::ReadNumber(int id, double& value) {
    const std::string text = controls_.text(id);
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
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
    if (!ReadNumber(ScaleMaximumEdit, form.maximum) || !ReadNumber(ScaleMinimumEdit, form.minimum) ||
        !ReadNumber(ScaleStepEdit, form.step))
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
