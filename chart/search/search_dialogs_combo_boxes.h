#pragma once
// The indicator lists of the search dialogs. The search list holds the catalogue rows a condition
// can use, user indicators after them; the price list of the verification dialog holds nine
// prices standing for the four prices and the period and average rows.
#include "model/indicator_combo_box.h"
#include "model/indicator_names.h"

namespace chart {

class IndicatorComboBoxForSearch : public IndicatorComboBox {
public:
    explicit IndicatorComboBoxForSearch(Loader loader = {}, UserIndicatorList& users = UserIndicators());

    const IndicatorCatalogEntry* GetEntry() const override;
    void Exchange(bool saving) override;

protected:
    IndicatorComboBoxForSearch(std::vector<std::string> names, Loader loader, UserIndicatorList& users);
};

class IndicatorComboBoxForInspect : public IndicatorComboBoxForSearch {
public:
    static constexpr int PriceCount = 9;

    // exit: the exit price's list, whose fifth entry reads "終期間高値".
    explicit IndicatorComboBoxForInspect(bool exit = false);

    const IndicatorCatalogEntry* GetEntry() const override;
    void Exchange(bool saving) override;

    // The catalogue id of a list position, or -1; the position of an id, or -1.
    static int IdOfPosition(int position);
    static int PositionOfId(int id);
    // The parameters after the user picked a price: the defaults, then the first edit "-1" for the
    // next day's open and "1" for the high and the low.
    std::optional<ParameterDisplay> ParametersAfterChange(int step) const;
};

} // namespace chart
