/*
 * Builds a one- or two-leg ledger from database sequences and moves a single current date through
 * it. Both the new-document path and the load path clear the old state, load leg 0 and record its
 * sequence count, then load leg 1 if there is one, and finish on the last date. The legs feed one
 * shared date set, so a date index is first turned into a data position before a leg is queried.
 * User commands pass through OnCommand, and the views are told to redraw through the host.
 */
#include "spread_doc.h"

#include "ledger_chart.h"
#include "model/binary_document_header.h"

#include <algorithm>

namespace chart {

namespace {

constexpr int WindowEnd = ledra::Stock::Days;
constexpr const char* DatePrompt = "表示したい日付を入力してください。";
constexpr const char* NoSuchDate = "その日付は取引がありません。";
constexpr const char* NoLeg[2] = {"1番目の銘柄を読み込めません。", "2番目の銘柄を読み込めません。"};
constexpr std::size_t MaxTitleName = 255;

} // namespace

SpreadDoc::SpreadDoc(SpreadDocHost& host, const platform::Profile& profile) : host_(host), profile_(profile) {}

// Members are destroyed in reverse order of declaration, which would free the futures sets before
// the sequences that refer to them. Clearing here first keeps the order right.
SpreadDoc::~SpreadDoc() {
    Clear();
}

// Order matters: the date set is emptied first, then each leg's sequences, and only then the
// futures set those sequences refer to.
void SpreadDoc::Clear() {
    dates_ = ledra::SequenceSet();
    for (int leg = 0; leg < 2; ++leg) {
        contracts_[leg].clear();
        futures_[leg].reset();
        activeContracts_[leg] = 0;
    }
    leg0Count_ = 0;
    currentDate_ = -1;
}

void SpreadDoc::OnCloseDocument() {
    Clear();
}

// Appends to the shared date set, so leg 0 has to be loaded before leg 1 for leg0Count_ to be
// taken in between. A failure can leave a futures set behind; the callers clear the document or
// start over. The result is the number of ranks plus one, so three loaded ranks give 4.
int SpreadDoc::LoadLeg(int leg, const ledra::StockCode& code) {
    futures_[leg] = std::make_unique<ledra::FuturesSet>();
    ledra::StockProperty key;
    key.code = code;
    if (futures_[leg]->select_futures(key, 0, WindowEnd) < 1) return -1;
    // A rank beyond the number of contracts never holds data.
    const int maxRank = static_cast<int>(futures_[leg]->contracts().size());
    for (int rank = 1; rank <= maxRank; ++rank) {
        auto sequence = std::make_unique<ledra::ContinuousCloseSequence>(*futures_[leg], rank, false,
                                                                         ledra::ContinuousPriceSequence::NoAdjust);
        // Stopping at the first rank without data keeps the vector free of gaps: element i holds
        // rank i + 1.
        if (sequence->set(0, WindowEnd) < 0) break;
        dates_.append(*sequence);
        contracts_[leg].push_back(std::move(sequence));
    }
    if (contracts_[leg].empty()) return -1;
    return static_cast<int>(contracts_[leg].size()) + 1;
}

int SpreadDoc::DataPosition() const {
    if (currentDate_ < 0 || currentDate_ >= dates_.num_dates()) return -1;
    return dates_.datepos(currentDate_);
}

// The rank here counts from 0, unlike the rank given to the sequence when it is built, which
// counts from 1.
const ledra::ContinuousCloseSequence* SpreadDoc::Contract(int leg, int rank) const {
    if (leg < 0 || leg > 1 || rank < 0 || rank >= Ranks(leg)) return nullptr;
    return contracts_[leg][rank].get();
}

bool SpreadDoc::IsRollOver(int leg, int position) const {
    return futures_[leg] && futures_[leg]->is_discontinuous(position);
}

// Stores for each leg the highest rank with a contract on the date, counted from 1, or 0 for none.
// With three ranks of which the third has no delivery that day, the loop stops at i = 1 and stores
// 2.
void SpreadDoc::SetDate(int index) {
    currentDate_ = index;
    const int p = DataPosition();
    for (int leg = 0; leg < 2; ++leg) {
        activeContracts_[leg] = 0;
        if (leg >= settings_.legCount) continue;
        // Each leg over its own contracts, whatever order a swap left in the date set. A rank whose
        // range spans the date but that holds no contract there (fewer contracts on that day) is
        // not active: it would show a row and a column without a month.
        for (int i = Ranks(leg) - 1; i >= 0; --i)
            if (p >= 0 && contracts_[leg][i]->is_inbound(p) && contracts_[leg][i]->delivery(p)) {
                activeContracts_[leg] = i + 1;
                break;
            }
    }
}

// Tests the dates from the lower index up to, but not including, the higher one, so a step gives
// the same answer in both directions: 5 to 6 and 6 to 5 both test only index 5. The limits keep a
// current date of -1 or a target past the end from reading outside the date set.
void SpreadDoc::SetDateChecked(int index, const void* sender) {
    const int low = std::max(0, std::min(currentDate_, index));
    const int high = std::min(std::max(currentDate_, index), dates_.num_dates());
    bool crossed = false;
    for (int i = low; i < high && !crossed; ++i) {
        const int position = dates_.datepos(i);
        crossed = IsRollOver(0, position) || (settings_.legCount > 1 && IsRollOver(1, position));
    }
    // The ledger table as sender gets no notice unless the block view is on. The notice comes
    // before SetDate, so the old date is still current while it shows.
    if (crossed && (!sender || !host_.IsLedgerTable(sender) || IsBlockView())) {
        switch (profile_.get_int(PreferencesSection, "DeliveryChange", 0)) {
        case 0:
            host_.ShowDeliveryChangeNotice();
            break;
        case 1:
            host_.Beep();
            break;
        default:
            break;
        }
    }
    SetDate(index);
    host_.UpdateAllViews(sender, crossed ? 1 : 0);
}

void SpreadDoc::GoToDate() {
    ledra::Date date = currentDate_ >= 0 ? dates_.date(currentDate_) : ledra::Date();
    for (;;) {
        if (!host_.AskDate(DatePrompt, date)) return;
        // A date without trading moves on to the next one that has it; a negative index means
        // there is none, and the user is asked again until cancelling.
        const int index = dates_.mappos_eq_or_next(date);
        if (index >= 0) {
            SetDateChecked(index, nullptr);
            // Sent in addition to the update in SetDateChecked, whose hint is 0 when no roll-over
            // was crossed.
            host_.UpdateAllViews(nullptr, 1);
            return;
        }
        host_.Warn(NoSuchDate);
    }
}

void SpreadDoc::EditRatio() {
    if (settings_.legCount < 2) return;
    RatioDlg dialog(profile_);
    dialog.name1 = InstrumentName(Code(0));
    dialog.name2 = InstrumentName(Code(1));
    dialog.ratio1 = settings_.ratio1;
    dialog.ratio2 = settings_.ratio2;
    if (!host_.AskRatio(dialog)) return;
    settings_.ratio1 = dialog.ratio1;
    settings_.ratio2 = dialog.ratio2;
    host_.UpdateAllViews(nullptr, 1);
    host_.SetModifiedFlag(true);
}

void SpreadDoc::SwapLegs() {
    if (settings_.legCount < 2) return;
    std::swap(contracts_[0], contracts_[1]);
    std::swap(futures_[0], futures_[1]);
    std::swap(settings_.code1, settings_.code2);
    std::swap(settings_.ratio1, settings_.ratio2);
    std::swap(activeContracts_[0], activeContracts_[1]);
    // The date set is not rebuilt, only the count is turned round: of 5 sequences with 3 in the
    // first leg, the new first leg has 2.
    leg0Count_ = dates_.num_real_sequences() - leg0Count_;
    host_.UpdateAllViews(nullptr, 1);
    host_.SetModifiedFlag(true);
}

// Without a first name the title stays as it was; a missing second name shows as a question mark.
void SpreadDoc::SetTitleFromNames() {
    const std::string name1 = InstrumentName(Code(0));
    if (name1.empty()) return;
    std::string title = name1.substr(0, MaxTitleName);
    if (settings_.legCount > 1) {
        const std::string name2 = InstrumentName(Code(1));
        title += "-" + (name2.empty() ? std::string("?") : name2);
    }
    host_.SetTitle(title + "サヤ");
}

bool SpreadDoc::OnNewDocument() {
    for (;;) {
        // Each retry starts from nothing, so a leg loaded before the other one failed does not
        // stay in the date set.
        Clear();
        settings_ = SpreadLedgerSettings();
        SpreadPairChoice choice;
        if (!host_.AskFuturesPair(choice)) return false;
        settings_.SetCode(0, choice.code1);
        if (LoadLeg(0, choice.code1) < 0) {
            host_.Warn(NoLeg[0]);
            continue;
        }
        leg0Count_ = dates_.num_real_sequences();
        if (!choice.dual) break;
        settings_.SetCode(1, choice.code2);
        if (LoadLeg(1, choice.code2) < 0) {
            host_.Warn(NoLeg[1]);
            continue;
        }
        // Set only once both legs are loaded, since the leg count decides which legs the other
        // methods touch.
        settings_.legCount = 2;
        settings_.ratio1 = choice.ratio1;
        settings_.ratio2 = choice.ratio2;
        break;
    }
    SetDate(dates_.num_dates() - 1);
    int view = profile_.get_int(PreferencesSection, "DefaultSpreadView", SpreadLedgerSettings::BlockView);
    // A stored view out of range falls back to the block view, and the second leg's view becomes
    // the first's when there is only one leg.
    if (view < SpreadLedgerSettings::BlockView || view > 1) view = SpreadLedgerSettings::BlockView;
    if (view > 0 && settings_.legCount == 1) view = 0;
    settings_.view = view;
    SetTitleFromNames();
    host_.SetModifiedFlag(true);
    return true;
}

void SpreadDoc::Serialize(Archive& ar) {
    if (ar.is_storing()) {
        BinaryDocumentHeader::write(ar, DocumentKind::SpreadLedger);
        settings_.Write(ar);
        return;
    }
    read_document_header(ar, DocumentKind::SpreadLedger);
    // Read into a local first, so an exception while reading leaves the present ledger untouched.
    const SpreadLedgerSettings read = SpreadLedgerSettings::Read(ar);
    Clear();
    settings_ = read;
    for (int leg = 0; leg < settings_.legCount; ++leg) {
        if (LoadLeg(leg, Code(leg)) < 0) {
            Clear();
            host_.Warn(NoLeg[leg]);
            throw ArchiveException(ArchiveException::badSchema);
        }
        if (leg == 0) leg0Count_ = dates_.num_real_sequences();
    }
    SetDate(dates_.num_dates() - 1);
}

void SpreadDoc::SetView(int view) {
    settings_.view = view;
    // Remembered as the starting view for the next new ledger.
    profile_.write_int(PreferencesSection, "DefaultSpreadView", view);
    // A different view of the same ledger: nothing to save.
    host_.UpdateAllViews(nullptr, 1);
}

bool SpreadDoc::IsCommandEnabled(int command) const {
    switch (command) {
    case kCommandLeg2View:
    case kCommandRatio:
    case kCommandSwap:
        return settings_.legCount > 1;
    case kCommandNextDay:
        // With no dates this compares -1 with -1, so the command is disabled.
        return currentDate_ < dates_.num_dates() - 1;
    case kCommandPreviousDay:
        return currentDate_ >= 1;
    default:
        return true;
    }
}

bool SpreadDoc::IsCommandChecked(int command) const {
    switch (command) {
    case kCommandBlockView:
        return settings_.view == -1;
    case kCommandLeg1View:
        return settings_.view == 0;
    case kCommandLeg2View:
        return settings_.view == 1;
    default:
        return false;
    }
}

bool SpreadDoc::OnCommand(int command) {
    // A disabled command of the ledger counts as handled and does nothing; this also keeps day
    // steps inside the date range. Unknown commands are reported as enabled and reach the last
    // switch, which returns false.
    if (!IsCommandEnabled(command)) {
        switch (command) {
        case kCommandLeg2View:
        case kCommandRatio:
        case kCommandSwap:
        case kCommandNextDay:
        case kCommandPreviousDay:
            return true;
        default:
            break;
        }
    }
    switch (command) {
    case kCommandBlockView:
        SetView(-1);
        return true;
    case kCommandLeg1View:
        SetView(0);
        return true;
    case kCommandLeg2View:
        SetView(1);
        return true;
    case kCommandNextDay:
        SetDateChecked(currentDate_ + 1, nullptr);
        return true;
    case kCommandPreviousDay:
        SetDateChecked(currentDate_ - 1, nullptr);
        return true;
    case kCommandGoToDate:
        GoToDate();
        return true;
    case kCommandRatio:
        EditRatio();
        return true;
    case kCommandSwap:
        SwapLegs();
        return true;
    default:
        return false;
    }
}

} // namespace chart
