/*
 * Loads the two spread preferences when the page is made and stores them on OK. OnOK writes
 * negativeColor, not negativeRed, so FromControls has to run before it for a changed check box to
 * count.
 */
#include "spread_property_page_rules.h"

#include "spread_doc.h"

namespace chart {

SpreadPropertyPage::SpreadPropertyPage(const platform::Profile& profile) : profile_(profile) {
    deliveryChange = profile.get_int(SpreadDoc::PreferencesSection, "DeliveryChange", 0);
    negativeColor = profile.get_int(SpreadDoc::PreferencesSection, "NegativeColor", Red);
}

void SpreadPropertyPage::OnOK() const {
    profile_.write_int(SpreadDoc::PreferencesSection, "DeliveryChange", deliveryChange);
    profile_.write_int(SpreadDoc::PreferencesSection, "NegativeColor", negativeColor);
}

} // namespace chart
