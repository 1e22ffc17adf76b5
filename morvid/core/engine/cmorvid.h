#pragma once
// CMorvid: the method runner of the documents, batch runs and the step optimiser. It owns one
// engine, applies a code's step record to it, hands it the daily prices (skipping days without
// a price), runs it and keeps one signal line per engine bar, with a map from the caller's bars
// to the engine's bars.
#include "core/engine/pkizami.h"
#include "core/engine/pmorvid.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace morvid {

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

    PMorvid& engine() { return *engine_; }
    const PMorvid& engine() const { return *engine_; }
    int input_count() const { return input_count_; }
    int count() const { return count_; }
    const std::vector<std::string>& texts() const { return texts_; }
    // Per caller bar: the engine bar, or -1.
    const std::vector<int>& bar_map() const { return bar_map_; }

private:
    void KeepPrices(std::span<const double> prices, std::span<const std::int32_t> markers);
    bool ApplyStep(const PKizami& record);

    std::unique_ptr<PMorvid> engine_;
    int input_count_ = 0;
    int count_ = 0;
    std::vector<std::string> texts_;
    std::vector<int> bar_map_;
    // The engine's bars of the last SetPrices: each run converts them with its own step.
    std::vector<double> kept_prices_;
    std::vector<unsigned char> kept_bytes_;
};

} // namespace morvid
