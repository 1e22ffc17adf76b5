#pragma once
// The wave-method program's public state: one set of values that every window reads and writes,
// living for the whole run. Integers are 16-bit and prices and rates single precision, as the
// windows compute with them; day arrays hold day 1..DayCount in storage 0..8193; text is code
// page 932. −9999 marks a day without a value in every per-day series.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace swellmark {

// No value on that day (a moving average before its period, a rate before the first turning point).
inline constexpr float NoValue = -9999.0f;
// Day storage 0..8193: the server delivers at most 8192 positions, day numbers start at 1.
inline constexpr int DayStorage = 8194;
inline constexpr int LastStorageDay = DayStorage - 1;
// The scans' turning-point table holds entries 1..3000.
inline constexpr int ScanTurningPoints = 3000;

using DayFloats = std::array<float, DayStorage>;
using DayDates = std::array<double, DayStorage>; // whole-day OLE dates (days since 1899-12-30)

// A table of confirmed wave turning points, 1-based: the close at the extreme, the day of that
// close and the day the turning point was confirmed. A view over storage someone else owns (a
// window's own table or the scans' public one), so one pass fills either.
struct TurningPointTable {
    std::int16_t* count = nullptr;
    float* value = nullptr;
    std::int16_t* extreme_day = nullptr;
    std::int16_t* confirm_day = nullptr;
    int capacity = 0; // entries 1..capacity
};

// A window's own turning points (entries 1..8193) with the flag of its first turning point.
class WaveTurningPoints {
public:
    std::int16_t N = 0;
    std::array<float, DayStorage> value{};
    std::array<std::int16_t, DayStorage> extreme_day{};
    std::array<std::int16_t, DayStorage> confirm_day{};
    std::int16_t first_is_top = 0;

    TurningPointTable table() { return {&N, value.data(), extreme_day.data(), confirm_day.data(), LastStorageDay}; }
};

struct SwellState {
    SwellState();

    // Sets ChosenName: blank-padded or cut to 10 characters (a double-byte character counts one).
    void set_chosen_name(std::string_view name);
    // The scans' public turning-point table.
    TurningPointTable scan_turning_points();
    // How many listed stocks the lists really hold: ListCount, never more than their entries.
    int listed_count() const;

    std::int16_t AnalysisType = 0;
    std::string AnalysisTitle;
    std::int16_t ListCount = 0;
    std::vector<std::string> ListCodes = {std::string()}; // 1..ListCount; element 0 unused
    std::vector<std::string> ListNames = {std::string()};
    std::int16_t ScreenDaysInput = 0;
    std::int16_t ScreenDays = 0;
    float WaveRatePercent = 0;
    float WaveRate = 0;
    float ReactionRatePercent = 0;
    std::int16_t ChosenIndex = 1; // the start-up procedure preselects the first stock
    std::string ChosenCode;
    std::string ChosenName = std::string(10, ' ');

    std::int16_t DayCount = 0;
    DayDates DayDate{};
    DayFloats DayOpen{}, DayHigh{}, DayLow{}, DayClose{}, DayVolume{};
    DayFloats DayExRights{}; // 0 on a day without an ex-rights change

    std::int16_t MADays = 0, ShortMADays = 0, LongMADays = 0;
    float ScaleMin = 0, ScaleMax = 0, ScaleStep = 0;
    float PriceMin = 0, PriceMax = 0, PriceStep = 0;
    float VolumeMin = 0, VolumeMax = 0, VolumeStep = 0;
    std::int16_t GridRow = 0, GridCol = 0;

    // The scans' turning points (entries 1..3000) and the range of their last pass.
    std::int16_t WaveTurnCount = 0;
    std::array<float, ScanTurningPoints + 1> WaveTurnValue{};
    std::array<std::int16_t, ScanTurningPoints + 1> WaveTurnDay{};
    std::array<std::int16_t, ScanTurningPoints + 1> WaveTurnConfirm{};
    std::int16_t WaveFirstDay = 0, WaveLastDay = 0;
    std::int16_t WaveTopFirst = 0;

    // Results of the all-stock scans. The bins count in 32 bits: a market of thousands of stocks
    // puts more than 32767 small rates into one bin.
    std::array<std::int32_t, DayStorage> ScanBins{};
    std::int16_t ScanBinOffset = 0;
    std::int32_t ScanBinPeak = 0;
    std::int32_t ScanCount = 0;
    float ScanMean = 0, ScanDeviation = 0, ScanMin = 0, ScanMax = 0;

    // The over-reaction analyses: the number of trading days of the reference stock and the
    // date chosen in the calendar (0 until one is picked; kept for the rest of the run).
    std::int16_t ReferenceDayCount = 0;
    double ChosenDate = 0;
};

// The name text as ChosenName holds it: padded with blanks or cut to `characters` characters.
std::string fixed_length_text(std::string_view cp932, int characters);

} // namespace swellmark
