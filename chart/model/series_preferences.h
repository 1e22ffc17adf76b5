#pragma once
// The application preferences series read on every build and draw, and the wait cursor the
// factory shows; the application object implements both.
namespace chart {

class SeriesPreferences {
public:
    virtual ~SeriesPreferences() = default;
    // Adjust price and volume histories for ex-rights events.
    virtual bool AdjustExrights() const = 0;
    // Write the instrument's part into generated series titles.
    virtual bool NameOnPropertyPane() const = 0;
    // Four prices as bars rather than candles.
    virtual bool UseBarchart() const = 0;
    // How many columns before the view's end feed the volume-at-price histogram.
    virtual int MaxHistogramTerm() const = 0;
};

class SeriesUi {
public:
    virtual ~SeriesUi() = default;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

} // namespace chart
