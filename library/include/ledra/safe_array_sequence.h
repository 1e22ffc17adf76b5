#pragma once
// SafeArraySequence: a RealSequence read from a one-dimensional automation array of doubles,
// indexed by trading-day position from the array's lower bound; 1e100 marks a position without
// a value. Indicator plug-ins hand their results over in this form, and plug-in servers wrap
// the arrays they receive with it.
#include <ledra/sequence.h>

#include <platform/com/automation.h>

namespace ledra {

class Stock;

class SafeArraySequence : public RealSequence {
public:
    // The value that marks a position without a value in the arrays.
    static constexpr double NoValue = 1e100;

    // The array is not owned; it must outlive every computation of the series.
    explicit SafeArraySequence(SAFEARRAY* array);
    SafeArraySequence(SAFEARRAY* array, Stock& base);
    SafeArraySequence(const SafeArraySequence&) = default;
    ~SafeArraySequence() override = default;

    // -1 without an array, and for an array that is not one dimension of doubles lying inside
    // the window [0, 8192); else 0.
    int set_node(int begin, int end) override;
    // The base instrument when one was given, else the first input's.
    const Stock* base_stock() const override;

protected:
    SAFEARRAY* array_;
    const Stock* base_;
};

} // namespace ledra
