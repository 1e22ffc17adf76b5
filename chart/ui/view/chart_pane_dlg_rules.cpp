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
    controls_.set_text(IdcScaleMaximum, NumberText(form_.maximum));
    controls_.set_text(IdcScaleMinimum, NumberText(form_.minimum));
    controls_.set_text(IdcScaleStep, NumberText(form_.step));
    controls_.set_checked(IdcScaleLogarithmic, form_.logarithmic != 0);
    controls_.set_checked(IdcScaleMaximumFixed, form_.maximumFixed != 0);
    controls_.set_checked(IdcScaleMinimumFixed, form_.minimumFixed != 0);
    controls_.set_checked(IdcScaleStepFixed, form_.stepFixed != 0);
    ApplyEnabling();
}

void ChartPaneDlgRules::Click(int id) {
    if (id == IdcScaleMinimumFixed || id == IdcScaleMaximumFixed || id == IdcScaleStepFixed) ApplyEnabling();
}

void ChartPaneDlgRules::ApplyEnabling() {
    controls_.enable(IdcScaleMinimum, controls_.checked(IdcScaleMinimumFixed));
    controls_.enable(IdcScaleMaximum, controls_.checked(IdcScaleMaximumFixed));
    controls_.enable(IdcScaleStep, controls_.checked(IdcScaleStepFixed));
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
    if (!ReadNumber(IdcScaleMaximum, form.maximum) || !ReadNumber(IdcScaleMinimum, form.minimum) ||
        !ReadNumber(IdcScaleStep, form.step))
        return false;
    form.logarithmic = controls_.checked(IdcScaleLogarithmic);
    form.maximumFixed = controls_.checked(IdcScaleMaximumFixed);
    form.minimumFixed = controls_.checked(IdcScaleMinimumFixed);
    form.stepFixed = controls_.checked(IdcScaleStepFixed);
    if (auto refusal = pane_.CheckScaleForm(form)) {
        platform::message_box(refusal->message, caption_, platform::MbButtons::Ok, platform::MbIcon::Warning);
        controls_.focus(refusal->focus);
        return false;
    }
    form_ = form;
    return true;
}

} // namespace chart
