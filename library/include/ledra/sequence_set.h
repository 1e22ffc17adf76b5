#pragma once
// SequenceSet: series shown side by side (the members are not owned and must outlive their place
// in the set) and the date map, the ascending window positions at which at least one member has
// data. Charts ask it which days have data, how positions map to table rows and which row holds
// a date; it also writes the members as an aligned or a tab-separated table.
#include <ledra/date.h>
#include <ledra/sequence.h>

#include <iosfwd>
#include <list>
#include <vector>

namespace ledra {

class SequenceSet {
public:
    using RealList = std::list<RealSequence*>;
    using PositioningList = std::list<Positioning*>;

    SequenceSet() = default;
    SequenceSet(const SequenceSet&) = default;
    SequenceSet& operator=(const SequenceSet&) = default;
    ~SequenceSet() = default;

    RealList::iterator append(RealSequence& s);
    PositioningList::iterator append(Positioning& s);
    RealList::iterator insert(RealList::iterator before, RealSequence& s);
    PositioningList::iterator insert(PositioningList::iterator before, Positioning& s);
    void erase(RealList::iterator member);
    void erase(PositioningList::iterator member);

    const RealList& real_sequences() const { return reals_; }
    const PositioningList& positionings() const { return positionings_; }

    // Some member holds pos within its range and valid there.
    bool is_valid(int pos) const;
    int num_real_sequences() const { return static_cast<int>(reals_.size()); }
    int num_dates() const { return static_cast<int>(dates_.size()); }
    int datepos(int i) const { return dates_[i]; }
    Date date(int i) const;

    // Index of a position in the date map: exactly, the first at or after it, the last at or
    // before it; -1 when there is none.
    int mappos(int pos) const;
    int mappos_eq_or_next(int pos) const;
    int mappos_eq_or_prev(int pos) const;
    // The first trading day on or after the date, then its index; a negative calendar answer is
    // returned as it is.
    int mappos_eq_or_next(Date d) const;

    std::ostream& show_tab_sep_text(std::ostream& os) const;

private:
    template <class S> void merge(const S& s);
    void prune();

    RealList reals_;
    PositioningList positionings_;
    std::vector<int> dates_;
};

std::ostream& operator<<(std::ostream& os, const SequenceSet& set);

} // namespace ledra
