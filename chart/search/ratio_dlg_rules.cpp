/*
 * Keeps the two trade ratios between uses: construction loads the last accepted pair from the
 * profile, and OnOK checks both texts before it replaces and stores the pair. A refused entry
 * therefore changes neither the members nor the profile.
 */
#include "ratio_dlg_rules.h"

#include "common/selection/last_selection.h"
#include "common/selection/number_text.h"

#include <platform/ui/framework_texts.h>

namespace chart {

RatioDlg::RatioDlg(const platform::Profile& profile) : profile_(profile) {
    using common::selection::LastSelectionSection;
    // A ratio that was never stored starts as 1.
    ratio1 = common::selection::single_precision(profile.get_string(LastSelectionSection, "Ratio1", "1"));
    ratio2 = common::selection::single_precision(profile.get_string(LastSelectionSection, "Ratio2", "1"));
}

bool RatioDlg::OnOK(const std::string& text1, const std::string& text2, std::string& refusal) {
    double values[2] = {0, 0};
    const std::string* texts[2] = {&text1, &text2};
    // Stops at the first bad text, so the refusal concerns the first edit when both are wrong.
    for (int i = 0; i < 2; ++i) {
        const auto value = common::selection::parse_number(*texts[i]);
        if (!value) {
            refusal = platform::ui::framework_texts::NotANumber;
            return false;
        }
        // The limits themselves are accepted: 100000 passes, 100000.5 is refused.
        if (*value < -Limit || *value > Limit) {
            refusal = platform::ui::framework_texts::number_out_of_range(-Limit, Limit);
            return false;
        }
        values[i] = *value;
    }
    ratio1 = values[0];
    ratio2 = values[1];
    profile_.write_string(common::selection::LastSelectionSection, "Ratio1",
                          common::selection::stored_number_text(ratio1));
    profile_.write_string(common::selection::LastSelectionSection, "Ratio2",
                          common::selection::stored_number_text(ratio2));
    return true;
}

} // namespace chart
