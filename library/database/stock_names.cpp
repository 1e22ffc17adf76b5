#include <ledra/data_file.h>
#include <ledra/stock_names.h>

#include "block_region.h"

#include <cstring>
#include <new>
#include <sys/mman.h>

namespace ledra {

void StockNames::allocate_table()
{
    // From the region of large blocks where there is one: on a system with 2 MB pages a table of
    // thousands of names comes in with one fault, where 4 KB pages took one each, and it is
    // given back without unmapping.
    if (void* p = detail::region_allocate_zeroed(TableBytes)) {
        recs_ = static_cast<StockNameRec*>(p);
        in_region_ = true;
    } else {
        // Fresh anonymous pages: zero, and taken from the system only when touched.
        void* m = ::mmap(nullptr, TableBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) throw std::bad_alloc();
        recs_ = static_cast<StockNameRec*>(m);
    }
}

void StockNames::clear_table()
{
    // A mapping of its own goes back to zero pages; the read then touches only what it fills.
    if (in_region_ || ::madvise(recs_, TableBytes, MADV_DONTNEED) != 0)
        std::memset(static_cast<void*>(recs_), 0, sizeof(StockNameRec) * Capacity);
}

StockNames::StockNames(DataFile& file) : file_(&file)
{
    // A new table is zero already: it is filled without clearing.
    allocate_table();
    fill();
}

StockNames::StockNames(const StockNames& other) : file_(other.file_), modified_(other.modified_), copy_(true)
{
    allocate_table();
    std::memcpy(static_cast<void*>(recs_), other.recs_, sizeof(StockNameRec) * Capacity);
}

StockNames::~StockNames()
{
    flush();
    if (in_region_)
        detail::region_release(recs_);
    else
        ::munmap(recs_, TableBytes);
}

int StockNames::read()
{
    clear_table();
    return fill();
}

int StockNames::fill()
{
    modified_ = false;
    int records = 0;
    int r = file_->read_names_in_use(recs_, records);
    // Codes and names are used as C strings: a damaged file must not leave one unterminated.
    if (r > 0)
        for (int i = 0; i < records; ++i) {
            reinterpret_cast<char*>(&recs_[i].code)[sizeof recs_[i].code - 1] = 0;
            recs_[i].name[sizeof recs_[i].name - 1] = 0;
        }
    return r;
}

bool StockNames::stage()
{
    if (!modified_ || copy_) return false;
    modified_ = false;
    file_->stage_names(recs_);
    return true;
}

int StockNames::flush() { return stage() ? static_cast<int>(file_->commit()) : 0; }

StockNameRec& StockNames::none()
{
    // Cleared on every use, so a caller that wrote into it finds it empty again; one per thread,
    // as threads walking instruments each clear it.
    thread_local StockNameRec record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    return record;
}

int StockNames::select(const StockCode& code) const
{
    // Empty codes sort last, so the whole table is one sorted range.
    const StockCode::Key sought = code.key();
    int lo = 0, hi = Capacity;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        // An empty code sorts last (or equal to an empty one sought): the search goes below it
        // without making its key.
        if (!recs_[mid].code) {
            hi = mid;
            continue;
        }
        if (StockCode::compare(recs_[mid].code.key(), sought) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < Capacity && recs_[lo].code == code && recs_[lo].code) return lo;
    return -1;
}

void StockNames::drop(int i)
{
    modified_ = true;
    int j = i + 1;
    for (; j < Capacity; ++j) {
        recs_[j - 1] = recs_[j];
        if (!recs_[j].code) break;
    }
    if (j == Capacity) recs_[Capacity - 1].invalidate();
}

int StockNames::insert(StockNameRec rec)
{
    rec.reserved1 = 0;
    rec.reserved2 = 0;
    // Bytes after the name's end are written as zeros so that equal tables are equal files.
    rec.pad = 0;
    std::size_t len = strnlen(rec.name, sizeof rec.name - 1);
    std::memset(rec.name + len, 0, sizeof rec.name - len);
    if (recs_[Capacity - 1].code) return -1;
    int i = 0;
    for (; i < Capacity; ++i) {
        int d = recs_[i].code - rec.code;
        if (d == 0) return -1;
        if (d > 0) break;
    }
    if (i >= Capacity) return -1;
    std::memmove(static_cast<void*>(recs_ + i + 1), recs_ + i, sizeof(StockNameRec) * (Capacity - 1 - i));
    recs_[i] = rec;
    modified_ = true;
    return i;
}

} // namespace ledra
