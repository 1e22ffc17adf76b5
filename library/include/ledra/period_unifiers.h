#pragma once
// Period unifiers: weekly, monthly and yearly series made from a daily series. The result stays
// on the daily positions: each period's value stands at its last trading day and every other
// position is invalid, so indicators on top see one valid value per period.
//
// A key of Date (Date::day_of_week, Date::day, Date::day_in_year) gives a day's place within its
// period; a day whose key is not greater than the previous valid day's opens a new period.
#include <ledra/date.h>
#include <ledra/sequence.h>
#include <ledra/stock.h>

#include <cstddef>
#include <functional>

namespace ledra {

template <class S> class SequenceUnifierBase : public S {
public:
    using Key = int (Date::*)() const;

    explicit SequenceUnifierBase(int n) : days_per_period_(n) {}
    SequenceUnifierBase(const SequenceUnifierBase&) = default;
    ~SequenceUnifierBase() override = default;

    // Dependents count in periods and the input in days: ((base rule) + 1) x N days are asked of
    // the input. The value is kept here, apart from the node's own cache, so that a second
    // question gets the scaled answer too.
    int requested_days_recursively() override {
        if (requested_ >= 0) return requested_;
        const auto& deps = this->dependents();
        const auto& lags = this->lags();
        int days = 0;
        for (std::size_t k = 0; k < deps.size(); ++k) {
            int a = deps[k]->requested_days_recursively() + lags[k];
            if (a > days) days = a;
        }
        int result = (days + 1) * days_per_period_;
        if (!deps.empty()) requested_ = result;
        return result;
    }

    void forget_requested_days() override {
        S::forget_requested_days();
        requested_ = -1;
    }

    int days_per_period() const { return days_per_period_; }

protected:
    // Walks the input's valid positions and writes each period's value at its last valid day:
    // open (x) starts a period with its first value, next (acc, x) takes in each later value.
    template <class T, class Open, class Next> int unify(const S& input, Key key, Open open, Next next) {
        this->begin_ = input.begin();
        this->end_ = input.end();
        this->exp_ = 0;
        this->invalidate_all();
        int last = -1;
        int last_key = 0;
        T acc{};
        for (int p = input.begin(); p < input.end(); ++p) {
            if (!input.is_valid(p)) continue;
            int k = (Stock::date(p).*key)();
            T x = input.get(p);
            if (last < 0) {
                acc = open(x);
            } else if (k <= last_key) {
                close_period(last, acc);
                acc = open(x);
            } else {
                acc = next(acc, x);
            }
            last = p;
            last_key = k;
        }
        if (last < 0) return -1;
        close_period(last, acc);
        return this->end_ - this->begin_;
    }

private:
    template <class T> void close_period(int pos, T value) {
        this->values_[pos] = value;
        this->invalid_[pos] = 0;
    }

    int days_per_period_;
    int requested_ = -1;
};

// Shared shape of the unifier classes: the input (registered with lag 0) and the key.
template <class T, class S> class SequenceUnifier : public SequenceUnifierBase<S> {
public:
    using Key = typename SequenceUnifierBase<S>::Key;

    SequenceUnifier(S& input, Key key, int n) : SequenceUnifierBase<S>(n), input_(input), key_(key) {
        this->depends_on(input, 0);
    }
    SequenceUnifier(const SequenceUnifier&) = default;

protected:
    S& input_;
    Key key_;
};

// The value of the period's first valid day.
template <class T, class S> class SequenceOpenUnifier : public SequenceUnifier<T, S> {
public:
    using SequenceUnifier<T, S>::SequenceUnifier;
    SequenceOpenUnifier(const SequenceOpenUnifier&) = default;

    int set_node(int, int) override {
        return this->template unify<T>(
            this->input_, this->key_, [](T x) { return x; }, [](T acc, T) { return acc; });
    }
};

// The value of the period's last valid day.
template <class T, class S> class SequenceCloseUnifier : public SequenceUnifier<T, S> {
public:
    using SequenceUnifier<T, S>::SequenceUnifier;
    SequenceCloseUnifier(const SequenceCloseUnifier&) = default;

    int set_node(int, int) override {
        return this->template unify<T>(
            this->input_, this->key_, [](T x) { return x; }, [](T, T x) { return x; });
    }
};

// The sum of the period's valid values, accumulated in T from 0.
template <class T, class S> class SequenceVolumeUnifier : public SequenceUnifier<T, S> {
public:
    using SequenceUnifier<T, S>::SequenceUnifier;
    SequenceVolumeUnifier(const SequenceVolumeUnifier&) = default;

    int set_node(int, int) override {
        return this->template unify<T>(
            this->input_, this->key_, [](T x) { return static_cast<T>(T(0) + x); },
            [](T acc, T x) { return static_cast<T>(acc + x); });
    }
};

// Keeps the first value of the period and replaces it whenever Compare (kept, later) holds:
// std::less keeps the largest value, std::greater the smallest.
template <class T, class S, class Compare> class SequenceHighLowUnifier : public SequenceUnifier<T, S> {
public:
    using SequenceUnifier<T, S>::SequenceUnifier;
    SequenceHighLowUnifier(const SequenceHighLowUnifier&) = default;

    int set_node(int, int) override {
        return this->template unify<T>(
            this->input_, this->key_, [](T x) { return x; }, [](T acc, T x) { return Compare()(acc, x) ? x : acc; });
    }
};

template <class T, class S> class SequenceHighUnifier : public SequenceHighLowUnifier<T, S, std::less<T>> {
public:
    using SequenceHighLowUnifier<T, S, std::less<T>>::SequenceHighLowUnifier;
    SequenceHighUnifier(const SequenceHighUnifier&) = default;
};

template <class T, class S> class SequenceLowUnifier : public SequenceHighLowUnifier<T, S, std::greater<T>> {
public:
    using SequenceHighLowUnifier<T, S, std::greater<T>>::SequenceHighLowUnifier;
    SequenceLowUnifier(const SequenceLowUnifier&) = default;
};

} // namespace ledra
