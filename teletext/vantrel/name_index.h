#pragma once
// The caller's table of instrument names, "1301=name1:name2,1332=name3", hashed into buckets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class NameIndex {
public:
    static constexpr std::size_t Buckets = 3000;

    // Entries without "=" and codes outside 1-9999 are left out: the price line has room for
    // four digits, and a code of 0 or below would read as an unknown name's position.
    explicit NameIndex(std::string_view table);

    // Code of a name compared byte for byte; of equal names the first in the table wins. 0
    // when the name is not in the table.
    std::int32_t find(std::string_view name) const;

    static std::size_t bucket_of(std::string_view name);

private:
    struct Entry {
        std::string name;
        std::int32_t code;
    };
    std::vector<std::vector<Entry>> buckets_;
};

} // namespace vantrel
