#pragma once
// The stock edition's code table: every instrument of the database by its code text, with its
// name and kinds, the order in which code lists are shown, and the label of a code.
#include "core/data/code_tables.h"

#include <ledra/stock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace morvid::stock {

// Numeric codes by value ("130" before "1001"), then every other code by its text.
bool CodeLess(const std::string& a, const std::string& b);
struct CodeOrder {
    bool operator()(const std::string& a, const std::string& b) const { return CodeLess(a, b); }
};
using CodeTable = std::map<std::string, CodeEntry, CodeOrder>;

// The code table of the database as one load read it. Never changed once loaded, so the windows
// and workers holding one read it without a lock; loading again makes a new one while the
// documents keep the one they opened with.
class StockCodeTables {
public:
    // Reads the open database's instrument index.
    static std::shared_ptr<const StockCodeTables> Load();
    // The table of an empty database, for what is shown before any was loaded.
    static const StockCodeTables& Empty();

    const CodeTable& names() const { return names_; }
    // The kinds of a code sharing a bit with the mask, the name into name; 0 (name untouched)
    // when the code is not listed or shares no kind.
    std::uint16_t LookupCodeName(const std::string& code, std::string& name, std::uint16_t mask) const;
    // The codes sharing a kind with the mask, in code order.
    std::vector<std::string> CollectCodes(std::uint16_t mask) const;
    // "code  name".
    std::string FormatCodeLabel(const std::string& code) const;
    // The same of a code and its name as found (empty when none is).
    static std::string CodeLabel(const std::string& code, const std::string& name);

private:
    CodeTable names_;
};

// What a source selects for a code: the code, market 0, no delivery, strike 0.
ledra::StockProperty MakeStockProperty(const std::string& code);

} // namespace morvid::stock
