/*
 * Builds the price, volume and open interest sequences of an instrument, daily or gathered into
 * longer periods. All public sources run through make_sources, which selects the instrument,
 * creates and computes the wanted daily sequences, writes the title and then wraps them in period
 * unifiers if the step is not daily. The sources differ in the fields they ask for, in how
 * strictly they treat a failed unifier and in the Instruments they use. On success the caller
 * receives raw pointers and owns them.
 */
#include "model/price_sources.h"

#include <ledra/continuous_price_sequence.h>
#include <ledra/period_unifiers.h>
#include <ledra/price_sequence.h>

#include <array>
#include <cmath>

namespace chart {
namespace {

using ledra::RealSequence;

// The order matters: the Fields lists in the sources below are filled by position, and Outputs is
// indexed by it.
enum Field { Open, High, Low, Close, Volume, OpenInterest, FieldCount };
using Fields = std::array<bool, FieldCount>;
using Outputs = std::array<std::unique_ptr<RealSequence>, FieldCount>;

constexpr int WindowEnd = ledra::Stock::Days;

// Lets ReleasePeriodInput reach the daily input without knowing which unifier class holds it. The
// protected destructor prevents deletion through this interface.
class InputOwner {
public:
    virtual void release_input() = 0;

protected:
    ~InputOwner() = default;
};

// A period series that owns its daily input, so that the caller releases both at once.
template <class Unifier> class OwningUnifier : public Unifier, public InputOwner {
public:
    // The Unifier base is built before input_, while the parameter still owns the sequence, so
    // *input is valid there; the move then changes the owner but not the object's address.
    OwningUnifier(std::unique_ptr<RealSequence> input, typename Unifier::Key key, int n)
        : Unifier(*input, key, n), input_(std::move(input)) {}
    ~OwningUnifier() override { input_.reset(); }
    // The unifier was given a reference to this input, so it must not be computed again
    // afterwards.
    void release_input() override { input_.reset(); }

private:
    std::unique_ptr<RealSequence> input_;
};

// Wraps a daily sequence in the unifier for its field and takes ownership of it. Daily steps do
// not come here, since make_sources returns before; any step other than monthly or yearly is
// handled by day of the week.
std::unique_ptr<RealSequence> make_unifier(Field field, std::unique_ptr<RealSequence> daily, int step) {
    using Key = int (ledra::Date::*)() const;
    Key key = &ledra::Date::day_of_week;
    int n = 5;
    if (step == MonthlyStep) {
        key = &ledra::Date::day;
        n = 23;
    } else if (step == YearlyStep) {
        key = &ledra::Date::day_in_year;
        n = 260;
    }
    // Each field needs its own class: a period's open, high, low and close are each formed by a
    // different rule from its days.
    switch (field) {
    case Open:
        return std::make_unique<OwningUnifier<ledra::SequenceOpenUnifier<float, RealSequence>>>(std::move(daily), key,
                                                                                                n);
    case High:
        return std::make_unique<OwningUnifier<ledra::SequenceHighUnifier<float, RealSequence>>>(std::move(daily), key,
                                                                                                n);
    case Low:
        return std::make_unique<OwningUnifier<ledra::SequenceLowUnifier<float, RealSequence>>>(std::move(daily), key,
                                                                                               n);
    case Close:
        return std::make_unique<OwningUnifier<ledra::SequenceCloseUnifier<float, RealSequence>>>(std::move(daily), key,
                                                                                                 n);
    default:
        // Volume and open interest alike: the sum over the period.
        return std::make_unique<OwningUnifier<ledra::SequenceVolumeUnifier<float, RealSequence>>>(std::move(daily), key,
                                                                                                  n);
    }
}

// The common steps of every source over the fields asked for. Unified outputs replace the daily
// ones; a failed unifier fails the source only when `checkUnifiers`.
bool make_sources(PriceSources::Instruments& objects, const SeriesInstrument& instrument,
                  const SeriesPreferences& preferences, const Fields& wanted, Outputs& out, std::ostream& title,
                  int step, bool checkUnifiers, bool exrightsVolume) {
    bool adjust = preferences.AdjustExrights();
    bool named = preferences.NameOnPropertyPane();
    ledra::StockProperty key = StockPropertyOf(instrument);
    if (instrument.kind == KindFront || instrument.kind == KindBack) {
        // Created at first use and kept in objects, because the sequences below are built on it.
        // Later calls with the same objects select anew in it.
        if (!objects.futures) objects.futures = std::make_unique<ledra::FuturesSet>();
        ledra::FuturesSet& set = *objects.futures;
        if (set.select_futures(key, 0, WindowEnd) <= 0) {
            title << "??";
            return false;
        }
        // The sign tells the front series (1) from the back series (-1), and picks the word in the
        // title further down.
        int roll = instrument.kind == KindFront ? 1 : -1;
        auto mode = ledra::ContinuousPriceSequence::NoAdjust;
        if (wanted[Open]) out[Open] = std::make_unique<ledra::ContinuousOpenSequence>(set, roll, adjust, mode);
        if (wanted[High]) out[High] = std::make_unique<ledra::ContinuousHighSequence>(set, roll, adjust, mode);
        if (wanted[Low]) out[Low] = std::make_unique<ledra::ContinuousLowSequence>(set, roll, adjust, mode);
        if (wanted[Close]) out[Close] = std::make_unique<ledra::ContinuousCloseSequence>(set, roll, adjust, mode);
        // Both must hold: with exrightsVolume false the volume stays unadjusted even when the
        // preferences ask for adjustment, while the other fields follow the preferences alone.
        if (wanted[Volume])
            out[Volume] = std::make_unique<ledra::ContinuousVolumeSequence>(set, roll, exrightsVolume && adjust, mode);
        if (wanted[OpenInterest])
            out[OpenInterest] = std::make_unique<ledra::ContinuousOpenInterestSequence>(set, roll, adjust, mode);
        // The daily values are computed here, before a unifier is put on top of them.
        for (int f = 0; f < FieldCount; ++f) {
            if (!out[f]) continue;
            int result = out[f]->set(0, WindowEnd);
            if (result < 0) {
                title << "??";
                for (auto& s : out)
                    s.reset();
                return false;
            }
        }
        if (named) title << set.name() << ' ' << (roll == 1 ? "当限" : "先限") << ' ';
    } else {
        if (!objects.stock) objects.stock = std::make_unique<ledra::Stock>(0, WindowEnd);
        ledra::Stock& stock = *objects.stock;
        stock.select(key);
        // Tested after select, as the stock itself tells whether the key was found.
        if (!stock) {
            title << "??";
            return false;
        }
        if (wanted[Open]) out[Open] = std::make_unique<ledra::OpenSequence>(stock, adjust);
        if (wanted[High]) out[High] = std::make_unique<ledra::HighSequence>(stock, adjust);
        if (wanted[Low]) out[Low] = std::make_unique<ledra::LowSequence>(stock, adjust);
        if (wanted[Close]) out[Close] = std::make_unique<ledra::CloseSequence>(stock, adjust);
        // exrightsVolume has no say here; a single stock's volume follows the preferences like its
        // prices.
        if (wanted[Volume]) out[Volume] = std::make_unique<ledra::VolumeSequence>(stock, adjust);
        if (wanted[OpenInterest]) out[OpenInterest] = std::make_unique<ledra::OpenInterestSequence>(stock, adjust);
        for (auto& s : out) {
            if (s && s->set(0, WindowEnd) < 0) {
                title << "??";
                for (auto& t : out)
                    t.reset();
                return false;
            }
        }
        if (named) WriteStockLabel(title, stock);
    }
    if (step == DailyStep) return true;
    for (int f = 0; f < FieldCount; ++f) {
        if (!out[f]) continue;
        // The daily sequence moves into the unifier, which takes its place in out, so the caller
        // still has one pointer per field to release.
        out[f] = make_unifier(static_cast<Field>(f), std::move(out[f]), step);
        // set stands first so that it runs in either mode. With checkUnifiers false a failed
        // period sequence stays in the output and the source still succeeds.
        if (out[f]->set(0, WindowEnd) < 0 && checkUnifiers) {
            for (auto& s : out)
                s.reset();
            return false;
        }
    }
    return true;
}

ledra::RealSequence* single_source(PriceSources::Instruments& objects, const SeriesInstrument& instrument,
                                   const SeriesPreferences& preferences, Field field, std::ostream& title, int step) {
    // Starts with no field wanted, then turns on the one asked for.
    Fields wanted{};
    wanted[field] = true;
    Outputs out;
    // The continuous volume of the volume source is never adjusted for ex-rights; a failure
    // to compute it is reported like any other.
    if (!make_sources(objects, instrument, preferences, wanted, out, title, step, true, false)) return nullptr;
    // The other outputs are empty, so nothing is lost when out is destroyed.
    return out[field].release();
}

} // namespace

ledra::StockProperty StockPropertyOf(const SeriesInstrument& instrument) {
    ledra::StockProperty key;
    key.code = instrument.code;
    key.market = instrument.market;
    key.delivery = instrument.delivery;
    key.strike = instrument.strike;
    return key;
}

// A daily sequence has no input of its own: the cast gives null and nothing happens.
void ReleasePeriodInput(RealSequence& sequence) {
    if (auto* owner = dynamic_cast<InputOwner*>(&sequence)) owner->release_input();
}

void WriteStockLabel(std::ostream& out, const ledra::Stock& stock) {
    out << stock.name();
    ledra::Date delivery = stock.delivery();
    // Without a delivery date the label is just the name and a blank.
    if (delivery) {
        float strike = stock.strike();
        // A strike of 0 shows the delivery month only. Otherwise the sign picks the letter and the
        // amount is written without it: -15000 gives " C15000" and 15000 gives " P15000" after the
        // date.
        if (strike == 0) {
            out << ' ' << ledra::Month(delivery);
        } else {
            out << ' ' << delivery << (strike < 0 ? " C" : " P") << std::fabs(strike);
        }
    }
    // The closing blank separates the label from whatever is written next.
    out << ' ';
}

PriceSources::PriceSources(const SeriesPreferences& preferences) : preferences_(preferences) {}

PriceSources::~PriceSources() = default;

// Each source passes its own Instruments, so selecting for one does not change what another has
// selected.
RealSequence* PriceSources::CloseSource(const SeriesDefinition& definition, std::ostream& title, int step) {
    return single_source(close_, definition.instrument, preferences_, Close, title, step);
}

RealSequence* PriceSources::SecondCloseSource(const SeriesDefinition& definition, std::ostream& title, int step) {
    // Takes the definition's second instrument, with its own selection beside that of CloseSource.
    return single_source(second_, definition.second, preferences_, Close, title, step);
}

RealSequence* PriceSources::VolumeSource(const SeriesDefinition& definition, std::ostream& title, int step) {
    return single_source(volume_, definition.instrument, preferences_, Volume, title, step);
}

bool PriceSources::FourPriceSource(RealSequence*& open, RealSequence*& high, RealSequence*& low, RealSequence*& close,
                                   const SeriesDefinition& definition, std::ostream& title, int step) {
    // Cleared first, so the caller finds null pointers after a failure.
    open = high = low = close = nullptr;
    Fields wanted{true, true, true, true, false, false};
    Outputs out;
    // Period failures are tolerated here, unlike in the single sources. The last argument has no
    // effect, as volume is not wanted.
    if (!make_sources(four_, definition.instrument, preferences_, wanted, out, title, step, false, true)) return false;
    open = out[Open].release();
    high = out[High].release();
    low = out[Low].release();
    close = out[Close].release();
    return true;
}

bool PriceSources::SixSeriesSource(RealSequence*& open, RealSequence*& high, RealSequence*& low, RealSequence*& close,
                                   RealSequence*& volume, RealSequence*& openInterest,
                                   const SeriesDefinition& definition, std::ostream& title, int step) {
    open = high = low = close = volume = openInterest = nullptr;
    Fields wanted{true, true, true, true, true, true};
    Outputs out;
    // Here the last argument counts: continuous volume is adjusted along with the prices if the
    // preferences say so.
    if (!make_sources(six_, definition.instrument, preferences_, wanted, out, title, step, false, true)) return false;
    open = out[Open].release();
    high = out[High].release();
    low = out[Low].release();
    close = out[Close].release();
    volume = out[Volume].release();
    openInterest = out[OpenInterest].release();
    return true;
}

} // namespace chart
