#pragma once
// The program's only way to the prices: the name list and one stock's daily prices read through
// the market-data server into the public state, and the backward ex-rights adjustment.
#include "engine/server_factory.h"
#include "engine/swell_state.h"

#include <platform/com/ref.h>

#include <memory>
#include <vector>

namespace swellmark {

class DbIo {
public:
    explicit DbIo(std::unique_ptr<ServerFactory> factory);
    ~DbIo();
    DbIo(const DbIo&) = delete;
    DbIo& operator=(const DbIo&) = delete;

    // ListCodes, ListNames and ListCount: every spot stock with a Japanese code, in code order.
    // Throws ServerError when the server fails.
    void LoadNames(SwellState& state);
    // The days of ChosenCode into the day arrays and DayCount; DayCount 0 when the server has no
    // data for it. Any other failure throws ServerError with DayCount left 0, never a half-loaded
    // stock. A Prices object of its own lives for this one load.
    void LoadPrices(SwellState& state);
    // Releases the Names and Calendar objects (the program's end); a later call creates them again.
    void release();
    // Server objects of their own for the calling thread, made and used on it only; none when
    // the server cannot serve another thread.
    std::unique_ptr<DbIo> for_this_thread();

private:
    friend class ScanReader;
    INames* names();
    ICalendar* calendar();

    std::unique_ptr<ServerFactory> factory_;
    platform::com::Ref<INames> names_;
    platform::com::Ref<ICalendar> calendar_;
};

// What a scan reads of each stock through one thread's server objects, and no more: the closes and
// dates as LoadPrices and AdjustForExRights leave them, without the other prices and the volumes
// the scan never looks at. The calendar's date of a position, the same for every stock, is asked
// of the server once while the reader lives (one scan).
class ScanReader {
public:
    explicit ScanReader(DbIo& db) : db_(db) {}

    // DayCount, DayDate, DayClose (ex-rights adjusted) and DayExRights of ChosenCode, the server
    // asked as LoadPrices asks it for these; the other day arrays stay as they are. DayCount 0
    // when the server has no data for it; any other failure throws ServerError with DayCount left 0.
    void LoadAdjustedCloses(SwellState& state);

private:
    // The server's positions are 0..8191; another position is asked every time.
    static constexpr long MemoPositions = 8192;
    double ask_date(ICalendar* calendar, long pos);
    // The dates of positions from..to (inside 0..MemoPositions - 1) into the table, each asked
    // of the server the first time only.
    void learn_dates(ICalendar* calendar, long from, long to);

    DbIo& db_;
    std::vector<double> dates_;          // by position up to the last one read, NaN until asked
    long known_from_ = 0, known_to_ = 0; // positions whose dates are all in the table
};

// Backward ex-rights adjustment of days 1..DayCount in place: a day's rate scales every earlier
// day's prices (and divides their volume), the latest prices stay as they are. Once per load.
void AdjustForExRights(SwellState& state);

} // namespace swellmark
