#pragma once
// The spread ledger's document: per leg (one or two futures codes) the continuous close of every
// contract rank, and one current date the user steps through. Only the settings are stored;
// every open rebuilds the sequences from the database.
#include "model/archive.h"
#include "ratio_dlg_rules.h"
#include "spread_ledger_settings.h"

#include <ledra/continuous_price_sequence.h>
#include <ledra/futures_set.h>
#include <ledra/sequence_set.h>
#include <platform/settings_store.h>

#include <memory>
#include <string>
#include <vector>

namespace chart {

// The futures pair chosen in the new-ledger dialog.
struct SpreadPairChoice {
    ledra::StockCode code1{""};
    ledra::StockCode code2{""};
    bool dual = false;
    double ratio1 = 1;
    double ratio2 = 1;
};

// What the ledger asks of its window side; tests script the answers.
class SpreadDocHost {
public:
    virtual ~SpreadDocHost() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    // An exclamation box with OK.
    virtual void Warn(const char* text) = 0;
    virtual bool AskFuturesPair(SpreadPairChoice& choice) = 0;
    virtual bool AskDate(const char* prompt, ledra::Date& date) = 0;
    // The ratio dialog, modal; true on OK (the dialog has taken and remembered the ratios).
    virtual bool AskRatio(RatioDlg& dialog) = 0;
    // The roll-over notice: the sheet titled "限月が交代しました" with the ledger's page.
    virtual void ShowDeliveryChangeNotice() = 0;
    virtual void Beep() = 0;
    virtual void UpdateAllViews(const void* sender, int hint) = 0;
    // Whether the sender is the ledger table (whose list shows the roll-overs itself).
    virtual bool IsLedgerTable(const void* sender) const = 0;
    // The title the ledger shows (the names, or the file's name once loaded).
    virtual std::string DocumentTitle() const = 0;
};

class SpreadDoc {
public:
    enum Command {
        kCommandBlockView = 32802,
        kCommandLeg1View = 32803,
        kCommandLeg2View = 32804,
        kCommandNextDay = 32786,
        kCommandPreviousDay = 32791,
        kCommandGoToDate = 32796,
        kCommandRatio = 32806,
        kCommandSwap = 32831,
    };
    static constexpr const char* PreferencesSection = "Preferences";

    SpreadDoc(SpreadDocHost& host, const platform::Profile& profile);
    ~SpreadDoc();
    SpreadDoc(const SpreadDoc&) = delete;
    SpreadDoc& operator=(const SpreadDoc&) = delete;

    bool OnNewDocument();
    void Serialize(Archive& ar);
    void OnCloseDocument();

    // A positive count, or -1.
    int LoadLeg(int leg, const ledra::StockCode& code);
    void SetDate(int index);
    void SetDateChecked(int index, const void* sender);
    void GoToDate();
    void EditRatio();
    void SwapLegs();

    bool IsCommandEnabled(int command) const;
    bool IsCommandChecked(int command) const;
    bool OnCommand(int command);

    const SpreadLedgerSettings& settings() const { return settings_; }
    std::string Title() const { return host_.DocumentTitle(); }
    int legCount() const { return settings_.legCount; }
    int view() const { return settings_.view; }
    bool IsBlockView() const { return settings_.view < 0; }
    ledra::StockCode Code(int leg) const { return settings_.Code(leg); }
    double Ratio(int leg) const { return settings_.Ratio(leg); }
    int leg0Count() const { return leg0Count_; }
    int ActiveContracts(int leg) const { return activeContracts_[leg]; }
    int Ranks(int leg) const { return static_cast<int>(contracts_[leg].size()); }
    int currentDate() const { return currentDate_; }
    int numDates() const { return dates_.num_dates(); }
    const ledra::SequenceSet& dates() const { return dates_; }
    int DataPosition() const;
    int DatePosition(int index) const { return dates_.datepos(index); }
    // Null beyond the leg's ranks.
    const ledra::ContinuousCloseSequence* Contract(int leg, int rank) const;
    bool IsRollOver(int leg, int position) const;

private:
    void Clear();
    void SetTitleFromNames();
    void SetView(int view);

    SpreadDocHost& host_;
    const platform::Profile& profile_;
    std::vector<std::unique_ptr<ledra::ContinuousCloseSequence>> contracts_[2];
    ledra::SequenceSet dates_;
    int leg0Count_ = 0;
    // Held by pointer: the contract sequences keep a reference to their set, and swapping the
    // legs must not move a set under its sequences.
    std::unique_ptr<ledra::FuturesSet> futures_[2];
    SpreadLedgerSettings settings_;
    int currentDate_ = -1;
    int activeContracts_[2] = {0, 0};
};

} // namespace chart
