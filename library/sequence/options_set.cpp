/*
 * Gathers the option series of one code and delivery from the stock index into a table keyed by
 * absolute strike, each entry pairing a call with a put, and works out delivery dates from weekday
 * rules. A selection by dates is turned into positions and passed to the selection by positions,
 * which walks the index with the stock_ cursor. strikes_ is a flat list of pointers into table_,
 * so it has to be rebuilt whenever the table changes.
 */
#include <ledra/options_set.h>

#include <cmath>

namespace ledra {

namespace {

bool same_code(const StockIndexRec& rec, const StockCode& code) { return Stock::names.get(rec.namepos).code == code; }

// The day of the month that is `last` minus the weekday of the month's day `probe`: with
// probe 9 and last 14 the second Friday, and so on.
Date weekday_rule(Date d, int probe, int last)
{
    if (!d) return Date();
    const Date probe_day(d.year(), d.month(), probe);
    // With probe 9 and last 14, a 9th on Sunday (0) gives the 14th and a 9th on Saturday (6) gives
    // the 8th.
    return Date(d.year(), d.month(), last - probe_day.day_of_week());
}

} // namespace

OptionsSet::OptionsSet() : stock_(0, Stock::Days) {}

OptionsSet::OptionsSet(const OptionsSet& other)
    : BlackScholes(other), table_(other.table_), from_(other.from_), to_(other.to_), stock_(other.stock_)
{
    // The other set's pointers lead into its own table, so they are made anew from this copy.
    rebuild_strikes();
}

OptionsSet& OptionsSet::operator=(const OptionsSet& other)
{
    if (this == &other) return *this;
    BlackScholes::operator=(other);
    table_ = other.table_;
    from_ = other.from_;
    to_ = other.to_;
    stock_ = other.stock_;
    rebuild_strikes();
    return *this;
}

void OptionsSet::rebuild_strikes()
{
    strikes_.clear();
    strikes_.reserve(table_.size());
    for (auto& [strike, entry] : table_) strikes_.push_back(&entry);
}

int OptionsSet::select_options(const StockProperty& p, int from, int to)
{
    // Stored before the check, so a rejected window still replaces the old one while the table
    // keeps its entries.
    from_ = from;
    to_ = to;
    // Positions outside the window have no calendar date to compare with.
    if (from < 0 || to > Stock::Days || from >= to) return num_strikes();
    const Date first = Stock::date(from);
    const Date last = Stock::date(to - 1);

    StockIndexRec* previous = stock_.index_rec();
    StockIndexRec* matched = nullptr;
    for (stock_.select_first(); stock_; stock_.select_next()) {
        StockIndexRec* rec = stock_.index_rec();
        if (rec->strike == 0 || rec->delivery != p.delivery || !same_code(*rec, p.code)) continue;
        // A series still listed has no last date yet.
        if ((rec->last && rec->last < first) || rec->first > last) continue;
        // Strikes -20000 and 20000 share the entry 20000, as its call and its put. Entries from
        // earlier selections stay in the table.
        StrikeEntry& entry = table_[std::fabs(rec->strike)];
        entry.strike = std::fabs(rec->strike);
        if (rec->strike < 0)
            entry.call = rec;
        else
            entry.put = rec;
        matched = rec;
    }
    // The walk leaves the cursor past the last record; it points at the last match, or stays
    // where it was when nothing matched.
    stock_.select(matched ? matched : previous);
    rebuild_strikes();
    return num_strikes();
}

int OptionsSet::select_options(const StockProperty& p, Date first, Date last)
{
    int from = 0;
    int to = Stock::Days;
    if (first) {
        from = Stock::datepos_eq_or_prev(first);
        if (from < 0) return from;
    }
    if (last) {
        const int pos = Stock::datepos_eq_or_next(last);
        if (pos < 0) return pos;
        // The window's end is exclusive, hence the step past the last day.
        to = pos + 1;
    }
    return select_options(p, from, to);
}

int OptionsSet::atm_pos(float price) const
{
    // Needs ascending strikes: with 100, 110 and 120, a price of 115 gives 1, and 95 gives -1.
    int found = -1;
    for (int i = 0; i < num_strikes() && strikes_[i]->strike <= price; ++i) found = i;
    return found;
}

const char* OptionsSet::name() const
{
    const StockIndexRec* rec = stock_.index_rec();
    if (!rec || !*rec) return "";
    return Stock::names.get(rec->namepos).name;
}

int OptionsSet::select_deliveries(std::set<Date>& out, const StockProperty& p, Date day)
{
    const StockIndexRec* recs = Stock::index.begin();
    for (int i = 0; i < Stock::num_records(); ++i) {
        const StockIndexRec& rec = recs[i];
        if (!rec || !rec.delivery || !same_code(rec, p.code)) continue;
        if (day && !rec.is_including(day)) continue;
        // A strike of -1 accepts every record and 1 any nonzero strike; other values, 0 included,
        // must match exactly, sign and all.
        const bool strike_matches = p.strike == -1 ? true : p.strike == 1 ? rec.strike != 0 : rec.strike == p.strike;
        if (strike_matches) out.insert(rec.delivery);
    }
    // Dates already in the set count too, as it is not cleared first.
    return static_cast<int>(out.size());
}

Date OptionsSet::delivery_date_nikkei(Date d) { return weekday_rule(d, 9, 14); }

// The second Thursday, between the 8th and the 14th.
Date OptionsSet::delivery_date_kospi(Date d) { return weekday_rule(d, 10, 14); }

// The third Friday, between the 15th and the 21st.
Date OptionsSet::delivery_date_us_stock(Date d) { return weekday_rule(d, 16, 21); }

} // namespace ledra
