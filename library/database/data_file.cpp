#include "table_journal.h"

#include <ledra/data_file.h>
#include <ledra/stock_index.h>
#include <ledra/stock_names.h>

#include <platform/message_box.h>
#include <platform/settings_store.h>
#include <platform/standard_descriptors.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ledra {

namespace {

const char DefaultPath[] = "/usr/local/stock/ledra72.dat";

// One block of 0xFF bytes: a cleared or never written price block.
const std::vector<unsigned char>& blank_block()
{
    static const std::vector<unsigned char> block(DataFile::BlockSize, 0xFF);
    return block;
}

} // namespace

std::string DataFile::location()
{
    auto value = platform::settings::get(platform::Hive::Machine, "Software\\Corvane\\Database", "Path");
    // The value was read into a buffer of 260 bytes, terminating NUL included.
    if (value && value->type == platform::ValueType::String && value->text.size() < 260) return value->text;
    if (const char* env = std::getenv("STOCKDATAPATH"); env && *env) return env;
    return DefaultPath;
}

DataFile::DataFile() : owner_(true)
{
    // The library opens its file while the program loads, before main: a closed standard
    // descriptor must not become the database, or output would be written into it.
    platform::ensure_standard_descriptors();
    path_ = location();
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 && errno != ENOENT) {
        // A file the process may only read (or on a read-only file system) still serves every
        // reader; the writer learns why it cannot write from write_refusal.
        open_error_ = errno;
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd_ < 0) {
        open_error_ = 0;
        platform::load_time_message_box("data file not found", path_, platform::MbButtons::Ok, platform::MbIcon::Error);
    }
    forget_kept();
}

DataFile::DataFile(const std::string& path) : owner_(true), path_(path)
{
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    forget_kept();
}

DataFile::~DataFile() { close(); }

int DataFile::write_refusal() const
{
    if (fd_ < 0) return ENOENT;
    if (open_error_) return open_error_;
    // A flush writes its journal beside the file, so the folder must take a new file too.
    std::string::size_type slash = path_.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::atomic<unsigned long> DataFile::changes_{0};

void DataFile::close()
{
    if (owner_ && fd_ >= 0) ::close(fd_);
    fd_ = -1;
    count_change();
}

int DataFile::pread_all(void* buffer, long size, long offset)
{
    if (fd_ < 0) return -1;
    auto* p = static_cast<unsigned char*>(buffer);
    long done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd_, p + done, size - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done > 0 ? static_cast<int>(done) : -1;
        if (n == 0) break;
        done += n;
    }
    return static_cast<int>(done);
}

int DataFile::pwrite_all(const void* buffer, long size, long offset)
{
    if (fd_ < 0) return -1;
    count_change();
    keep_replaced(size, offset);
    const auto* p = static_cast<const unsigned char*>(buffer);
    long done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd_, p + done, size - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            write_error_ = n < 0 ? errno : EIO;
            return done > 0 ? static_cast<int>(done) : -1;
        }
        done += n;
        unsynced_ = true;
    }
    return static_cast<int>(done);
}

// Each byte becomes the exclusive or of itself and every byte before it. The tables are read at
// every start, so whole 64-bit words are done at once: three shifts give the running value
// within a word, and the last byte of the word before carries it on.
void DataFile::decode_chain(unsigned char* bytes, long size)
{
    long i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t carry = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, bytes + i, sizeof w);
            w ^= w << 8;
            w ^= w << 16;
            w ^= w << 32;
            w ^= carry * 0x0101010101010101u;
            std::memcpy(bytes + i, &w, sizeof w);
            carry = w >> 56;
        }
    }
    for (i = i > 0 ? i : 1; i < size; ++i) bytes[i] ^= bytes[i - 1];
}

void DataFile::encode_chain(unsigned char* bytes, long size)
{
    for (long i = size - 1; i >= 1; --i) bytes[i] ^= bytes[i - 1];
}

int DataFile::read_region(void* buffer, long size, long offset)
{
    if (fd_ < 0) return -1;
    int r = pread_all(buffer, size, offset);
    if (r < 0) return r;
    // What a short file lacks reads as empty, never as what the buffer held before.
    std::memset(static_cast<unsigned char*>(buffer) + r, 0, static_cast<std::size_t>(size - r));
    // An unfinished flush this process may not complete: the tables read as after it.
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (const Region& p : pending_) {
        long from = std::max(p.offset, offset);
        long to = std::min(p.offset + static_cast<long>(p.bytes.size()), offset + size);
        if (from >= to) continue;
        std::memcpy(bytes + (from - offset), p.bytes.data() + (from - p.offset), static_cast<std::size_t>(to - from));
        r = std::max(r, static_cast<int>(to - offset));
    }
    return r;
}

