#pragma once
// The spread ledger's two preferences (dialog 157 "サヤ場帳") without its window: how a
// roll-over is announced and the colour of negative spreads. The same page is the roll-over
// notice and a page of the preferences sheet.
#include <platform/settings_store.h>

namespace chart {

class SpreadPropertyPage {
public:
    static constexpr int Dialog = 157;
    static constexpr int DeliveryChangeGroup = 1080, NegativeRedCheck = 1125;
    static constexpr int Red = 255;

    explicit SpreadPropertyPage(const platform::Profile& profile);

    // Before the controls are filled and after they are read back.
    void ToControls() { negativeRed = negativeColor == Red; }
    void FromControls() { negativeColor = negativeRed ? Red : 0; }
    void OnOK() const;

    // 0 the notice, 1 a beep, 2 nothing.
    int deliveryChange = 0;
    bool negativeRed = false;
    int negativeColor = Red;

private:
    const platform::Profile& profile_;
};

} // namespace chart
