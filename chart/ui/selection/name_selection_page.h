#pragma once
// The instrument page (dialog 102) without its window: the code edit with the name list, the six
// kind radios, the delivery and strike lists and, for chart series, the indicator with its three
// parameters. It starts from the last choice in "LastSelection", checks the choice on OK and
// remembers it there. Two variants: without indicator (stock replacement, name groups) and for the
// leg of a two-stock spread.
#include "common/instrument/delivery_month_combo_box.h"
#include "common/instrument/dialog_controls.h"
#include "common/instrument/kind_controls.h"
#include "common/instrument/stock_name_combo_box.h"
#include "common/instrument/strike_price_combo_box.h"
#include "model/indicator_combo_box.h"
#include "model/series_definition.h"
#include "selection/indicator_list_adapter.h"

#include <ledra/date.h>
#include <ledra/stock_code.h>
#include <platform/settings_store.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace chart::selection {

namespace page_ids {
inline constexpr int Dialog = 102;
inline constexpr int Code = 1000;
inline constexpr int Names = 1041;
inline constexpr int NameSearch = 57671;
inline constexpr int Spot = 1059, Futures = 1060, Front = 1061, Back = 1062, Call = 1064, Put = 1065;
inline constexpr int DeliveryLabel = 1011, Delivery = 1057;
inline constexpr int StrikeLabel = 1084, Strike = 1058;
inline constexpr int IndicatorLabel = 1015, Indicator = 1043;
inline constexpr int Caption = 1023;
inline constexpr int Edit1 = 1018, Edit2 = 1019, Edit3 = 1020;
inline constexpr int Unit1 = 1024, Unit2 = 1025, Unit3 = 1026;
} // namespace page_ids

enum class PageVariant { Full, WithoutIndicator, ForSpread };

// The kinds are the positions of the radio group.
using chart::InstrumentKind;

class NameSelectionPage {
public:
    // Without a loader the user indicators are loaded from the profile's "UsersIndicator".
    NameSelectionPage(const platform::Profile& profile, int step, PageVariant variant = PageVariant::Full,
                      chart::IndicatorComboBox::Loader loader = {},
                      chart::UserIndicatorList& users = chart::UserIndicators());

    PageVariant variant() const { return variant_; }
    int step() const { return step_; }
    chart::IndicatorComboBox& indicator() { return indicator_; }

    // The page's controls, from the window's creation on.
    void Attach(common::instrument::DialogControls& controls);
    // The window is gone; the values stay for the owner.
    void Detach();
    // The values into the controls, the lists and the indicator's edits (each time the page opens).
    void OnInitDialog();
    // The dialog's reactions, by control id.
    void OnTextChanged(int id);
    void OnSelectionChanged(int id);
    void OnClicked(int id);
    // OK: the checks; false keeps the page open (after the message and the focus). On success the
    // choice is in the public values and in "LastSelection".
    bool CommitChoice() { return CheckChoice() && (StoreChoice(), true); }
    // The two halves: the sheet checks when the page is left and stores when it is confirmed.
    bool CheckChoice();
    void StoreChoice();
    // Whether the chosen instrument is in the database.
    bool IsStockAvailable() const;

    // Asked by the "&?" button: the code the user picked by name, nothing when cancelled.
    std::function<std::optional<std::string>()> searchName;
    // Caption of the boxes (the program's title).
    std::string boxCaption;

    // The choice: read by the owner after OK, set by it before the page opens.
    ledra::StockCode code;
    unsigned char market = 0;
    int kind = KindSpot;
    ledra::Date delivery;
    float strike = 0;
    double parameters[3] = {0, 0, 0};
    // Set by the chart document before it shows the sheet again for a spread's second leg.
    bool secondInstrument = false;

private:
    void LoadControls();
    bool SaveControls();
    void OnCodeEdit();
    void OnKind(int radio);
    void ShowIndicatorParameters(bool setDefaults);
    bool Refuse(const std::string& text, int focus);
    bool CheckIndicator();

    const platform::Profile& profile_;
    int step_;
    PageVariant variant_;
    chart::IndicatorComboBox indicator_;
    std::string codeText_, deliveryText_, strikeText_;

    common::instrument::DialogControls* controls_ = nullptr;
    std::unique_ptr<common::instrument::StockNameComboBox> names_;
    std::unique_ptr<common::instrument::DeliveryMonthComboBox> deliveries_;
    std::unique_ptr<common::instrument::StrikePriceComboBox> strikes_;
    std::unique_ptr<IndicatorListAdapter> indicatorList_;
    bool loading_ = false;
    bool userIndicatorsAdded_ = false;
};

// The page for stock replacement and name groups: no indicator, no parameters.
class NameSelectionPageWithoutIndicator : public NameSelectionPage {
public:
    explicit NameSelectionPageWithoutIndicator(const platform::Profile& profile, int step = 0)
        : NameSelectionPage(profile, step, PageVariant::WithoutIndicator) {}
};

// The page of one leg of a two-stock spread: the spread's row with its multiplier.
class NameSelectionPageForSpread : public NameSelectionPage {
public:
    NameSelectionPageForSpread(const platform::Profile& profile, int step, chart::IndicatorComboBox::Loader loader = {},
                               chart::UserIndicatorList& users = chart::UserIndicators())
        : NameSelectionPage(profile, step, PageVariant::ForSpread, std::move(loader), users) {}
};

} // namespace chart::selection
