#include "engine/signal_network.h"

#include "engine/exp_moving_average.h"

namespace corspr {

std::unique_ptr<CloseSequence> make_scaled_closes(ledra::Stock& stock, int ratio) {
    auto closes = std::make_unique<CloseSequence>(stock);
    if (closes->set(0, ledra::Stock::Days) < 0) return nullptr;
    closes->scale(ratio);
    return closes;
}

std::unique_ptr<Vaskos13bPositioning> make_signal_positioning(RealSequence& spread, RealSequence& closes,
                                                              ledra::Date delivery) {
    auto spread_average = std::make_unique<ExpMovingAverage>(spread, SignalAverageDays);
    auto closes_average = std::make_unique<ExpMovingAverage>(closes, SignalAverageDays);
    auto positioning =
        std::make_unique<Vaskos13bPositioning>(spread, *spread_average, closes, *closes_average, delivery);
    int result = positioning->set(0, ledra::Stock::Days);
    closes_average.reset();
    spread_average.reset();
    if (result < 0) return nullptr;
    return positioning;
}

} // namespace corspr
