// The journal reader over arbitrary bytes (a journal is a file anyone able to write beside the
// database may leave there). The input is the journal without its checksum, which is added
// here so that the reader gets past it.
#include "table_journal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ull;
    for (int k = 0; k < 8; ++k) bytes.push_back(static_cast<unsigned char>(h >> (8 * k)));
    std::vector<ledra::TableJournal::Region> regions;
    if (ledra::TableJournal::parse(bytes, regions) == ledra::TableJournal::State::Complete)
        for (const auto& r : regions)
            if (r.offset < 0 || r.offset + static_cast<long>(r.bytes.size()) > ledra::DataFile::PriceOffset)
                __builtin_trap();
    return 0;
}