int DataFile::read_calendar(Date* dates)
{
    int r = read_region(dates, CalendarSize, CalendarOffset);
    if (r > 0) decode_chain(reinterpret_cast<unsigned char*>(dates), r);
    return r;
}

int DataFile::write_calendar(const Date* dates)
{
    staged_.clear();
    stage_calendar(dates);
    return static_cast<int>(commit());
}

int DataFile::read_index(StockIndexRec* recs)
{
    int r = read_region(recs, IndexSize, IndexOffset);
    // A truncated file leaves the rest of the table unused rather than holding stale records;
    // a record cut in the middle is unused too.
    if (r >= 0 && r < IndexSize) {
        long whole = r - r % static_cast<long>(sizeof(StockIndexRec));
        std::memset(reinterpret_cast<unsigned char*>(recs) + whole, 0xFF, IndexSize - whole);
    }
    return r;
}

bool DataFile::map_index(void* at)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    if (fd_ < 0 || !pending_.empty() || page <= 0 || IndexOffset % page != 0 || IndexSize % page != 0 ||
        reinterpret_cast<std::uintptr_t>(at) % static_cast<std::uintptr_t>(page) != 0)
        return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0 || st.st_size < IndexOffset + IndexSize) return false;
    // Private: changes stay in this process until a flush writes them; the lock keeps other
    // writers off the file while it is open.
    if (::mmap(at, IndexSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd_, IndexOffset) == at) return true;
    // A failed fixed mapping may have taken the old pages away: the caller gets memory back.
    if (::mmap(at, IndexSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != at) std::abort();
    return false;
}

int DataFile::read_index_records(StockIndexRec* recs, int first, int count)
{
    constexpr long Record = sizeof(StockIndexRec);
    return read_region(recs, count * Record, IndexOffset + first * Record);
}

int DataFile::write_index(const StockIndexRec* recs)
{
    staged_.clear();
    stage_index(recs);
    return static_cast<int>(commit());
}

int DataFile::read_names(StockNameRec* recs)
{
    int r = read_region(recs, NamesSize, NamesOffset);
    if (r > 0) decode_chain(reinterpret_cast<unsigned char*>(recs), r);
    return r;
}

int DataFile::read_names_in_use(StockNameRec* recs, int& records)
{
    records = NameRecords;
    if (fd_ < 0) return -1;
    if (!pending_.empty()) return read_names(recs);
    records = 0;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return -1;
    const long present = std::clamp(static_cast<long>(st.st_size) - NamesOffset, 0L, NamesSize);
    // The records in use come first and the first unused one ends them: the region is read and
    // decoded a piece at a time until a piece holds that record. What lies beyond stays as the
    // caller's zeros, which is how an unused stretch decodes.
    constexpr long Record = sizeof(StockNameRec);
    auto* bytes = reinterpret_cast<unsigned char*>(recs);
    // An unused record after records in use (whose reserved bytes are written 0) is stored as
    // zeros, and one in use never is: the first piece goes up to the first record stored so, found
    // by halving. Should it decode as in use after all (a damaged file), the pieces go on.
    long lo = 0, hi = present / Record;
    while (lo < hi) {
        const long mid = (lo + hi) / 2;
        unsigned char stored[Record];
        const bool zeros = pread_all(stored, Record, NamesOffset + mid * Record) == Record &&
                           std::all_of(stored, stored + Record, [](unsigned char b) { return b == 0; });
        if (zeros)
            hi = mid;
        else
            lo = mid + 1;
    }
    unsigned char before = 0; // the last decoded byte of the previous piece
    long done = 0;
    for (long piece = (lo + 1) * Record; done < present; piece *= 2) {
        const long size = std::min(piece, present - done);
        const int r = pread_all(bytes + done, size, NamesOffset + done);
        if (r < 0) return done > 0 ? static_cast<int>(done) : -1;
        if (r == 0) break;
        bytes[done] ^= before;
        decode_chain(bytes + done, r);
        before = bytes[done + r - 1];
        const long first = (done + Record - 1) / Record, end = (done + r) / Record;
        done += r;
        records = static_cast<int>((done + Record - 1) / Record);
        for (long i = first; i < end; ++i)
            if (!recs[i]) return static_cast<int>(present);
        if (r < size) break;
    }
    return static_cast<int>(done);
}

