#pragma once
// The spread program's selection dialogs without their windows: the contract (102), the futures
// code and day (134), two contracts (125), two futures codes and a day (108), a period (128) and
// the trade ratios (119). Each reads its defaults from "LastSelection", refuses a bad entry with
// its message (focus moved, dialog kept open) and writes the profile only on a successful OK.
#include "rules/dialog_ids.h"
#include "common/instrument/delivery_month_combo_box.h"
#include "common/instrument/dialog_controls.h"
#include "common/instrument/stock_name_combo_box.h"

#include <ledra/date.h>
#include <ledra/stock_code.h>
#include <platform/settings_store.h>

#include <memory>
#include <string>

namespace corspr {

inline constexpr const char* BadMonth = "限月の指定が誤っています。";
inline constexpr const char* BadDate = "日付の指定が誤っています。";
inline constexpr const char* ZeroRatio = "取引比率には 0 を指定できません。";

// The base of the rules: the controls, the profile and the refusal.
class SelectionRules {
public:
    explicit SelectionRules(const platform::Profile& profile) : profile_(profile) {}
    virtual ~SelectionRules() = default;

    virtual void Attach(common::instrument::DialogControls& controls) { controls_ = &controls; }
    virtual void OnInitDialog() {}
    virtual void OnTextChanged(int) {}
    virtual void OnSelectionChanged(int) {}
    virtual void OnClicked(int) {}
    // OK: false keeps the dialog open.
    virtual bool OnOK() = 0;

    // The caption of the refusals; empty: none.
    std::string boxCaption;

protected:
    bool Refuse(const std::string& text, int focus);
    // An integer edit with the framework's checks: false (refused) when it is not an integer in
    // [low, high].
    bool ReadInteger(int id, int low, int high, int& value);

    const platform::Profile& profile_;
    common::instrument::DialogControls* controls_ = nullptr;
};

// Dialog 102: a code, spot or futures, and the contract month.
class ContractSelection : public SelectionRules {
public:
    explicit ContractSelection(const platform::Profile& profile);

    void Attach(common::instrument::DialogControls& controls) override;
    void OnInitDialog() override;
    void OnTextChanged(int id) override;
    void OnSelectionChanged(int id) override;
    void OnClicked(int id) override;
    bool OnOK() override;

    std::string codeText;
    ledra::StockCode code;
    int kind = 0; // 0 spot, 1 futures
    ledra::Month month;

private:
    void CodeChanged();
    std::unique_ptr<common::instrument::StockNameComboBox> names_;
    std::unique_ptr<common::instrument::DeliveryMonthComboBox> months_;
};

// Dialog 134: a futures code and a day (the newest trading day proposed).
class CodeDateSelection : public SelectionRules {
public:
    explicit CodeDateSelection(const platform::Profile& profile);

    void Attach(common::instrument::DialogControls& controls) override;
    void OnInitDialog() override;
    void OnTextChanged(int id) override;
    void OnSelectionChanged(int id) override;
    bool OnOK() override;

    std::string codeText;
    ledra::StockCode code;
    ledra::Date date;

private:
    std::unique_ptr<common::instrument::StockNameComboBox> names_;
};

// Dialog 125: two contracts (each spot or futures with its month) and their trade ratios.
class ContractPairSelection : public SelectionRules {
public:
    explicit ContractPairSelection(const platform::Profile& profile);

    void Attach(common::instrument::DialogControls& controls) override;
    void OnInitDialog() override;
    void OnTextChanged(int id) override;
    void OnSelectionChanged(int id) override;
    void OnClicked(int id) override;
    bool OnOK() override;

    std::string codeText1, codeText2;
    ledra::StockCode code1, code2;
    int kind1 = 0, kind2 = 0;
    ledra::Month month1, month2;
    int ratio1 = 1, ratio2 = 1;

private:
    struct Side {
        int code, names, spot, futures, monthLabel, month;
    };
    static const Side sides_[2];
    void CodeChanged(int side);
    std::unique_ptr<common::instrument::StockNameComboBox> names_[2];
    std::unique_ptr<common::instrument::DeliveryMonthComboBox> months_[2];
};

// Dialog 108: two futures codes, a day and their trade ratios.
class TwoCommoditySelection : public SelectionRules {
public:
    explicit TwoCommoditySelection(const platform::Profile& profile);

    void Attach(common::instrument::DialogControls& controls) override;
    void OnInitDialog() override;
    void OnTextChanged(int id) override;
    void OnSelectionChanged(int id) override;
    bool OnOK() override;

    std::string codeText1, codeText2;
    ledra::StockCode code1, code2;
    ledra::Date date;
    int ratio1 = 1, ratio2 = 1;

private:
    std::unique_ptr<common::instrument::StockNameComboBox> names_[2];
};

// Dialog 128: the first and last day of a period.
class PeriodSelection : public SelectionRules {
public:
    explicit PeriodSelection(const platform::Profile& profile);

    void OnInitDialog() override;
    bool OnOK() override;

    std::string prompt;
    ledra::Date first, last;
};

// Dialog 119: the trade ratios of two names.
class TradeRatioSelection : public SelectionRules {
public:
    explicit TradeRatioSelection(const platform::Profile& profile);

    void OnInitDialog() override;
    bool OnOK() override;

    static constexpr int Limit = 100000;
    std::string name1, name2;
    int ratio1 = 1, ratio2 = 1;
};

} // namespace corspr
