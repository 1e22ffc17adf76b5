#pragma once
// The trading-day ring: 8192 dates; a trading-day position p lives in ring slot
// (p + next) mod 8192, position 8191 is the newest day.
#include <ledra/date.h>

namespace ledra {

class DataFile;

class Calendar {
public:
    static constexpr int Size = 8192;

    explicit Calendar(DataFile& file);
    // A copy never writes back to the file.
    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar&) = delete;
    ~Calendar();

    int read();
    int flush();
    // Hands the changed table to the file's next commit; false when unchanged.
    bool stage();

    bool is_modified() const { return modified_; }
    void mark_modified() { modified_ = true; }
    int get_next_pos() const { return next_; }
    int get_last_pos() const { return (next_ + Size - 1) % Size; }
    int tpos_to_fpos(int p) const { return (p + next_) % Size; }
    int fpos_to_tpos(int f) const { return (f - next_ + Size) % Size; }

    // A position outside the ring (such as a failed lookup's -1) has no day.
    Date date(int pos) const { return pos >= 0 && pos < Size ? dates_[(pos + next_) % Size] : Date(); }
    Date slot_date(int slot) const { return dates_[slot]; }
    const Date* dates() const { return dates_; }
    Date latest_date() const { return dates_[(next_ + Size - 1) % Size]; }
    Date earliest_date() const;
    // The first position from pos on (pos within the ring) that holds a day; Size when none does.
    int first_day_from(int pos) const;

    int datepos_in_file(Date d) const;
    int datepos_eq_or_prev_in_file(Date d) const;
    int datepos_eq_or_next_in_file(Date d) const;
    int datepos(Date d) const { return to_pos(datepos_in_file(d)); }
    int datepos_eq_or_prev(Date d) const { return to_pos(datepos_eq_or_prev_in_file(d)); }
    int datepos_eq_or_next(Date d) const { return to_pos(datepos_eq_or_next_in_file(d)); }

    int append(Date d);
    int purge_last();

private:
    int to_pos(int slot) const { return slot < 0 ? slot : fpos_to_tpos(slot); }
    // The first position whose day is not before d (above: after d); Size when there is none.
    int first_pos_not_before(Date d) const;
    int first_pos_after(Date d) const;

    Date dates_[Size];
    int next_ = 0;
    // The ring holds its days in ascending order from next on, as the writer keeps it (days not
    // kept read as 0, the lowest): the lookups by date then halve the ring instead of walking it.
    bool ascending_ = false;
    DataFile* file_;
    bool modified_ = false;
    bool copy_ = false;
};

} // namespace ledra
