#include "engine/vaskos13b_positioning.h"

#include <ledra/stock.h>

#include <algorithm>

namespace corspr {

Vaskos13bPositioning::Vaskos13bPositioning(RealSequence& spread, RealSequence& spread_average, RealSequence& closes,
                                           RealSequence& closes_average, ledra::Date delivery)
    : spread_(spread), spread_average_(spread_average), closes_(closes), closes_average_(closes_average),
      delivery_(delivery) {
    depends_on(spread, 0);
    depends_on(spread_average, 0);
    depends_on(closes, 0);
    depends_on(closes_average, 0);
}

int Vaskos13bPositioning::set_node(int, int) {
    const RealSequence* inputs[] = {&spread_, &spread_average_, &closes_, &closes_average_};
    begin_ = 0;
    end_ = ledra::Stock::Days;
    exp_ = 0;
    for (const RealSequence* in : inputs) {
        begin_ = std::max(begin_, in->begin());
        end_ = std::min(end_, in->end());
    }
    if (begin_ >= end_) {
        begin_ = end_ = 0;
        return -1;
    }
    const ledra::Month delivery_month(delivery_);
    bool open = false;
    bool have_previous = false;
    double previous = 0;
    for (int p = begin_; p < end_; ++p) {
        values_[p] = 0;
        bool valid =
            std::all_of(std::begin(inputs), std::end(inputs), [p](const RealSequence* in) { return in->is_valid(p); });
        invalid_[p] = valid ? 0 : 1;
        if (!valid) continue;
        const double g = spread_.get(p) - spread_average_.get(p);
        const bool delivering = delivery_ && ledra::Month(ledra::Stock::date(p)) >= delivery_month;
        if (open) {
            if ((have_previous && previous <= 0 && g > 0) || delivering) {
                values_[p] = -1;
                open = false;
            }
        } else if (!delivering && have_previous && previous >= 0 && g < 0 && closes_.get(p) >= closes_average_.get(p)) {
            values_[p] = 1;
            open = true;
        }
        previous = g;
        have_previous = true;
    }
    return 0;
}

} // namespace corspr
