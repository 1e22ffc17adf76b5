#include <ledra/data_file.h>
#include <ledra/instrument_finder.h>
#include <ledra/stock_index.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <sys/mman.h>
#include <vector>

namespace ledra {

namespace {

bool same_market(unsigned char a, unsigned char b) { return (a & 0xDF) == (b & 0xDF); }

bool same_month(Date a, Date b) { return (a.value() >> 5) == (b.value() >> 5); }

} // namespace

// Fresh anonymous pages: zero, and taken from the system only when touched.
StockIndexRec* StockIndex::allocate_table()
{
    void* p = ::mmap(nullptr, TableBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<StockIndexRec*>(p);
}

StockIndex::StockIndex(DataFile& file) : recs_(allocate_table()), file_(&file) { read(); }

StockIndex::StockIndex(const StockIndex& other)
    : recs_(allocate_table()), file_(other.file_), modified_(other.modified_), copy_(true), count_(other.count_)
{
    std::memcpy(static_cast<void*>(recs_), other.recs_, sizeof(StockIndexRec) * (Capacity + 1));
}

StockIndex::~StockIndex()
{
    flush();
    ::munmap(recs_, TableBytes);
}

int StockIndex::read()
{
    modified_ = false;
    ++version_;
    static_assert(DataFile::IndexSize == sizeof(StockIndexRec) * Capacity);
    mapped_ = file_->map_index(recs_);
    int r = mapped_ ? static_cast<int>(DataFile::IndexSize) : file_->read_index(recs_);
    recs_[Capacity].slot = 0xFFFF;
    if (r <= 0) {
        recs_[0].slot = 0xFFFF;
        count_ = 0;
        return r;
    }
    // Counted when first asked: every scan stops at the first unused record, so a program that
    // only looks instruments up never touches the unused rest of the region, most of it.
    count_ = -1;
    return r;
}

namespace {

bool all_unused(const StockIndexRec* recs, int n)
{
    constexpr int Block = 256;
    static const std::vector<unsigned char> ones(Block * sizeof(StockIndexRec), 0xFF);
    for (; n >= Block; n -= Block, recs += Block)
        if (std::memcmp(recs, ones.data(), ones.size()) != 0) return false;
    return std::memcmp(recs, ones.data(), n * sizeof(StockIndexRec)) == 0;
}

// One more than the highest record of recs[0, n) whose slot is in use; 0 when none is.
int highest_in_use(const StockIndexRec* recs, int n)
{
    if (all_unused(recs, n)) return 0; // the usual rest of the region: all ones
    while (n > 0 && recs[n - 1].slot == 0xFFFF) --n;
    return n;
}

} // namespace

int StockIndex::records() const
{
    if (count_ < 0) count_ = count_records();
    return count_;
}

int StockIndex::count_records() const
{
    // The table counts up to the highest record in use. Those in use come first and every scan
    // stops at the first unused one, but a record in use further on still counts.
    int first_unused = 0;
    while (recs_[first_unused].slot != 0xFFFF) ++first_unused;
    if (!mapped_ || modified_) return first_unused + highest_in_use(recs_ + first_unused, Capacity - first_unused);
    // The table is the file's region as mapped (or as last written), so the rest reads the same
    // from the file. It is read a piece at a time, from the end: touching the mapping instead would
    // map megabytes of the file into the process only to compare them once, which costs far more.
    constexpr int Piece = 1024;
    StockIndexRec piece[Piece];
    for (int end = Capacity; end > first_unused;) {
        const int from = std::max(first_unused, end - Piece);
        const int n = end - from;
        if (file_->read_index_records(piece, from, n) != static_cast<int>(n * sizeof(StockIndexRec)))
            return first_unused + highest_in_use(recs_ + first_unused, end - first_unused); // unreadable: as in memory
        if (const int h = highest_in_use(piece, n)) return from + h;
        end = from;
    }
    return first_unused;
}

bool StockIndex::stage()
{
    if (!modified_ || copy_) return false;
    modified_ = false;
    file_->stage_index(recs_);
    return true;
}

int StockIndex::flush() { return stage() ? static_cast<int>(file_->commit()) : 0; }

void StockIndex::set_pexp(StockIndexRec* rec, int code)
{
    rec->pexp = static_cast<std::uint8_t>(code);
    changed();
}

void StockIndex::set_vexp(StockIndexRec* rec, int code)
{
    rec->vexp = static_cast<std::uint8_t>(code);
    changed();
}

void StockIndex::set_smaller_pexp(StockIndexRec* rec, int code)
{
    if (code < rec->pexp) set_pexp(rec, code);
}

void StockIndex::set_smaller_vexp(StockIndexRec* rec, int code)
{
    if (code < rec->vexp) set_vexp(rec, code);
}

StockIndexRec* StockIndex::select_one(int namepos, unsigned char market, Date delivery, float strike, bool exact)
{
    StockIndexRec* later = nullptr;
    for (StockIndexRec* r = recs_; r->slot != 0xFFFF; ++r) {
        if (r->namepos != namepos || !same_market(r->market, market) || !same_month(r->delivery, delivery) ||
            r->strike != strike)
            continue;
        if (r->delivery == delivery) return r;
        if (r->delivery > delivery && (!later || r->delivery < later->delivery)) later = r;
    }
    return exact ? nullptr : later;
}

const InstrumentFinder* StockIndex::current_finder() const
{
    if (finder_scopes_.load(std::memory_order_acquire) == 0) return nullptr;
    const InstrumentFinder* finder = active_finder_.load(std::memory_order_acquire);
    // A table changed since the finder was made is walked, as without one.
    return finder && finder->version() == version_ ? finder : nullptr;
}

StockIndexRec* StockIndex::select(int namepos, unsigned char market, Date delivery, float strike, bool exact)
{
    if (const InstrumentFinder* finder = current_finder())
        return finder->select(namepos, market, delivery, strike, exact);
    if (StockIndexRec* r = select_one(namepos, market, delivery, strike, exact)) return r;
    if (market) return nullptr;
    StockIndexRec* found = nullptr;
    for (const char* m = DefaultMarkets; *m; ++m) {
        StockIndexRec* r = select_one(namepos, static_cast<unsigned char>(*m), delivery, strike, exact);
        if (!r) continue;
        if (!r->last) return r; // a listing still traded wins
        if (!found) found = r;
    }
    return found;
}

bool StockIndex::can_share(const StockIndexRec& head, const StockIndexRec& rec)
{
    if (!rec.delivery) return !head.delivery;
    return head.namepos == rec.namepos && head.delivery && ((head.strike == 0) == (rec.strike == 0));
}

int StockIndex::find_place(StockIndexRec& r) const
{
    records();
    if (recs_[Capacity - 1].slot != 0xFFFF) return -1;
    int i = 0; // the scan position is never reset: slots are dense and ordered
    int pos = -1;
    for (int s = 0; s < SlotLimit && pos < 0; ++s) {
        while (recs_[i].slot != 0xFFFF && recs_[i].slot < s) ++i;
        if (recs_[i].slot == 0xFFFF) {
            r.slot = static_cast<std::uint16_t>(s);
            pos = i;
            break;
        }
        if (!can_share(recs_[i], r)) continue;
        for (int j = i;; ++j) {
            if (r.is_intersecting(recs_[j])) break; // the terms overlap: try the next slot
            if (r.is_older_than(recs_[j])) {
                r.slot = static_cast<std::uint16_t>(s);
                pos = j;
                break;
            }
            if (recs_[j + 1].slot != s) {
                r.slot = static_cast<std::uint16_t>(s);
                pos = j + 1;
                break;
            }
        }
    }
    return pos;
}

int StockIndex::slot_for(const StockIndexRec& rec) const
{
    StockIndexRec r = rec;
    return find_place(r) < 0 ? -1 : r.slot;
}

StockIndexRec* StockIndex::insert(const StockIndexRec& rec)
{
    StockIndexRec r = rec;
    r.reserved1 = 0;
    r.reserved2 = 0;
    int pos = find_place(r);
    if (pos < 0) return nullptr;
    std::memmove(static_cast<void*>(recs_ + pos + 1), recs_ + pos, sizeof(StockIndexRec) * (count_ - pos));
    recs_[pos] = r;
    ++count_;
    recs_[Capacity].slot = 0xFFFF;
    changed();
    return recs_ + pos;
}

void StockIndex::insert_namepos(int p)
{
    records();
    for (int i = 0; i < count_; ++i)
        if (recs_[i].namepos >= p) recs_[i].namepos = static_cast<std::uint16_t>(recs_[i].namepos + 1);
    changed();
}

void StockIndex::drop_namepos(int p)
{
    records();
    for (int i = 0; i < count_; ++i)
        if (recs_[i].namepos > p) recs_[i].namepos = static_cast<std::uint16_t>(recs_[i].namepos - 1);
    changed();
}

void StockIndex::substitute_namepos(int from, int to)
{
    records();
    for (int i = 0; i < count_; ++i) {
        if (recs_[i].namepos == from) {
            recs_[i].namepos = static_cast<std::uint16_t>(to);
            changed();
        }
    }
}

void StockIndex::drop(StockIndexRec* rec, int& freed, int& moved)
{
    records();
    int at = static_cast<int>(rec - recs_);
    int s = rec->slot;
    std::memmove(static_cast<void*>(recs_ + at), recs_ + at + 1, sizeof(StockIndexRec) * (count_ - at - 1));
    --count_;
    // The vacated entry goes back to the empty form of the region (all 0xFF), so a record taken
    // back leaves no trace in the file.
    std::memset(static_cast<void*>(recs_ + count_), 0xFF, sizeof(StockIndexRec));
    changed();
    freed = moved = -1;
    if (recs_[at].slot == s || (at > 0 && recs_[at - 1].slot == s)) return; // the slot stays in use
    freed = s;
    if (at >= count_) return; // the dropped record held the highest slot
    // Keep the slots dense: the records of the highest slot take the freed slot's place.
    int h = recs_[count_ - 1].slot;
    int hb = count_ - 1;
    while (hb > at && recs_[hb - 1].slot == h) --hb;
    std::vector<StockIndexRec> high(recs_ + hb, recs_ + count_);
    std::memmove(static_cast<void*>(recs_ + at + high.size()), recs_ + at, sizeof(StockIndexRec) * (hb - at));
    for (std::size_t k = 0; k < high.size(); ++k) {
        recs_[at + k] = high[k];
        recs_[at + k].slot = static_cast<std::uint16_t>(s);
    }
    moved = h;
}

int StockIndex::modify_trading_term(StockIndexRec* rec, Date first, Date last)
{
    if (rec > recs_ && rec[-1].slot == rec->slot && (!rec[-1].last || rec[-1].last >= first)) return -1;
    if (rec[1].slot == rec->slot && (!last || last >= rec[1].first)) return -1;
    rec->first = first;
    rec->last = last;
    changed();
    return 0;
}

unsigned char StockIndex::modify_market(StockIndexRec* rec, unsigned char market)
{
    unsigned char old = rec->market;
    rec->market = market;
    changed();
    return old;
}

int StockIndex::collect_delivery_dates(Date* out, int max, Date& latest_first, Date& next_first, int namepos,
                                       float strike, Date date) const
{
    latest_first = next_first = Date();
    int n = 0;
    auto take = [&](const StockIndexRec* r) {
        if (r->namepos != namepos || r->strike != strike) return;
        if (r->last && r->last < date) return;
        if (r->first > date) {
            if (!next_first || r->first < next_first) next_first = r->first;
        } else {
            if (r->first > latest_first) latest_first = r->first;
            out[n++] = r->delivery;
        }
    };
    // The finder holds the code's records in index order: the same records are taken, in the
    // same order, without walking every other code's.
    if (const InstrumentFinder* finder = current_finder()) {
        const std::span<StockIndexRec* const> listings = finder->listings(namepos);
        for (std::size_t i = 0; i < listings.size() && n < max; ++i)
            take(listings[i]);
    } else {
        for (const StockIndexRec* r = recs_; r->slot != 0xFFFF && n < max; ++r)
            take(r);
    }
    std::sort(out, out + n);
    return n;
}

} // namespace ledra
