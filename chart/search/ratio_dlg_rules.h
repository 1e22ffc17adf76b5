#pragma once
// The trade ratio of a two-leg spread ledger (dialog 119 "取引比率設定") without its window. The
// last ratios entered are kept in "LastSelection" in the same form as the futures-pair dialog.
#include <platform/settings_store.h>

#include <string>

namespace chart {

class RatioDlg {
public:
    static constexpr int Dialog = 119;
    static constexpr int Name1 = 1035, Name2 = 1040, Ratio1 = 1033, Ratio2 = 1034;
    static constexpr double Limit = 100000;

    explicit RatioDlg(const platform::Profile& profile);

    // OK with the two edits' texts: false with the refusal text for a text that is not a number
    // or lies outside -100000..100000; otherwise the ratios are taken and remembered.
    bool OnOK(const std::string& text1, const std::string& text2, std::string& refusal);

    std::string name1;
    std::string name2;
    double ratio1 = 1;
    double ratio2 = 1;

private:
    const platform::Profile& profile_;
};

} // namespace chart
