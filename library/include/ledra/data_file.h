#pragma once
// The database file: fixed regions for calendar, index and names, then one price block
// per price slot. Every read and write of the file goes through this class.
#include <ledra/date.h>
#include <ledra/p4ve.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ledra {

struct StockIndexRec;
struct StockNameRec;

class DataFile {
public:
    static constexpr long CalendarOffset = 0x0;
    static constexpr long CalendarSize = 0x4000;
    static constexpr long IndexOffset = 0x4000;
    static constexpr long IndexSize = 0x600000;
    static constexpr long NamesOffset = 0x604000;
    static constexpr long NamesSize = 0xC0000;
    static constexpr long PriceOffset = 0x6C4000;
    static constexpr long BlockSize = 0x24000;
    static constexpr int BlocksPerGrowth = 128;
    static constexpr int Days = 8192;
    static constexpr int IndexRecords = 262144;
    static constexpr int NameRecords = 16384;

    struct Region {
        long offset;
        std::vector<unsigned char> bytes;
    };

    // Finds the database (machine setting "Path", STOCKDATAPATH, the default path) and
    // opens it; a missing file is reported and leaves the file closed.
    DataFile();
    // Opens the given file without any report (tools and tests).
    explicit DataFile(const std::string& path);
    // A copy shares the descriptor but never closes it.
    DataFile(const DataFile& other) : fd_(other.fd_), path_(other.path_), pending_(other.pending_)
    {
        forget_kept();
    }
    DataFile& operator=(const DataFile& other)
    {
        fd_ = other.fd_;
        path_ = other.path_;
        pending_ = other.pending_;
        staged_.clear();
        forget_kept();
        count_change();
        return *this;
    }
    ~DataFile();

    static std::string location();

    int fd() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    void close();
    // Why the database takes no writes: the system's error number of opening the file for
    // writing (it was then opened for reading alone) or of its folder refusing the journal
    // beside it; 0 when it takes them.
    int write_refusal() const;
    // The system's error number of the last write to the file that failed since
    // clear_write_error; 0 when none has.
    int write_error() const { return write_error_; }
    void clear_write_error() { write_error_ = 0; }

    int read_calendar(Date* dates);
    // Each write of a table region is a flush of its own; the buffer stays as it is (the
    // calendar and names are written as an XOR-chained copy).
    int write_calendar(const Date* dates);
    int read_index(StockIndexRec* recs);
    // Maps the index region of the file over the IndexSize bytes at `at`, memory the caller mapped
    // itself (page aligned) and gives up to the mapping: the region's pages are then read only when used,
    // never copied. False, with nothing changed, when it cannot be mapped: no file, a file that
    // ends inside the region, or an unfinished flush whose tables must be read over the file's.
    bool map_index(void* at);
    // Records [first, first + count) of the index region as the file holds them, into `recs`;
    // the bytes read, or -1.
    int read_index_records(StockIndexRec* recs, int first, int count);
    int write_index(const StockIndexRec* recs);
    int read_names(StockNameRec* recs);
    // Reads the names in use only: the records up to the first unused one, into a buffer that
    // holds zeros (unused records) everywhere else; records: how many records may hold other
    // bytes than zeros (all of them when the whole region had to be read). The result is that
    // of read_names for the file.
    int read_names_in_use(StockNameRec* recs, int& records);
    int write_names(const StockNameRec* recs);

    // A flush of several tables: the staged regions are written by commit all together or
    // not at all, through the journal beside the file, and the file is synced. commit
    // returns the bytes of the regions written, or -1. With nothing staged it only syncs
    // what was written since the last sync.
    void stage_calendar(const Date* dates);
    void stage_index(const StockIndexRec* recs);
    void stage_names(const StockNameRec* recs);
    long commit();
    // A flush whose journal is complete but which the file could not take yet: it is decided (the
    // tables read as after it, and the next opener finishes it) although commit failed.
    bool has_pending_flush() const { return !pending_.empty(); }

    // Every change of the price blocks since the last commit can be taken back: a write below the
    // size the file had then keeps the bytes it replaces, and what lies beyond that size is new.
    // roll_back writes the kept bytes back, cuts the file back to that size and syncs it; -1, with
    // nothing changed, when the changes cannot be taken back (more was changed than is kept, a
    // journal is pending, or the file refused). A commit forgets what was kept.
    int roll_back();
    // The bytes kept to take the changes back.
    std::size_t kept_bytes() const { return kept_bytes_.size(); }
    // Whether the file already reaches the end of the slot's block.
    bool holds_price(int slot) const;

