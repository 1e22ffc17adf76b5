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
    if (p_ == nullptr || p_->begin() >= p_->end()) return 0;
    if (p_->begin() < begin_) begin_ = p_->begin();
    if (p_->end() > end_) end_ = p_->end();
    short held = 0;
    for (int i = p_->begin(); i < p_->end(); ++i) {
        if (!p_->is_valid(i)) continue;
        invalid_[i] = 0;
        held = static_cast<short>(held + p_->get(i));
        values_[i] = static_cast<short>(values_[i] + held);
    }
    return 0;
}

TotalNumDaytrades::TotalNumDaytrades(Positioning& p) : TotalNumPositions(p) {}

int TotalNumDaytrades::set_node(int, int) {
    if (p_ == nullptr || p_->begin() >= p_->end()) return 0;
    if (p_->begin() < begin_) begin_ = p_->begin();
    if (p_->end() > end_) end_ = p_->end();
    for (int i = p_->begin(); i < p_->end(); ++i) {
        if (!p_->is_valid(i)) continue;
        invalid_[i] = 0;
        if (p_->get(i) != 0) values_[i] = static_cast<short>(values_[i] + p_->get(i));
    }
    return 0;
}

} // namespace ledra
