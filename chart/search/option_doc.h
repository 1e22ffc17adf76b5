#pragma once
// The option ledger's document: one option series (code and delivery) on one trading day, with
// every strike's call and put closes, the underlying and its historical volatility, and the
// Black-Scholes model prepared for that day. Only the settings are stored; every open recomputes.
#include "model/archive.h"
#include "option_ledger_settings.h"

#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/options_set.h>
#include <ledra/price_sequence.h>
#include <ledra/sequence_set.h>

#include <memory>
#include <string>
#include <vector>

namespace chart {

// What the ledger asks of its window side; tests script the answers.
class OptionDocHost {
public:
    virtual ~OptionDocHost() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    // An exclamation box with OK.
    virtual void Warn(const char* text) = 0;
    // The option-series dialog; false on Cancel.
    virtual bool AskOptionSeries(ledra::StockCode& code, ledra::Date& delivery) = 0;
    // The date dialog preset to date; false on Cancel.
    virtual bool AskDate(const char* prompt, ledra::Date& date) = 0;
    // Every view except sender (null: all of them).
    virtual void UpdateAllViews(const void* sender, int hint) = 0;
};

class OptionDoc {
public:
    enum Command { kCommandNextDay = 32786, kCommandPreviousDay = 32791, kCommandGoToDate = 32796 };
    enum class Failure { None, Options, Underlying };

    explicit OptionDoc(OptionDocHost& host);
    ~OptionDoc();
    OptionDoc(const OptionDoc&) = delete;
    OptionDoc& operator=(const OptionDoc&) = delete;

    bool OnNewDocument();
    // Throws ArchiveException: badIndex for a foreign file, badSchema for a wrong version, kind,
    // settings or a series that cannot be loaded.
    void Serialize(Archive& ar);
    void OnCloseDocument();

    // The number of strikes, or -1 (failure() says why).
    int LoadOptions();
    void SetDate(int index);
    void SetDateAndUpdate(int index, const void* sender);
    void GoToDate();

    bool IsCommandEnabled(int command) const;
    // False for a command the ledger does not handle.
    bool OnCommand(int command);

    Failure failure() const { return failure_; }
    const OptionLedgerSettings& settings() const { return settings_; }
    OptionLedgerSettings& settings() { return settings_; }
    int currentDate() const { return currentDate_; }
    int atmIndex() const { return atmIndex_; }
    int numDates() const { return dates_.num_dates(); }
    int numStrikes() const { return options_.num_strikes(); }
    float Strike(int i) const { return options_.strike(i); }
    // The trading-day position of the current date; the newest position before a date is set.
    int DataPosition() const;
    ledra::Date CurrentDate() const;
    float UnderlyingPrice() const;
    float VolatilityValue() const;
    int DaysToDelivery() const;
    // False on a date whose volatility is 0: the model was not prepared for it.
    bool IsModelPrepared() const { return modelPrepared_; }
    const ledra::CloseSequence* Underlying() const { return underlying_.close.get(); }
    const ledra::CloseSequence* Option(bool put, int strike) const;
    const ledra::OptionsSet& options() const { return options_; }
    ledra::OptionsSet& options() { return options_; }

private:
    struct Source {
        std::unique_ptr<ledra::Stock> stock;
        std::unique_ptr<ledra::CloseSequence> close;
    };
    void Clear();
    void SetTitleFromName();

    OptionDocHost& host_;
    std::vector<Source> calls_;
    std::vector<Source> puts_;
    ledra::SequenceSet dates_;
    ledra::OptionsSet options_;
    OptionLedgerSettings settings_;
    Source underlying_;
    std::unique_ptr<ledra::RealChangeRatios> ratios_;
    std::unique_ptr<ledra::Volatility> volatility_;
    int currentDate_ = -1;
    int atmIndex_ = -1;
    bool modelPrepared_ = false;
    Failure failure_ = Failure::None;
};

} // namespace chart