    // An unfinished flush found beside the file: with can_write (the caller holds the file
    // alone) it is finished or dropped; otherwise a complete one is kept in memory and the
    // table reads show it, so the tables never read half-written.
    void settle_journal(bool can_write);
    bool has_journal() const;

    // Tests only: called before every write, sync and removal a flush makes, so a test can
    // end the process at any of them.
    using StepHook = void (*)();
    static void set_flush_step_hook(StepHook hook);

    // Counts every write, closing and reassignment of any database file in this process, so a
    // reader that keeps what it read can tell whether it may have changed since. (While this
    // process holds its read lock no other process writes.)
    static unsigned long changes() { return changes_.load(std::memory_order_relaxed); }

    long seek_price(int slot, int i);
    int read_price(P4VE* buffer, int slot, int from, int to, int next);
    int write_price(const P4VE* buffer, int slot, int from, int to, int next);
    int init_price(int slot);
    int clear_price(int slot, int f, int t);
    int move_price(int dst, int src);
    int modify_price(int slot, int i, const P4VE& record);
    int modify_price(int count, int i, const P4VE* records);
    // Consecutive records of one block, from position i on, in one write.
    int modify_prices(int slot, int i, const P4VE* records, int count);

    // The XOR chain of the calendar and names regions.
    static void decode_chain(unsigned char* bytes, long size);
    static void encode_chain(unsigned char* bytes, long size);

    static long block_offset(int slot) { return PriceOffset + static_cast<long>(slot & 0x3FFFF) * BlockSize; }

    // The days of a slot from position from up to to.
    struct PriceRange {
        int slot;
        int from;
        int to;
    };
    // The price days a thread is about to read one range at a time, where ranges of a slot follow
    // one another (a slot holds contracts one after another): each such run is read in one go when
    // a read first asks for part of it, and while the ahead lives that thread's read_price calls
    // lying within a run read are copied from it, one system call instead of one per range. A run
    // serves only as long as nothing in this process has written, closed or reassigned a database
    // file since the ahead was made (no other process writes while this one holds its read lock),
    // and only reads made with the ring's start it was read with; anything else reads the file.
    class ReadAhead {
    public:
        ReadAhead(DataFile& file, std::vector<PriceRange> ranges);
        ~ReadAhead();
        ReadAhead(const ReadAhead&) = delete;
        ReadAhead& operator=(const ReadAhead&) = delete;

    private:
        friend class DataFile;
        struct Run {
            PriceRange range;
            int next = -1;                // the ring's start it was read with; -1 before it is read
            bool whole = false;           // the read gave every day of it
            std::unique_ptr<P4VE[]> days; // none until read
        };
        // The bytes of [from, to) of the slot copied into buffer (positions as read_price's), or -1
        // when no run read whole serves them.
        int serve(P4VE* buffer, int slot, int from, int to, int next);

        DataFile& file_;
        ReadAhead* outer_;
        unsigned long changes_;
        std::vector<Run> runs_;
    };

private:
    // read_price into days, which holds position from at its start.
    int read_price_days(P4VE* days, int slot, int from, int to, int next);

    int pread_all(void* buffer, long size, long offset);
    int pwrite_all(const void* buffer, long size, long offset);

    int read_region(void* buffer, long size, long offset);
    // Keeps what a write of [offset, offset + size) replaces, as far as it lies below the size at
    // the last commit.
    void keep_replaced(long size, long offset);
    // A commit or a fresh start: nothing to take back, and the file's present size is the size to
    // return to.
    void forget_kept();
    // Frees what was kept; whole: whether the changes from here on can still be taken back.
    void release_kept(bool whole);

    static void count_change() { changes_.fetch_add(1, std::memory_order_relaxed); }
    static std::atomic<unsigned long> changes_;

    int fd_ = -1;
    int open_error_ = 0; // opening for writing failed; the file is open for reading only
    int write_error_ = 0;
    bool owner_ = false;
    bool unsynced_ = false;
    std::string path_;
    std::vector<Region> staged_;
    std::vector<Region> pending_; // a complete journal this process may not finish
    // What roll_back needs: the replaced bytes, oldest first, one after the other in kept_bytes_
    // (an import makes many small writes), and the size at the last commit.
    static constexpr std::size_t KeptLimit = std::size_t(64) << 20;
    struct Kept {
        long offset;
        std::size_t size;
    };
    std::vector<Kept> kept_;
    std::vector<unsigned char> kept_bytes_;
    bool kept_whole_ = true; // false once a write's replaced bytes could not be kept
    long committed_size_ = 0;
};

} // namespace ledra
