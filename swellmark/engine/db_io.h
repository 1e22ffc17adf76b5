#pragma once
// The program's only way to the prices: the name list and one stock's daily prices read through
// the market-data server into the public state, and the backward ex-rights adjustment.
#include "engine/server_factory.h"
#include "engine/swell_state.h"

#include <platform/com/ref.h>

#include <memory>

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
    INames* names();
    ICalendar* calendar();

    std::unique_ptr<ServerFactory> factory_;
    platform::com::Ref<INames> names_;
    platform::com::Ref<ICalendar> calendar_;
};

// Backward ex-rights adjustment of days 1..DayCount in place: a day's rate scales every earlier
// day's prices (and divides their volume), the latest prices stay as they are. Once per load.
void AdjustForExRights(SwellState& state);

} // namespace swellmark
