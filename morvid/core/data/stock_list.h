#pragma once
// PStockList: the list of codes that the code list controls fill, and the forms in which it is
// filled from the code-name table.
#include <cstdint>
#include <vector>

namespace morvid {

// Flags of FillFromCodes; the low 16 bits are the kind mask.
inline constexpr std::uint32_t FILL_FROM_GIVEN = 0x100;    // the given codes instead of all
inline constexpr std::uint32_t FILL_EXCLUDE_GIVEN = 0x200; // with 0x100: all but the given codes

class PStockList {
public:
    // Builds the code tables when asked to or when they are empty.
    explicit PStockList(bool rebuild = false);
    virtual ~PStockList() = default;

    // Every code of the table sharing a kind with the mask, ascending.
    virtual void FillByKind(std::uint16_t mask);
    virtual void FillFromCodes(const std::vector<std::uint16_t>& codes, std::uint32_t flags);
    virtual int AddItem(std::int32_t code);
    virtual int DeleteItem(int index);
    virtual int InsertItem(int index, std::int32_t code);
    virtual int QueryItem(std::int32_t value);
    virtual std::int32_t GetItemCode(int index);
    virtual int GetItemCount();
    virtual void ResetItems();
};

} // namespace morvid
