#pragma once
// The stock edition's list of codes behind the code list controls: items are code texts, each
// with its code attached as a string.
#include "core/data/stock_list.h"
#include "stock/data/stock_code_tables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace morvid::stock {

class PStockList {
public:
    // Over the given code table; without it the list knows no code.
    explicit PStockList(std::shared_ptr<const StockCodeTables> codes = nullptr) : codes_(std::move(codes)) {}
    virtual ~PStockList() = default;

    const StockCodeTables& code_tables() const { return codes_ ? *codes_ : StockCodeTables::Empty(); }

    // Every code sharing a kind with the mask, in code order.
    virtual void FillByKind(std::uint16_t mask);
    // flags as the shared list: FILL_FROM_GIVEN alone adds the given codes in their order; with
    // FILL_EXCLUDE_GIVEN every listed code of the mask that is not given; without either, as
    // FillByKind. The low 16 bits are the kind mask.
    virtual void FillFromCodes(const std::vector<std::string>& codes, std::uint32_t flags);
    // The new item's index, or -1.
    virtual int AddItem(const std::string& code);
    virtual int DeleteItem(int index);
    virtual int InsertItem(int index, const std::string& code);
    virtual int QueryItem(const std::string& code);
    // Attaches the code to an item.
    virtual int SetItemCode(int index, const std::string& code);
    virtual int GetItemCount();
    virtual void ResetItems();

private:
    void Add(const std::string& code);

    std::shared_ptr<const StockCodeTables> codes_;
};

} // namespace morvid::stock