int DataFile::write_names(const StockNameRec* recs)
{
    staged_.clear();
    stage_names(recs);
    return static_cast<int>(commit());
}

void DataFile::stage_calendar(const Date* dates)
{
    const auto* p = reinterpret_cast<const unsigned char*>(dates);
    Region r{CalendarOffset, std::vector<unsigned char>(p, p + CalendarSize)};
    encode_chain(r.bytes.data(), CalendarSize);
    staged_.push_back(std::move(r));
}

void DataFile::stage_index(const StockIndexRec* recs)
{
    const auto* p = reinterpret_cast<const unsigned char*>(recs);
    staged_.push_back({IndexOffset, std::vector<unsigned char>(p, p + IndexSize)});
}

void DataFile::stage_names(const StockNameRec* recs)
{
    const auto* p = reinterpret_cast<const unsigned char*>(recs);
    Region r{NamesOffset, std::vector<unsigned char>(p, p + NamesSize)};
    encode_chain(r.bytes.data(), NamesSize);
    staged_.push_back(std::move(r));
}

long DataFile::commit()
{
    std::vector<Region> regions;
    regions.swap(staged_);
    if (fd_ < 0) return -1;
    if (regions.empty()) {
        if (unsynced_ && ::fdatasync(fd_) != 0) {
            write_error_ = errno;
            return -1;
        }
        unsynced_ = false;
        forget_kept();
        return 0;
    }
    errno = 0;
    long n = TableJournal::commit(fd_, path_, regions);
    if (n >= 0) {
        unsynced_ = false;
        pending_.clear();
        forget_kept();
    } else {
        write_error_ = errno ? errno : EIO;
        std::vector<Region> found;
        if (TableJournal::load(path_, found) == TableJournal::State::Complete) {
            // The journal is complete but the file could not take it: reads show the journal, and
            // the next process that has the file alone finishes the flush. It is decided: nothing
            // is taken back any more.
            pending_ = std::move(regions);
            forget_kept();
        }
    }
    return n;
}

void DataFile::release_kept(bool whole)
{
    std::vector<Kept>().swap(kept_);
    std::vector<unsigned char>().swap(kept_bytes_);
    kept_whole_ = whole;
}

