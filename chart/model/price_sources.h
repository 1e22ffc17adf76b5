#pragma once
// The base price sequences of a series: the close, the close of a spread's second instrument,
// the volume, the four prices or the six series (with volume and open interest) of the
// definition's instrument or continuous futures series, computed over the whole window of
// positions, made weekly, monthly or yearly for charts of those steps, with the instrument's
// part of the series title written to a stream.
//
// Each source keeps its own instrument and futures set for the life of the object (the
// application owns one), so the two legs of a spread never share one. A source is not
// reentrant. What a source returns belongs to the caller and is already computed; a period
// series owns its daily input.
#include "model/series_definition.h"
#include "model/series_preferences.h"

#include <ledra/futures_set.h>
#include <ledra/sequence.h>
#include <ledra/stock.h>

#include <memory>
#include <ostream>

namespace chart {

// The title part of a selected single instrument: its name, the contract month of a futures
// contract or the delivery date, " C" or " P" and the strike of an option, and a blank.
void WriteStockLabel(std::ostream& out, const ledra::Stock& stock);

// A weekly, monthly or yearly series that a source returned deletes its daily input here,
// keeping its computed values; other sequences are left alone.
void ReleasePeriodInput(ledra::RealSequence& sequence);

// The database's key of an instrument (code, market letter, delivery, strike).
ledra::StockProperty StockPropertyOf(const SeriesInstrument& instrument);

class PriceSources {
public:
    explicit PriceSources(const SeriesPreferences& preferences);
    ~PriceSources();
    PriceSources(const PriceSources&) = delete;
    PriceSources& operator=(const PriceSources&) = delete;

    // Steps: 0 daily, 1 weekly, 2 monthly, 6 yearly. None (false) on failure, with "??" in the
    // title when the instrument or its daily prices cannot be had.
    ledra::RealSequence* CloseSource(const SeriesDefinition& definition, std::ostream& title, int step);
    ledra::RealSequence* SecondCloseSource(const SeriesDefinition& definition, std::ostream& title, int step);
    ledra::RealSequence* VolumeSource(const SeriesDefinition& definition, std::ostream& title, int step);
    bool FourPriceSource(ledra::RealSequence*& open, ledra::RealSequence*& high, ledra::RealSequence*& low,
                         ledra::RealSequence*& close, const SeriesDefinition& definition, std::ostream& title,
                         int step);
    bool SixSeriesSource(ledra::RealSequence*& open, ledra::RealSequence*& high, ledra::RealSequence*& low,
                         ledra::RealSequence*& close, ledra::RealSequence*& volume, ledra::RealSequence*& openInterest,
                         const SeriesDefinition& definition, std::ostream& title, int step);

    // One source's instrument and futures set, made on first use.
    struct Instruments {
        std::unique_ptr<ledra::Stock> stock;
        std::unique_ptr<ledra::FuturesSet> futures;
    };

private:
    const SeriesPreferences& preferences_;
    Instruments close_;
    Instruments second_;
    Instruments volume_;
    Instruments four_;
    Instruments six_;
};

} // namespace chart
