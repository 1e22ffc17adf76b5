#pragma once
// PStockList: the list of codes that the code list controls fill, and the forms in which it is
// filled from the code-name table.
#include "code_tables.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace morvid {

// Flags of FillFromCodes; the low 16 bits are the kind mask.
inline constexpr std::uint32_t FILL_FROM_GIVEN = 0x100;    // the given codes instead of all
inline constexpr std::uint32_t FILL_EXCLUDE_GIVEN = 0x200; // with 0x100: all but the given codes

class PStockList {
public:
    // Over the given code tables; without them the list knows no code.
    explicit PStockList(std::shared_ptr<const CodeTables> tables = nullptr) : tables_(std::move(tables)) {}
    virtual ~PStockList() = default;

    const CodeTables& code_tables() const { return tables_ ? *tables_ : CodeTables::Empty(); }
    const std::shared_ptr<const CodeTables>& tables() const { return tables_; }
    void SetCodeTables(std::shared_ptr<const CodeTables> tables) { tables_ = std::move(tables); }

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

private:
    std::shared_ptr<const CodeTables> tables_;
};

} // namespace morvid
