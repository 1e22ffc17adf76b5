#pragma once
// An instrument code: up to 7 characters, NUL-padded to 8 bytes (the on-disk form).
#include <cstring>
#include <iosfwd>

namespace ledra {

class StockCode {
public:
    // Leaves the bytes as they are (records are read raw).
    StockCode() {}
    StockCode(const char* text);

    // The market letter split off by the most recent conversion from text; 0 when none.
    static unsigned char last_market;

    explicit operator bool() const { return !empty(); }
    bool operator!() const { return empty(); }
    void invalidate() { std::memset(bytes_, 0, 4); }

    const char* c_str() const { return bytes_; }
    operator const char*() const { return bytes_; }

    int operator-(const StockCode& other) const;
    bool operator<(const StockCode& o) const { return (*this - o) < 0; }
    bool operator<=(const StockCode& o) const { return (*this - o) <= 0; }
    bool operator>(const StockCode& o) const { return (*this - o) > 0; }
    bool operator>=(const StockCode& o) const { return (*this - o) >= 0; }
    bool operator==(const StockCode& o) const { return (*this - o) == 0; }
    bool operator!=(const StockCode& o) const { return (*this - o) != 0; }

private:
    bool empty() const { return bytes_[0] == 0 && bytes_[1] == 0 && bytes_[2] == 0 && bytes_[3] == 0; }
    char bytes_[8];
};
static_assert(sizeof(StockCode) == 8);

std::istream& operator>>(std::istream& is, StockCode& code);
std::ostream& operator<<(std::ostream& os, const StockCode& code);

} // namespace ledra
