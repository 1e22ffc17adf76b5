/*
 * Loads the option series named by the settings into closes per strike, and derives from one
 * chosen trading day the underlying's price, its volatility, the at-the-money strike and the
 * prepared model. A new ledger and an opened one take the same path: LoadOptions, then SetDate on
 * the last entry of dates_, then the title. currentDate_ is an index into dates_, and DataPosition
 * turns it into the position that the underlying, volatility and option sequences are read at.
 * Loading clears the date and the model with the rest, so SetDate has to follow each successful
 * load.
 */
#include "option_doc.h"

#include "model/binary_document_header.h"

#include <ledra/stock_names.h>

#include <cstdio>

namespace chart {

namespace {

constexpr int WindowEnd = ledra::Stock::Days;
constexpr int NewestPosition = ledra::Stock::Days - 1;
constexpr int AnnualisingDays = 250;
constexpr const char* NoOptions = "オプションを読み込めません。";
constexpr const char* NoUnderlyingNew = "原資産を読み込めません。";
// The text shown when a stored ledger fails differs by one character; kept as users know it.
constexpr const char* NoUnderlyingLoad = "源資産を読み込めません。";
constexpr const char* DatePrompt = "表示したい日付を入力してください。";
constexpr const char* NoSuchDate = "その日付は取引がありません。";

// Validity is asked only of an existing sequence and only inside its bounds, so the order of the
// tests matters.
bool has_value(const ledra::RealSequence* s, int pos) {
    return s && pos >= 0 && s->is_inbound(pos) && s->is_valid(pos);
}

} // namespace

OptionDoc::OptionDoc(OptionDocHost& host) : host_(host) {}

OptionDoc::~OptionDoc() {
    Clear();
}

// Takes down the underlying's chain in the reverse of the order LoadOptions builds it: volatility
// from ratios, ratios from close, close from stock. settings_ and failure_ are left alone, since a
// load needs the first right afterwards and its callers read the second after a failure.
void OptionDoc::Clear() {
    dates_ = ledra::SequenceSet();
    calls_.clear();
    puts_.clear();
    volatility_.reset();
    ratios_.reset();
    underlying_.close.reset();
    underlying_.stock.reset();
    options_ = ledra::OptionsSet();
    currentDate_ = -1;
    atmIndex_ = -1;
    modelPrepared_ = false;
}

void OptionDoc::OnCloseDocument() {
    Clear();
}

int OptionDoc::LoadOptions() {
    Clear();
    failure_ = Failure::None;
    if (options_.select_options(settings_.Series(), 0, WindowEnd) <= 0) {
        failure_ = Failure::Options;
        return -1;
    }
    underlying_.stock = std::make_unique<ledra::Stock>(0, WindowEnd);
    underlying_.stock->select(settings_.Underlying());
    // Without an underlying volatility_ stays null, which the check below treats as a failed load.
    if (*underlying_.stock) {
        underlying_.close = std::make_unique<ledra::CloseSequence>(*underlying_.stock, true);
        ratios_ = std::make_unique<ledra::RealChangeRatios>(*underlying_.close);
        volatility_ = std::make_unique<ledra::Volatility>(*ratios_, settings_.volatilityDays, AnnualisingDays);
    }
    // The library's failure value (below 0) fails too: the ledger has nothing to price with.
    if (!volatility_ || volatility_->set(0, WindowEnd) <= 0) {
        Clear();
        failure_ = Failure::Underlying;
        return -1;
    }
    const int n = options_.num_strikes();
    // Both sides are sized to the strike count up front, so index i means the same strike in
    // calls_, puts_ and options_. A strike without a loadable call or put keeps an empty slot, for
    // which Option returns null.
    calls_.resize(n);
    puts_.resize(n);
    for (int i = 0; i < n; ++i) {
        for (bool put : {false, true}) {
            const ledra::StockIndexRec* rec = put ? options_.irec_put(i) : options_.irec_call(i);
            if (!rec) continue;
            Source s;
            s.stock = std::make_unique<ledra::Stock>(0, WindowEnd);
            s.stock->select(const_cast<ledra::StockIndexRec*>(rec));
            if (!*s.stock) continue;
            s.close = std::make_unique<ledra::CloseSequence>(*s.stock, false);
            if (s.close->set(0, WindowEnd) < 0) continue;
            // Only closes that could be set contribute days. The move below hands over the
            // pointers alone, so the sequence passed here keeps its address.
            dates_.append(*s.close);
            (put ? puts_ : calls_)[i] = std::move(s);
        }
    }
    return n;
}

// Falls back to the newest position for an index outside dates_, including the -1 that SetDate
// receives when there are no dates.
int OptionDoc::DataPosition() const {
    if (currentDate_ < 0 || currentDate_ >= dates_.num_dates()) return NewestPosition;
    return dates_.datepos(currentDate_);
}

ledra::Date OptionDoc::CurrentDate() const {
    return ledra::Stock::date(DataPosition());
}

// 0 stands for "no price that day"; the table tests for a price above 0 before it shows the value
// or the marker.
float OptionDoc::UnderlyingPrice() const {
    const int p = DataPosition();
    return has_value(underlying_.close.get(), p) ? underlying_.close->get(p) : 0.0f;
}

float OptionDoc::VolatilityValue() const {
    const int p = DataPosition();
    return has_value(volatility_.get(), p) ? volatility_->get(p) : 0.0f;
}

int OptionDoc::DaysToDelivery() const {
    return settings_.delivery - CurrentDate();
}

const ledra::CloseSequence* OptionDoc::Option(bool put, int strike) const {
    const auto& side = put ? puts_ : calls_;
    if (strike < 0 || strike >= static_cast<int>(side.size())) return nullptr;
    return side[strike].close.get();
}

void OptionDoc::SetDate(int index) {
    // Set first: the price, the volatility and the days to delivery below are all read through
    // DataPosition, which depends on it.
    currentDate_ = index;
    const float price = UnderlyingPrice();
    atmIndex_ = options_.atm_pos(price);
    const float sigma = VolatilityValue();
    modelPrepared_ = sigma > 0;
    // The model takes time in years: 73 days to delivery become 73 / 365.25, about 0.2.
    if (modelPrepared_)
        options_.bs_prepare(price, static_cast<float>(DaysToDelivery() / 365.25), sigma, settings_.interestRate);
}

void OptionDoc::SetDateAndUpdate(int index, const void* sender) {
    SetDate(index);
    host_.UpdateAllViews(sender, 0);
}

void OptionDoc::SetTitleFromName() {
    const ledra::StockNameRec* rec = ledra::Stock::namerec(settings_.Code());
    if (!rec) return;
    char date[16];
    const ledra::Date d = settings_.delivery;
    std::snprintf(date, sizeof date, "%d-%02d-%02d", d.year(), d.month(), d.day());
    // strnlen stops at the end of the name field, so a name that fills it without a terminator is
    // still read within bounds.
    host_.SetTitle(std::string(rec->name, strnlen(rec->name, sizeof rec->name)) + "オプション" + date + "限");
}

// Asks again after each failed load, until a series loads or the dialog is cancelled. The settings
// start from their defaults in each round, so only the code and delivery come from the user.
bool OptionDoc::OnNewDocument() {
    for (;;) {
        ledra::StockCode code("");
        ledra::Date delivery;
        if (!host_.AskOptionSeries(code, delivery)) return false;
        settings_ = OptionLedgerSettings();
        settings_.SetCode(code);
        settings_.delivery = delivery;
        if (LoadOptions() >= 0) break;
        host_.Warn(failure_ == Failure::Options ? NoOptions : NoUnderlyingNew);
    }
    SetDate(dates_.num_dates() - 1);
    SetTitleFromName();
    host_.SetModifiedFlag(true);
    return true;
}

void OptionDoc::Serialize(Archive& ar) {
    if (ar.is_storing()) {
        BinaryDocumentHeader::write(ar, DocumentKind::OptionLedger);
        settings_.Write(ar);
        return;
    }
    read_document_header(ar, DocumentKind::OptionLedger);
    settings_ = OptionLedgerSettings::Read(ar);
    if (LoadOptions() < 0) {
        // The specific message is shown here, because the exception carries only a general cause
        // to the caller.
        host_.Warn(failure_ == Failure::Options ? NoOptions : NoUnderlyingLoad);
        throw ArchiveException(ArchiveException::badSchema);
    }
    SetDate(dates_.num_dates() - 1);
    SetTitleFromName();
}

void OptionDoc::GoToDate() {
    ledra::Date date = CurrentDate();
    for (;;) {
        if (!host_.AskDate(DatePrompt, date)) return;
        // Takes the entered day or the next one with data, so a day without trading leads to the
        // following trading day and only a date past the last one is refused. The entry stays in
        // date and presets the next dialog.
        const int index = dates_.mappos_eq_or_next(date);
        if (index >= 0) {
            SetDateAndUpdate(index, nullptr);
            // A second update with hint 1, after the hint 0 sent by SetDateAndUpdate; stepping by
            // a day sends only the first.
            host_.UpdateAllViews(nullptr, 1);
            return;
        }
        host_.Warn(NoSuchDate);
    }
}

// With 5 dates the index runs from 0 to 4: previous works from 1, next up to 3. Unknown commands
// also give true, so only OnCommand's result tells whether the ledger handles one.
bool OptionDoc::IsCommandEnabled(int command) const {
    switch (command) {
    case kCommandPreviousDay:
        return currentDate_ >= 1;
    case kCommandNextDay:
        return currentDate_ < dates_.num_dates() - 1;
    default:
        return true;
    }
}

bool OptionDoc::OnCommand(int command) {
    switch (command) {
    case kCommandPreviousDay:
    case kCommandNextDay:
        // A step past either end does nothing but still counts as handled.
        if (IsCommandEnabled(command)) SetDateAndUpdate(currentDate_ + (command == kCommandNextDay ? 1 : -1), nullptr);
        return true;
    case kCommandGoToDate:
        GoToDate();
        return true;
    default:
        return false;
    }
}

} // namespace chart
