#pragma once
// The stock edition's engine: the position method over whole-number prices, with a step per
// price band (the exchange's tick bands) instead of the shared engine's units, and its own,
// finer yo and in rules. Everything else (neutral search, adds, close-outs, re-base bars,
// lines) is the shared engine's.
#include "core/engine/pmorvid.h"

#include <array>
#include <cstdint>
#include <span>

namespace morvid::stock {

inline constexpr int BAND_COUNT = 7;
using BandSteps = std::array<int, BAND_COUNT>;
// The steps of the standard setting.
inline constexpr BandSteps DEFAULT_BAND_STEPS = {1, 5, 10, 50, 100, 1000, 10000};
// Upper boundary of bands 0..5; band 6 is open.
inline constexpr std::int64_t BAND_UPPER[BAND_COUNT - 1] = {2000, 3000, 30000, 50000, 100000, 1000000};

// The band of a price, 0..6.
int BandOf(double price);
// The band of the low price and of the high price (at least band 0).
void BandRange(int& first, int& last, double low, double high);
// The lower limit of a band (0 for band 0).
std::int64_t BandLower(int band);

// The levels of the band steps: levels[0] = 10000, then each bar's move counted in the steps of
// the bands it crosses; out[i * stride] gets bar i's level. Every step must be above 0.
void ConvertBandLevels(std::span<const double> prices, const BandSteps& steps, double* out, std::ptrdiff_t stride);

// Flags of the stock rules.
inline constexpr std::uint32_t SIG_AGAIN_NORMAL = 0x10000; // a repeated turn by the normal rule

class PMorvid : public morvid::PMorvid {
public:
    // divisor > 0: one N-th of the price; otherwise the band steps (each above 0).
    void set_band_steps(int divisor, const BandSteps& steps);
    int divisor() const { return divisor_; }
    const BandSteps& band_steps() const { return band_steps_; }

    // As the shared engine, with the stock conversions: 0 also when a band step is not above 0.
    int Init(std::span<const double> prices, std::span<const unsigned char> bytes = {});
    int Run() override;
    // Init and Run at once, for a caller that reads the results only after the run: the run
    // writes every bar's flags and state byte, so none is blanked first. 1, or 0 where Init
    // refuses the bars (nothing run then).
    int InitAndRun(std::span<const double> prices, std::span<const unsigned char> bytes = {});

protected:
    // The stock rules' own watch after a turn.
    struct Watch {
        int turn_bar_moved = 0;
        double low_after_turn = 0; // 0: none
        double base42_saved = 0;   // 0: none
    };

    // Init, the results blanked or not.
    int TakeAndConvert(std::span<const double> prices, std::span<const unsigned char> bytes, bool blank_results);
    void ConvertBandSteps(std::span<const double> prices);
    void StockNeutralStep();
    template <bool Yo, bool Up> static std::uint32_t TrendFlags(TrendTracking& t, Watch& w);
    template <bool Yo, bool Up> static std::uint32_t TrendBar(TrendTracking& t, Watch& w);
    template <bool Yo> int TrendSteps(TrendTracking& t, Watch& w, int bar, int end);
    int TrendRun(int bar);
    // A neutral or re-base bar, stepped on the fields.
    void OtherBar(int bar);

    BandSteps band_steps_ = DEFAULT_BAND_STEPS;
    Watch watch_;
};

} // namespace morvid::stock
