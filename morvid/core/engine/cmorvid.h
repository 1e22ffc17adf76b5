#pragma once
// CMorvid: the method runner of the documents, batch runs and the step optimiser. It owns one
// engine, applies a code's step record to it, hands it the daily prices (skipping days without
// a price), runs it and keeps one signal line per engine bar, with a map from the caller's bars
// to the engine's bars. For a futures code it runs the futures engine over the code's chain of
// contract months instead.
#include "core/engine/futures_records.h"
#include "core/engine/pkizami.h"
#include "core/engine/pmorvid.h"
#include "core/engine/pmorvid_futures.h"

#include <ledra/date.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace morvid {

// What a contract loader fills for one contract month: its days in date order, with one
// price unit for all of them. values and numbers (the caller's per-day values) may be empty.
struct ContractDays {
    double unit = 1;
    std::vector<ledra::Date> dates;
    std::vector<std::int32_t> open, high, low, close;
    std::vector<double> values;
    std::vector<std::int32_t> numbers;
};
// Loads a contract month (a date with day 1): non-zero when the contract has data.
using MorvidLoader = std::function<int(ledra::Date month, ContractDays& days)>;
// The futures engine's records of a contract month's days (month a date code) as a loader's days
// give them, appended: the days with a close and a date. 0 when the days' series do not line up
// or none is left.
int ContractDayRecords(const ContractDays& contract, std::int32_t month, std::vector<std::int32_t>& dates,
                       std::vector<ContractDay>& days);
// The prices of a contract month (day 1) on a date: non-zero with unit, open, high, low and
// close filled when the contract traded that day.
using MorvidBarCallback = std::function<int(ledra::Date month, ledra::Date date, ContractDay& prices)>;

// Per caller date of the extended futures set-up: the close x unit of both slots (0 when
// empty), their contract months (day 1) and the loader's number of the followed contract.
struct FuturesDayTable {
    std::vector<double> price1, price2;
    std::vector<ledra::Date> month1, month2;
    std::vector<std::int32_t> values;
};

// Date codes of the futures engine and 16-bit dates; a code outside the dates' years gives no
// date.
inline std::int32_t DateCodeOf(ledra::Date date) {
    return date ? DateCode(date.year(), date.month(), date.day()) : 0;
}
ledra::Date DateOfCode(std::int32_t code);

class CMorvid {
public:
    CMorvid();
    ~CMorvid();
    CMorvid(const CMorvid&) = delete;
    CMorvid& operator=(const CMorvid&) = delete;

    // Takes the caller's bars: a price above 0 becomes the next engine bar, any other price
    // maps to -1. A marker value of 100 is an ordinary bar and any other value a re-base bar
    // (no markers: all ordinary; a marker count that differs from the price count takes no
    // bars). The engine is initialised with the current step parameters. The number of
    // engine bars.
    int SetPrices(std::span<const double> prices, std::span<const std::int32_t> markers = {});

    // Applies the step record and runs the method over the prices given, or without prices
    // over those of the last SetPrices again: 1 with one line per engine bar in texts(), or 0
    // with none (no prices, a fixed step not above 0, an N not above 0, an unknown kind).
    int CalcMorvid(const PKizami& record, std::span<const double> prices, std::span<const std::int32_t> markers = {});
    int CalcMorvid(const PKizami& record);

    // Every engine bar is its own caller bar.
    void SetIdentityMap();

    // Replaces the engine by the futures engine; the plain forms above then refuse to run.
    void UseFuturesEngine();
    // Applies the step record to the futures engine (fixed step, variable step, or the tick
    // of params as the standard step) and loads the contract months through the loader. 0
    // with a message box for a mode other than 0 and 1; 0 for a step that gives no levels, a
    // roll rule that is not valid, contract months out of date order, or without the futures
    // engine.
    int SetMorvidParam(const PKizami& record, const FuturesParameters& params, std::span<const ledra::Date> months,
                       MorvidLoader loader);
    // The same from a loader of the engine's own records (ContractDayRecords of what a
    // MorvidLoader would give), which a caller that keeps them hands over without converting.
    int SetMorvidParamWithDays(const PKizami& record, const FuturesParameters& params,
                               std::span<const ledra::Date> months, const ContractLoader& loader);
    // The same from a reader that reads only the days the bar table keeps.
    int SetMorvidParamWithDays(const PKizami& record, const FuturesParameters& params,
                               std::span<const ledra::Date> months, const ContractReader& reader);
    // The same, then maps every caller date to its bar (-1 when absent) and fills table.
    int SetMorvidParam(const PKizami& record, const FuturesParameters& params, std::span<const ledra::Date> dates,
                       FuturesDayTable& table, std::span<const ledra::Date> months, MorvidLoader loader);
    // Applies another step record to the futures engine already set up, keeping its contracts:
    // 0 for a step that gives no levels or without the futures engine.
    int SetFuturesStep(const PKizami& record, const FuturesParameters& params);
    // Runs the futures engine, simulating holdings when a callback is given: 1 with one line
    // per bar, or 0 with none.
    int CalcMorvid(MorvidBarCallback callback);
    // The same run without the signal texts, for a caller that reads only the bar records (the
    // optimiser scores a run by its last bar).
    int CalcMorvidWithoutTexts(MorvidBarCallback callback);
    // The bar of the date, or -1.
    int FindBarByDate(ledra::Date date) const;
    // The lowest positive low and the highest high (x unit) of both slots over from..to; low
    // starts at 2147483647 and high at 0. True when a positive low was found.
    bool PriceRange(double& low, double& high, ledra::Date from, ledra::Date to) const;
    // Every multiple of step from low to high; none for a step of 0 or less.
    static void MultiplesInRange(std::vector<int>& values, int low, int high, int step);

    PMorvid& engine() { return *engine_; }
    const PMorvid& engine() const { return *engine_; }
    int input_count() const { return input_count_; }
    int count() const { return count_; }
    const std::vector<std::string>& texts() const { return texts_; }
    // Per caller bar: the engine bar, or -1.
    const std::vector<int>& bar_map() const { return bar_map_; }
    // The futures engine, or none.
    PMorvidFutures* futures_engine() const { return futures_engine_; }

private:
    void KeepPrices(std::span<const double> prices, std::span<const std::int32_t> markers);
    bool ApplyStep(const PKizami& record);
    bool ApplyFuturesStep(const PKizami& record, const FuturesParameters& params);
    // The futures engine's set-up from a loader or a reader.
    template <class Contracts>
    int SetUpFutures(const PKizami& record, const FuturesParameters& params, std::span<const ledra::Date> months,
                     const Contracts& contracts);

    std::unique_ptr<PMorvid> engine_;
    PMorvidFutures* futures_engine_ = nullptr; // engine_ when it is the futures engine
    int input_count_ = 0;
    int count_ = 0;
    std::vector<std::string> texts_;
    std::vector<int> bar_map_;
    // The engine's bars of the last SetPrices: each run converts them with its own step.
    std::vector<double> kept_prices_;
    std::vector<unsigned char> kept_bytes_;
    MorvidLoader loader_;
    // The loader's days of one contract, whose room serves the next.
    ContractDays loaded_;
    MorvidBarCallback bar_callback_;
};

} // namespace morvid
