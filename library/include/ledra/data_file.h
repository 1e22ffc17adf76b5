#pragma once
// The database file: fixed regions for calendar, index and names, then one price block
// per price slot. Every read and write of the file goes through this class.
#include <ledra/date.h>
#include <ledra/p4ve.h>

#include <cstdint>
#include <string>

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

    // Finds the database (machine setting "Path", STOCKDATAPATH, the default path) and
    // opens it; a missing file is reported and leaves the file closed.
    DataFile();
    // Opens the given file without any report (tools and tests).
    explicit DataFile(const std::string& path);
    // A copy shares the descriptor but never closes it.
    DataFile(const DataFile& other) : fd_(other.fd_) {}
    DataFile& operator=(const DataFile& other)
    {
        fd_ = other.fd_;
        return *this;
    }
    ~DataFile();

    static std::string location();

    int fd() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    void close();

    int read_calendar(Date* dates);
    // Writes an XOR-chained copy; the buffer stays as it is.
    int write_calendar(const Date* dates);
    int read_index(StockIndexRec* recs);
    int write_index(const StockIndexRec* recs);
    int read_names(StockNameRec* recs);
    int write_names(const StockNameRec* recs);

    long seek_price(int slot, int i);
    int read_price(P4VE* buffer, int slot, int from, int to, int next);
    int write_price(const P4VE* buffer, int slot, int from, int to, int next);
    int init_price(int slot);
    int clear_price(int slot, int f, int t);
    int move_price(int dst, int src);
    int modify_price(int slot, int i, const P4VE& record);
    int modify_price(int count, int i, const P4VE* records);

    // The XOR chain of the calendar and names regions.
    static void decode_chain(unsigned char* bytes, long size);
    static void encode_chain(unsigned char* bytes, long size);

    static long block_offset(int slot) { return PriceOffset + static_cast<long>(slot & 0x3FFFF) * BlockSize; }

private:
    int pread_all(void* buffer, long size, long offset);
    int pwrite_all(const void* buffer, long size, long offset);

    int fd_ = -1;
    bool owner_ = false;
};

} // namespace ledra
