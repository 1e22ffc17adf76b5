/*
 * Builds the futures code tables from the database's instrument index and converts between the
 * packed open value, the stock selection a read needs and the texts shown for both. Load makes one
 * pass over the index, turns the days without futures trading into calendar positions and hands
 * the result out as const, so lookups and labels work on finished tables. MakeStockProperty
 * unpacks an open value into the code and delivery month to read. The last two functions narrow a
 * read to the days on which the instrument traded.
 */
#include "code_tables.h"
#include "string_table.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace morvid {

namespace {

// The leading decimal digits of a code text as a number, as far as 999999 (a longer run is no
// futures code either).
long LeadingNumber(const char* text) {
    // Stopping just past 999999 keeps n far from overflow however long the text is. A text without
    // leading digits gives 0, which IsFuturesCode rejects; whatever follows the digits is ignored.
    long n = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        n = n * 10 + (*text - '0');
        if (n > 999999) break;
    }
    return n;
}

} // namespace

std::int32_t ContractOpenValue(int code, ledra::Date month) {
    // For code 581 and June 2005 the fields are 0x0245, month 6, year 105 (0x69) and mode 1, so
    // the result is 0x16960245. The masks keep a field from spilling into its neighbour.
    return static_cast<std::int32_t>((code & 0xFFFF) | (1u << 28) | ((month.year() - 1900) & 0xFF) << 20 |
                                     (month.month() & 0xF) << 16);
}

ledra::Date OpenValueContractMonth(std::int32_t ov) {
    if (!IsFuturesCode(OpenValueCode(ov)) || OpenValueMonth(ov) == 0) return {};
    return ledra::Date(OpenValueYear(ov), OpenValueMonth(ov), 1);
}

std::shared_ptr<const CodeTables> CodeTables::Load(const std::vector<ledra::Date>& no_futures_days) {
    auto tables = std::make_shared<CodeTables>();
    const ledra::StockIndexRec* rec = ledra::Stock::index.begin();
    const int records = ledra::Stock::num_records();
    // A slot of 0xFFFF ends the list, even before num_records is reached.
    for (int i = 0; i < records && rec[i].slot != 0xFFFF; ++i) {
        const ledra::StockNameRec& names = ledra::Stock::names.get(rec[i].namepos);
        // The extra zero byte ends the text even when the code fills its whole field.
        char text[sizeof names.code + 1] = {};
        std::memcpy(text, names.code.c_str(), sizeof names.code);
        if (!text[0]) continue;
        // Only the futures codes themselves: "65537" is no code 1.
        const long number = LeadingNumber(text);
        if (!IsFuturesCode(static_cast<int>(number))) continue;
        const auto code = static_cast<std::uint16_t>(number);
        const bool contract = static_cast<bool>(rec[i].delivery);
        // A code can come up in several records: the first one gives the name, later ones only add
        // kind bits. A code listed both with and without delivery ends with kinds 3.
        auto [entry, added] = tables->names_.try_emplace(code);
        if (added) entry->second.name.assign(names.name, strnlen(names.name, sizeof names.name));
        entry->second.kinds |= contract ? CODE_KIND_CONTRACTS : CODE_KIND_SPOT;
        if (contract) {
            std::vector<ledra::Date>& months = tables->months_[code];
            const ledra::Date first(rec[i].delivery.year(), rec[i].delivery.month(), 1);
            // Inserting before the first later month keeps the list ascending, with a repeated
            // month placed after its equals. ChainOfTerms relies on this order.
            auto at =
                std::find_if(months.begin(), months.end(), [&](ledra::Date m) { return m.value() > first.value(); });
            months.insert(at, first);
        }
    }
    for (ledra::Date d : no_futures_days) {
        // A day without a position in the calendar comes back negative and is left out.
        const int p = ledra::Stock::datepos(d);
        if (p >= 0) tables->no_trading_.push_back(static_cast<std::uint16_t>(p));
    }
    std::sort(tables->no_trading_.begin(), tables->no_trading_.end());
    return tables;
}

const CodeTables& CodeTables::Empty() {
    static const CodeTables empty;
    return empty;
}