void DataFile::forget_kept()
{
    release_kept(true);
    struct stat st {};
    committed_size_ = fd_ >= 0 && ::fstat(fd_, &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

void DataFile::keep_replaced(long size, long offset)
{
    if (!kept_whole_ || offset >= committed_size_) return;
    const long n = std::min(size, committed_size_ - offset);
    const std::size_t at = kept_bytes_.size();
    if (at + static_cast<std::size_t>(n) > KeptLimit) {
        // Too much to hold: the changes stand, as they did before anything was kept.
        release_kept(false);
        return;
    }
    kept_bytes_.resize(at + static_cast<std::size_t>(n));
    if (pread_all(kept_bytes_.data() + at, n, offset) != n) {
        release_kept(false);
        return;
    }
    kept_.push_back({offset, static_cast<std::size_t>(n)});
}

int DataFile::roll_back()
{
    if (fd_ < 0 || !kept_whole_ || !pending_.empty()) return -1;
    count_change();
    // Newest first, so that a place written twice ends with what the commit left there.
    std::size_t end = kept_bytes_.size();
    for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
        end -= k->size;
        const unsigned char* p = kept_bytes_.data() + end;
        long left = static_cast<long>(k->size), at = k->offset;
        while (left > 0) {
            ssize_t n = ::pwrite(fd_, p, static_cast<std::size_t>(left), at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                write_error_ = n < 0 ? errno : EIO;
                return -1;
            }
            p += n;
            left -= n;
            at += n;
        }
    }
    // What the file grew by since the commit belongs to nothing committed.
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return -1;
    if (st.st_size > committed_size_ && ::ftruncate(fd_, committed_size_) != 0) {
        write_error_ = errno;
        return -1;
    }
    if (::fdatasync(fd_) != 0) {
        write_error_ = errno;
        return -1;
    }
    unsynced_ = false;
    forget_kept();
    return 0;
}

bool DataFile::holds_price(int slot) const
{
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_size >= block_offset(slot + 1);
}

bool DataFile::has_journal() const
{
    struct stat st {};
    return fd_ >= 0 && !path_.empty() && ::lstat(TableJournal::path_for(path_).c_str(), &st) == 0;
}

void DataFile::settle_journal(bool can_write)
{
    if (fd_ < 0 || path_.empty()) return;
    std::vector<Region> found;
    auto state = TableJournal::load(path_, found);
    pending_.clear();
    if (state == TableJournal::State::None) return;
    if (can_write && state == TableJournal::State::Incomplete) {
        // An incomplete journal never reached the file.
        TableJournal::discard(path_);
        return;
    }
    // A complete journal is written out again; until that succeeds the reads show it.
    if (can_write && TableJournal::replay(fd_, path_, found)) return;
    pending_ = std::move(found);
}

void DataFile::set_flush_step_hook(StepHook hook) { TableJournal::set_step_hook(hook); }

long DataFile::seek_price(int slot, int i)
{
    long offset = block_offset(slot) + static_cast<long>(i) * sizeof(P4VE);
    if (fd_ >= 0) ::lseek(fd_, offset, SEEK_SET);
    return offset;
}

namespace {

// A slot is a ring: position p lives in place (p + next) % Days. Calls io(first position, count,
// first place) for each piece of [from, to), at most two when the range wraps past the last place.
template <class Io> int ring_pieces(int from, int to, int next, Io io)
{
    constexpr int Days = DataFile::Days;
    if (from >= to) return 0;
    if (from < 0 || to > Days) return -1; // the buffer holds positions 0 to 8191 only
    int fs = (from + next) % Days, ft = (to + next) % Days;
    if (fs < ft) return io(from, ft - fs, fs);
    // The range wraps: place 0 holds position 8192 - next.
    int total = 0;
    if (ft > 0) {
        int r = io(Days - next, ft, 0);
        if (r < 0) return r;
        total += r;
    }
    int r = io(from, Days - fs, fs);
    if (r < 0) return r;
    return total + r;
}

// This thread's innermost read ahead, if any.
thread_local DataFile::ReadAhead* thread_ahead = nullptr;

} // namespace

DataFile::ReadAhead::ReadAhead(DataFile& file, std::vector<PriceRange> ranges)
    : file_(file), outer_(thread_ahead), changes_(DataFile::changes())
{
    for (PriceRange& r : ranges) {
        r.from = std::max(r.from, 0);
        r.to = std::min(r.to, Days);
    }
    std::erase_if(ranges, [](const PriceRange& r) { return r.from >= r.to; });
    std::sort(ranges.begin(), ranges.end(), [](const PriceRange& a, const PriceRange& b) {
        return a.slot != b.slot ? a.slot < b.slot : a.from < b.from;
    });
    // Only ranges that meet another make a run: a range alone costs its one read either way.
    std::size_t i = 0;
    while (i < ranges.size()) {
        PriceRange run = ranges[i];
        std::size_t joined = 1;
        for (++i; i < ranges.size() && ranges[i].slot == run.slot && ranges[i].from <= run.to; ++i, ++joined)
            run.to = std::max(run.to, ranges[i].to);
        if (joined > 1) runs_.push_back({run, -1, false, nullptr});
    }
    thread_ahead = this;
}

DataFile::ReadAhead::~ReadAhead() { thread_ahead = outer_; }

int DataFile::ReadAhead::serve(P4VE* buffer, int slot, int from, int to, int next)
{
    if (DataFile::changes() != changes_) return -1;
    for (Run& run : runs_) {
        if (run.range.slot != slot || from < run.range.from || to > run.range.to) continue;
        if (run.next < 0) {
            const int days = run.range.to - run.range.from;
            run.next = next;
            run.days = std::make_unique_for_overwrite<P4VE[]>(static_cast<std::size_t>(days));
            const int got = file_.read_price_days(run.days.get(), slot, run.range.from, run.range.to, next);
            run.whole = got == days * static_cast<int>(sizeof(P4VE));
        }
        if (!run.whole || run.next != next) return -1;
        std::memcpy(static_cast<void*>(buffer + from), run.days.get() + (from - run.range.from),
                    static_cast<std::size_t>(to - from) * sizeof(P4VE));
        return (to - from) * static_cast<int>(sizeof(P4VE));
    }
    return -1;
}

int DataFile::read_price(P4VE* buffer, int slot, int from, int to, int next)
{
    if (from >= to) return 0;
    if (from < 0 || to > Days) return -1; // as ring_pieces refuses them
    if (thread_ahead && &thread_ahead->file_ == this) {
        const int served = thread_ahead->serve(buffer, slot, from, to, next);
        if (served >= 0) return served;
    }
    return read_price_days(buffer + from, slot, from, to, next);
}

int DataFile::read_price_days(P4VE* days, int slot, int from, int to, int next)
{
    const long base = block_offset(slot);
    return ring_pieces(from, to, next, [&](int pos, int count, int place) {
        return pread_all(days + (pos - from), static_cast<long>(count) * sizeof(P4VE), base + place * sizeof(P4VE));
    });
}

int DataFile::write_price(const P4VE* buffer, int slot, int from, int to, int next)
{
    const long base = block_offset(slot);
    return ring_pieces(from, to, next, [&](int pos, int count, int place) {
        return pwrite_all(buffer + pos, static_cast<long>(count) * sizeof(P4VE), base + place * sizeof(P4VE));
    });
}

int DataFile::init_price(int slot)
{
    if (fd_ < 0) return -1;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return -1;
    if (st.st_size >= block_offset(slot + 1)) return 0;
    const auto& block = blank_block();
    long offset = st.st_size;
    int k = 0;
    while (k < BlocksPerGrowth) {
        if (pwrite_all(block.data(), BlockSize, offset) == BlockSize) {
            ++k;
            offset += BlockSize;
            continue;
        }
        // The system's reason names what to do (free space, a size limit, a broken disk).
        auto answer = platform::message_box(std::string("failed to expand stock data file\n") +
                                                std::strerror(write_error_ ? write_error_ : EIO),
                                            "libLedra", platform::MbButtons::RetryCancel, platform::MbIcon::Warning);
        if (answer != platform::MbAnswer::Retry) return -1;
        offset = block_offset(slot + k);
    }
    return 0;
}

int DataFile::clear_price(int slot, int f, int t)
{
    const auto& block = blank_block();
    long base = block_offset(slot);
    auto clear = [&](int a, int b) {
        return pwrite_all(block.data(), static_cast<long>(b - a) * sizeof(P4VE), base + a * sizeof(P4VE));
    };
    if (f == t) return clear(0, Days);
    if (f < t) return clear(f, t);
    int r1 = t > 0 ? clear(0, t) : 0;
    if (r1 < 0) return r1;
    int r2 = clear(f, Days);
    if (r2 < 0) return r2;
    return r1 + r2;
}

int DataFile::move_price(int dst, int src)
{
    std::vector<unsigned char> saved(BlockSize);
    if (pread_all(saved.data(), BlockSize, block_offset(src)) != BlockSize) return -1;
    // The destination is written before the source is cleared, so a failing write never
    // loses the prices.
    if (pwrite_all(saved.data(), BlockSize, block_offset(dst)) != BlockSize) return -1;
    if (pwrite_all(blank_block().data(), BlockSize, block_offset(src)) != BlockSize) return -1;
    return BlockSize;
}

int DataFile::modify_price(int slot, int i, const P4VE& record)
{
    // Outside the block the record would overwrite a neighbouring block or the names table.
    if (i < 0 || i >= Days) return -1;
    return pwrite_all(&record, sizeof(P4VE), block_offset(slot) + static_cast<long>(i) * sizeof(P4VE));
}

int DataFile::modify_prices(int slot, int i, const P4VE* records, int count)
{
    if (i < 0 || count < 0 || i + count > Days) return -1;
    return pwrite_all(records, static_cast<long>(count) * sizeof(P4VE),
                      block_offset(slot) + static_cast<long>(i) * sizeof(P4VE));
}

int DataFile::modify_price(int count, int i, const P4VE* records)
{
    for (int k = 0; k < count; ++k)
        if (modify_price(k, i, records[k]) != static_cast<int>(sizeof(P4VE))) return -1;
    return count * static_cast<int>(sizeof(P4VE));
}

} // namespace ledra
