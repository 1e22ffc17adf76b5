#pragma once
// The instrument index: one 24-byte record per contract, ordered by price slot.
#include <ledra/date.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace ledra {

class DataFile;
class InstrumentFinder;

struct StockIndexRec {
    std::uint16_t slot;    // price slot; 0xFFFF marks an unused record and ends the table
    std::uint16_t namepos; // position of the code's record in the names table
    std::uint8_t pexp;     // price exponent code: unit 10^(pexp - 5)
    std::uint8_t vexp;     // volume exponent code: unit 10^(vexp - 5)
    Date delivery;
    Date first;
    Date last; // 0 while still listed
    float strike; // negative call, positive put, 0 none
    std::uint32_t unit;
    std::uint8_t market; // 0 for none
    std::uint8_t reserved1;
    std::uint16_t reserved2;

    explicit operator bool() const { return slot != 0xFFFF; }
    bool operator!() const { return slot == 0xFFFF; }
    void invalidate() { slot = 0xFFFF; }

    bool is_including(Date d) const { return first <= d && (!last || d <= last); }
    bool is_intersecting(const StockIndexRec& o) const
    {
        return !(last && last < o.first) && (!o.last || o.last >= first);
    }
    bool is_older_than(const StockIndexRec& o) const { return last && last < o.first; }
    bool is_newer_than(const StockIndexRec& o) const { return o.last && o.last < first; }
};
static_assert(sizeof(StockIndexRec) == 24);

class StockIndex {
public:
    static constexpr int Capacity = 262144;
    static constexpr int SlotLimit = 0x3000;
    static constexpr char DefaultMarkets[] = "tojqhsz";

    explicit StockIndex(DataFile& file);
    // A copy never writes back to the file.
    StockIndex(const StockIndex& other);
    StockIndex& operator=(const StockIndex&) = delete;
    ~StockIndex();

    int read();
    int flush();
    // Hands the changed table to the file's next commit; false when unchanged.
    bool stage();

    bool is_modified() const { return modified_; }
    // The records up to the highest one in use.
    int records() const;
    // The same count, made afresh without keeping it: it only reads the table and the file, so
    // another thread may make it while this one reads the table.
    int count_records() const;
    bool is_valid(int i) const { return recs_[i].slot != 0xFFFF; }
    StockIndexRec* begin() { return recs_; }
    const StockIndexRec* begin() const { return recs_; }

    void set_pexp(StockIndexRec* rec, int code);
    void set_vexp(StockIndexRec* rec, int code);
    void set_smaller_pexp(StockIndexRec* rec, int code);
    void set_smaller_vexp(StockIndexRec* rec, int code);

    StockIndexRec* select(int namepos, unsigned char market, Date delivery, float strike, bool exact);
    StockIndexRec* insert(const StockIndexRec& rec);
    // The price slot insert would give the record, or -1 when it would refuse it.
    int slot_for(const StockIndexRec& rec) const;
    void insert_namepos(int p);
    void drop_namepos(int p);
    void substitute_namepos(int from, int to);
    void drop(StockIndexRec* rec, int& freed, int& moved);
    int modify_trading_term(StockIndexRec* rec, Date first, Date last);
    unsigned char modify_market(StockIndexRec* rec, unsigned char market);
    int collect_delivery_dates(Date* out, int max, Date& latest_first, Date& next_first, int namepos, float strike,
                               Date date) const;

    void mark_modified() { changed(); }
    // Moves on with every change of the records (a read of the file, an insertion, a removal, a
    // change of name positions or markets, mark_modified): what was worked out from the table at
    // one count holds while the count stays.
    unsigned long version() const { return version_; }

private:
    friend class ScopedInstrumentFinder;
    void changed()
    {
        modified_ = true;
        ++version_;
    }
    StockIndexRec* select_one(int namepos, unsigned char market, Date delivery, float strike, bool exact);
    // The finder of an open scope while the table is as it was made from; null otherwise.
    const InstrumentFinder* current_finder() const;
    static bool can_share(const StockIndexRec& head, const StockIndexRec& rec);
    // Where insert puts the record (its slot set in r); -1 when no slot takes it.
    int find_place(StockIndexRec& r) const;

    // The table and one record past it, in memory of its own: the file's region is mapped there when
    // it can be, so a start reads only the pages it uses (the table is large and mostly unused).
    static constexpr std::size_t TableBytes = (sizeof(StockIndexRec) * (Capacity + 1) + 4095) & ~std::size_t(4095);
    static StockIndexRec* allocate_table();

    StockIndexRec* recs_;
    DataFile* file_;
    bool modified_ = false;
    bool copy_ = false;
    bool mapped_ = false;   // the table is the file's region, mapped
    mutable int count_ = 0; // -1 until first asked
    unsigned long version_ = 0;

    // The finder select goes through while a ScopedInstrumentFinder of this table is open; kept
    // after the last one closes for the next while the table does not change. A finder is
    // replaced only after the table changed, which no lookup may overlap, so a lookup reads it
    // without holding it.
    std::atomic<int> finder_scopes_{0};
    std::mutex finder_mutex_; // taken to open or close a scope
    std::unique_ptr<const InstrumentFinder> finder_;
    std::atomic<const InstrumentFinder*> active_finder_{nullptr};
};

} // namespace ledra