std::uint16_t CodeTables::LookupCodeName(std::uint16_t code, std::string& name, std::uint16_t mask) const {
    auto it = names_.find(code);
    if (it == names_.end() || !(it->second.kinds & mask)) return 0;
    name = it->second.name;
    // All kinds of the code come back, not just those under the mask: kinds 3 asked with mask 1
    // gives 3.
    return it->second.kinds;
}

std::vector<std::uint16_t> CodeTables::CollectCodes(std::uint16_t mask) const {
    std::vector<std::uint16_t> codes;
    for (const auto& [code, entry] : names_)
        if (entry.kinds & mask) codes.push_back(code);
    return codes;
}

std::string CodeTables::FormatOpenValueLabel(std::int32_t ov, int parts) const {
    std::string name;
    // The result is not tested: a code missing from the table leaves the name empty and the label
    // still starts with its number.
    LookupCodeName(OpenValueCode(ov), name, 0xFF);
    std::string label = std::to_string(OpenValueCode(ov)) + "  " + name;
    if (parts & LABEL_MODE_NAME) {
        label += ' ';
        label += LoadString(IDS_MODE_NAME + OpenValueMode(ov));
    }
    const ledra::Date month = OpenValueContractMonth(ov);
    if ((parts & LABEL_CONTRACT_MONTH) && month) label += ' ' + FormatContractMonth(month);
    return label;
}

ledra::StockCode OpenValueToStockCode(std::int32_t ov) {
    // The code's decimal digits; every instrument read goes through here, printf costs more.
    char text[8] = {};
    // A 16-bit code has at most five digits, so the zeros that text was filled with still end the
    // string.
    std::to_chars(text, text + sizeof text - 1, OpenValueCode(ov));
    return ledra::StockCode(text);
}

ledra::StockProperty MakeStockProperty(std::int32_t ov) {
    ledra::StockProperty prop;
    prop.code = OpenValueToStockCode(ov);
    prop.market = 0;
    prop.delivery = OpenValueContractMonth(ov);
    prop.strike = 0;
    return prop;
}

std::string FormatContractMonth(ledra::Date month) {
    const std::string format(LoadString(IDS_CONTRACT_MONTH));
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), month.year() % 100, month.month());
    return text;
}

ledra::Date ParseContractMonth(std::string_view text) {
    // The format's pieces: a number, the year mark, blanks, a number of two digits at most,
    // the month mark.
    const std::string_view format = LoadString(IDS_CONTRACT_MONTH);
    // The marks are cut from the format that FormatContractMonth prints with, so both stay in
    // step. This counts on a two-character first conversion and on "%2d" for the month.
    const std::string_view year_mark = format.substr(2, format.find("%2d") - 2);
    const std::string_view month_mark = format.substr(format.find("%2d") + 3, 2);
    // Takes blanks and then digits off the front of text, so successive calls walk through it. The
    // digit limit also keeps out from overflowing.
    auto number = [&](int max_digits, int& out) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        int digits = 0;
        out = 0;
        while (!text.empty() && text.front() >= '0' && text.front() <= '9' && digits < max_digits) {
            out = out * 10 + (text.front() - '0');
            text.remove_prefix(1);
            ++digits;
        }
        return digits > 0;
    };
    int year = 0, month = 0;
    // "5年 6月限" gives year 5, loses the year mark, then the blank is skipped and 6 is read.
    if (!number(4, year) || text.substr(0, year_mark.size()) != year_mark) return {};
    text.remove_prefix(year_mark.size());
    if (!number(2, month) || text.substr(0, month_mark.size()) != month_mark) return {};
    return ledra::Date(year, month, 1);
}

bool IsTradedAt(const ledra::Stock& stock, int p) {
    return stock.is_inbound(p) && stock.is_traded(p);
}

bool TrimToTradedDays(const ledra::Stock& stock, int& begin, int& end) {
    // Both loops stop when the ends meet, so a span without a traded day shrinks to one untraded
    // position and the last test gives false. With trades on 11 and 13, 10..14 becomes 11..13.
    while (begin < end && !IsTradedAt(stock, begin))
        ++begin;
    while (begin < end && !IsTradedAt(stock, end))
        --end;
    return begin <= end && IsTradedAt(stock, begin);
}

} // namespace morvid
