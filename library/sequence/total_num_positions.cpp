#include <ledra/total_num_positions.h>

#include <cstring>

namespace ledra {

TotalNumPositions::TotalNumPositions(Positioning& p) : p_(&p) {
    depends_on(p, 0);
    init();
}

TotalNumPositions::TotalNumPositions() = default;

void TotalNumPositions::init() {
    begin_ = Size;
    end_ = 0;
    exp_ = 0;
    std::memset(values_, 0, sizeof values_);
    std::memset(invalid_, 1, sizeof invalid_);
}

int TotalNumPositions::set_node(int, int) {
    return p_ == nullptr ? 0 : add_holdings(*p_);
}

bool TotalNumPositions::take_range(const Positioning& p) {
    if (p.begin() >= p.end()) return false;
    if (p.begin() < begin_) begin_ = p.begin();
    if (p.end() > end_) end_ = p.end();
    return true;
}

int TotalNumPositions::add_holdings(const Positioning& p) {
    if (!take_range(p)) return 0;
    short held = 0;
    for (int i = p.begin(); i < p.end(); ++i) {
        if (!p.is_valid(i)) continue;
        invalid_[i] = 0;
        held = static_cast<short>(held + p.get(i));
        values_[i] = static_cast<short>(values_[i] + held);
    }
    return 0;
}

TotalNumDaytrades::TotalNumDaytrades(Positioning& p) : TotalNumPositions(p) {}

int TotalNumDaytrades::add_holdings(const Positioning& p) {
    if (!take_range(p)) return 0;
    for (int i = p.begin(); i < p.end(); ++i) {
        if (!p.is_valid(i)) continue;
        invalid_[i] = 0;
        if (p.get(i) != 0) values_[i] = static_cast<short>(values_[i] + p.get(i));
    }
    return 0;
}

} // namespace ledra
