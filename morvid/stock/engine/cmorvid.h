#pragma once
// The stock edition's method runner: applies a code's step record to the stock engine, hands it
// the whole-number closes (a close of 0 is a day without a price) with their ex-rights values,
// runs it and keeps one signal line per engine bar; the profit run values the result as trades.
#include "core/engine/pkizami.h"
#include "stock/engine/pmorvid.h"

#include <ledra/date.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morvid::stock {

// The ex-rights value of an ordinary day.
inline constexpr std::int32_t EXRIGHTS_NONE = 100;

class CMorvid {
public:
    CMorvid() = default;
    CMorvid(const CMorvid&) = delete;
    CMorvid& operator=(const CMorvid&) = delete;
    virtual ~CMorvid() = default;

    // Takes the caller's bars: a price above 0 becomes the next engine bar, 0 (or less) maps
    // to -1. An ex-rights value of 100 is an ordinary bar, any other a re-base bar (none: all
    // ordinary; a count that differs from the prices takes no bars). The engine bar count.
    int SetPrices(std::span<const std::int32_t> prices, std::span<const std::int32_t> exrights = {});

    // Applies the step record (kind 0: the seven band steps, or one step for all bands;
    // kind 1: the default band steps; kind 2: one N-th of the price) and runs over the prices
    // given, or over those of the last SetPrices: 1 with one line per engine bar, else 0.
    int CalcMorvid(const PKizami& record, std::span<const std::int32_t> prices,
                   std::span<const std::int32_t> exrights = {});
    int CalcMorvid(const PKizami& record);
    // The same runs without the signal texts, for a caller that reads only the engine's states
    // (the optimiser values a run by its trades).
    int CalcMorvidWithoutTexts(const PKizami& record, std::span<const std::int32_t> prices,
                               std::span<const std::int32_t> exrights = {});
    int CalcMorvidWithoutTexts(const PKizami& record);

    // Values the last run as trades of a position object (tax method as CreatePosition):
    // caller bar i has the date dates[firstBar + i], the trade price tradePrices[i] (the
    // bar's open) and the ex-rights value exrights[i]. A change of state or thirds on a bar
    // trades at the next traded bar's price, the last bar's change at lastPrice; an open
    // position is closed at lastPrice. Net result per share of the first bar's prices; the
    // largest double without a result (fewer than two bars, never out of neutral, no
    // position class).
    double ProfitRun(const std::string& code, int taxMethod, int firstBar, std::span<const ledra::Date> dates,
                     std::span<const std::int32_t> tradePrices, std::span<const std::int32_t> exrights,
                     std::int32_t lastPrice) const;

    PMorvid& engine() { return engine_; }
    const PMorvid& engine() const { return engine_; }
    int input_count() const { return static_cast<int>(bar_map_.size()); }
    int count() const { return static_cast<int>(kept_prices_.size()); }
    const std::vector<std::string>& texts() const { return texts_; }
    // Per caller bar: the engine bar, or -1.
    const std::vector<int>& bar_map() const { return bar_map_; }

private:
    bool ApplyStep(const PKizami& record);

    PMorvid engine_;
    std::vector<std::string> texts_;
    std::vector<int> bar_map_;
    std::vector<double> kept_prices_;
    std::vector<unsigned char> kept_bytes_;
    bool ran_ = false;
};

// The engine's step parameters of a step record (kind 0: the seven band steps, or one step for
// all bands; kind 1: the default band steps; kind 2: one N-th of the price): false for a record
// that gives none.
bool StepOfRecord(const PKizami& record, int& divisor, BandSteps& steps);

// A code whose leading number is 1000 to 1299.
bool IsIndexCode(const std::string& code);

} // namespace morvid::stock
