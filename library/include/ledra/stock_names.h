#pragma once
// The names table: one 48-byte record per instrument code, sorted by code, unused last.
#include <ledra/stock_code.h>

#include <cstddef>
#include <cstdint>

namespace ledra {

class DataFile;

struct StockNameRec {
    StockCode code;
    char name[33];
    char pad;
    std::uint16_t reserved1;
    std::uint32_t reserved2;

    explicit operator bool() const { return static_cast<bool>(code); }
    bool operator!() const { return !code; }
    void invalidate() { code.invalidate(); }
};
static_assert(sizeof(StockNameRec) == 48);

class StockNames {
public:
    static constexpr int Capacity = 16384;

    explicit StockNames(DataFile& file);
    // A copy never writes back to the file.
    StockNames(const StockNames& other);
    StockNames& operator=(const StockNames&) = delete;
    ~StockNames();

    int read();
    int flush();
    // Hands the changed table to the file's next commit; false when unchanged.
    bool stage();

    bool is_modified() const { return modified_; }
    void mark_modified() { modified_ = true; }
    bool is_valid(int i) const { return static_cast<bool>(recs_[i].code); }
    // A position outside the table (a damaged index) reads as a record without code or name.
    const StockNameRec& get(int i) const { return i >= 0 && i < Capacity ? recs_[i] : none(); }
    StockNameRec& get(int i) { return i >= 0 && i < Capacity ? recs_[i] : none(); }

    int select(const StockCode& code) const;
    void drop(int i);
    int insert(StockNameRec rec);

private:
    static StockNameRec& none();

    // The table in memory that is zero until used: a start touches only the records in use.
    static constexpr std::size_t TableBytes = (sizeof(StockNameRec) * Capacity + 4095) & ~std::size_t(4095);
    void allocate_table();
    void clear_table();
    // Reads the names in use into the table, which must be all zero.
    int fill();

    StockNameRec* recs_ = nullptr;
    DataFile* file_;
    bool in_region_ = false; // else a mapping of its own
    bool modified_ = false;
    bool copy_ = false;
};

} // namespace ledra
