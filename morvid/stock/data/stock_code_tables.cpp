/*
 * Walks the database's instrument index once into a map keyed by code text, then answers lookups,
 * lists and labels from that map alone. Several index records may share a code and merge into one
 * entry. The map is ordered by CodeLess, so collected codes come out already sorted.
 */
#include "stock/data/stock_code_tables.h"

#include <cctype>
#include <cstring>

namespace morvid::stock {

namespace {

bool StartsWithDigit(const std::string& code) {
    return !code.empty() && std::isdigit(static_cast<unsigned char>(code[0]));
}

} // namespace

bool CodeLess(const std::string& a, const std::string& b) {
    // Between two codes starting with a digit the shorter goes first: "999" (3) before "1001" (4),
    // which text order would reverse.
    if (StartsWithDigit(a) && StartsWithDigit(b) && a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::shared_ptr<const StockCodeTables> StockCodeTables::Load() {
    auto tables = std::make_shared<StockCodeTables>();
    const ledra::StockIndexRec* rec = ledra::Stock::index.begin();
    const int records = ledra::Stock::num_records();
    for (int i = 0; i < records && rec[i].slot != 0xFFFF; ++i) {
        const ledra::StockNameRec& names = ledra::Stock::names.get(rec[i].namepos);
        // The cap at the field's size keeps a field filled to its end, without a terminator, from
        // being read past.
        const std::string code(names.code.c_str(), strnlen(names.code.c_str(), sizeof names.code));
        if (code.empty()) continue;
        auto [entry, added] = tables->names_.try_emplace(code);
        if (added) entry->second.name.assign(names.name, strnlen(names.name, sizeof names.name));
        // Kinds add up over a code's records, while the name stays that of the first.
        entry->second.kinds |= rec[i].delivery ? CODE_KIND_CONTRACTS : CODE_KIND_SPOT;
    }
    return tables;
}

const StockCodeTables& StockCodeTables::Empty() {
    static const StockCodeTables empty;
    return empty;
}

std::uint16_t StockCodeTables::LookupCodeName(const std::string& code, std::string& name, std::uint16_t mask) const {
    auto it = names_.find(code);
    if (it == names_.end() || !(it->second.kinds & mask)) return 0;
    name = it->second.name;
    // The mask only selects: a code with both kinds, asked for one, returns both bits.
    return it->second.kinds;
}

std::vector<std::string> StockCodeTables::CollectCodes(std::uint16_t mask) const {
    std::vector<std::string> codes;
    for (const auto& [code, entry] : names_)
        if (entry.kinds & mask) codes.push_back(code);
    return codes;
}

std::string StockCodeTables::FormatCodeLabel(const std::string& code) const {
    std::string name;
    // A code not found leaves the name empty, so its label is the code and two spaces.
    LookupCodeName(code, name, 0xFF);
    return CodeLabel(code, name);
}

std::string StockCodeTables::CodeLabel(const std::string& code, const std::string& name) {
    std::string label;
    label.reserve(code.size() + 2 + name.size());
    label += code;
    label += "  ";
    label += name;
    return label;
}

ledra::StockProperty MakeStockProperty(const std::string& code) {
    ledra::StockProperty prop;
    prop.code = ledra::StockCode(code.c_str());
    prop.market = 0;
    prop.delivery = ledra::Date();
    prop.strike = 0;
    return prop;
}

} // namespace morvid::stock
