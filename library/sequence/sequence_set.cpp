/*
 * Keeps real and positioning series as one set, with dates_ holding in ascending order, without
 * duplicates, the day positions where a member is valid. Adding a member unions its valid days
 * into dates_; erasing one drops the days that no remaining member covers. The mapping methods
 * find a day's index in dates_ by binary search, so they rely on that order. Both writers take
 * dates_ as rows and the members as columns, reals before positionings.
 */
#include <ledra/sequence_set.h>
#include <ledra/stock.h>

#include <algorithm>
#include <iomanip>
#include <iterator>
#include <ostream>

namespace ledra {

// Validity is read once, at insertion. Scanning upwards leaves added sorted, as set_union
// requires, and a shared day is kept once: {3, 5} with {4, 5} gives {3, 4, 5}.
template <class S> void SequenceSet::merge(const S& s) {
    std::vector<int> added;
    for (int p = std::max(s.begin(), 0); p < std::min(s.end(), S::Size); ++p) {
        if (s.is_valid(p)) added.push_back(p);
    }
    if (added.empty()) return;
    std::vector<int> merged;
    merged.reserve(dates_.size() + added.size());
    std::set_union(dates_.begin(), dates_.end(), added.begin(), added.end(), std::back_inserter(merged));
    dates_.swap(merged);
}

void SequenceSet::prune() {
    if (dates_.empty()) return;
    if (reals_.empty() && positionings_.empty()) {
        // Swapping with an empty vector also releases the storage, which clear() would keep.
        std::vector<int>().swap(dates_);
        return;
    }
    dates_.erase(std::remove_if(dates_.begin(), dates_.end(), [this](int p) { return !is_valid(p); }), dates_.end());
}

SequenceSet::RealList::iterator SequenceSet::append(RealSequence& s) {
    return insert(reals_.end(), s);
}

SequenceSet::PositioningList::iterator SequenceSet::append(Positioning& s) {
    return insert(positionings_.end(), s);
}

// The list holds the address of s, so s must outlive its membership.
SequenceSet::RealList::iterator SequenceSet::insert(RealList::iterator before, RealSequence& s) {
    auto it = reals_.insert(before, &s);
    merge(s);
    return it;
}

SequenceSet::PositioningList::iterator SequenceSet::insert(PositioningList::iterator before, Positioning& s) {
    auto it = positionings_.insert(before, &s);
    merge(s);
    return it;
}

void SequenceSet::erase(RealList::iterator member) {
    // The member must leave the list before prune, or is_valid would still count its days.
    reals_.erase(member);
    prune();
}

void SequenceSet::erase(PositioningList::iterator member) {
    positionings_.erase(member);
    prune();
}

bool SequenceSet::is_valid(int pos) const {
    for (const RealSequence* s : reals_) {
        // The range is tested first, as flags outside it say nothing about the day.
        if (s->is_inbound(pos) && s->is_valid(pos)) return true;
    }
    for (const Positioning* s : positionings_) {
        if (s->is_inbound(pos) && s->is_valid(pos)) return true;
    }
    return false;
}

// i is an index into dates_, not a day position, and is not checked.
Date SequenceSet::date(int i) const {
    return Stock::calendar.date(dates_[i]);
}

int SequenceSet::mappos(int pos) const {
    auto it = std::lower_bound(dates_.begin(), dates_.end(), pos);
    if (it == dates_.end() || *it != pos) return -1;
    return static_cast<int>(it - dates_.begin());
}

// With dates_ {3, 5, 9}, 6 gives index 2 and 10 gives -1.
int SequenceSet::mappos_eq_or_next(int pos) const {
    auto it = std::lower_bound(dates_.begin(), dates_.end(), pos);
    if (it == dates_.end()) return -1;
    return static_cast<int>(it - dates_.begin());
}

// upper_bound finds the first day after pos, so the one before it is the answer: with {3, 5, 9}, 6
// gives 1 and 2 gives -1.
int SequenceSet::mappos_eq_or_prev(int pos) const {
    auto it = std::upper_bound(dates_.begin(), dates_.end(), pos);
    if (it == dates_.begin()) return -1;
    return static_cast<int>(it - dates_.begin()) - 1;
}

int SequenceSet::mappos_eq_or_next(Date d) const {
    int slot = Stock::calendar.datepos_eq_or_next_in_file(d);
    // A negative slot is passed on unconverted, so test the result for below 0.
    if (slot < 0) return slot;
    return mappos_eq_or_next(Stock::calendar.fpos_to_tpos(slot));
}

std::ostream& operator<<(std::ostream& os, const SequenceSet& set) {
    os << " Pos   Date   ";
    for (const RealSequence* s : set.real_sequences())
        s->show_name(os) << ' ';
    for (const Positioning* s : set.positionings())
        s->show_name(os) << ' ';
    for (int i = 0; i < set.num_dates(); ++i) {
        int pos = set.datepos(i);
        os << '\n' << std::setw(4) << pos << ' ' << set.date(i) << ' ';
        for (const RealSequence* s : set.real_sequences())
            s->show(os, pos) << ' ';
        for (const Positioning* s : set.positionings())
            s->show(os, pos) << ' ';
    }
    return os << '\n';
}

std::ostream& SequenceSet::show_tab_sep_text(std::ostream& os) const {
    // A member without a name is written as "?", as the aligned table shows it.
    os << "Pos\tDate\t";
    for (const RealSequence* s : reals_)
        os << (s->name() ? s->name() : "?") << '\t';
    for (const Positioning* s : positionings_)
        os << (s->name() ? s->name() : "?") << '\t';
    for (int i = 0; i < num_dates(); ++i) {
        int pos = dates_[i];
        os << '\n' << pos << '\t' << date(i) << '\t';
        for (const RealSequence* s : reals_) {
            // A day may come from another member alone; the star keeps the columns in step.
            if (s->is_inbound(pos) && s->is_valid(pos))
                os << s->get(pos);
            else
                os << '*';
            os << '\t';
        }
        for (const Positioning* s : positionings_) {
            if (s->is_inbound(pos) && s->is_valid(pos))
                os << s->get(pos);
            else
                os << '*';
            os << '\t';
        }
    }
    return os << '\n';
}

} // namespace ledra
