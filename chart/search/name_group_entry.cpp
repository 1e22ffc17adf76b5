/*
 * Turns one line of text into an instrument and back, and defines the order of a sorted group.
 * Parse takes the fields from left to right with ReadNameGroupField, then derives the kind from
 * the delivery and strike fields. A refused line may leave the entry half filled, so use it only
 * after true. The sign of the strike carries the option side, negative for a call and positive for
 * a put.
 */
#include "search/name_group_entry.h"

#include <ledra/options_set.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace chart {

// An empty field between two TABs comes back as an empty string but still counts as a field, which
// keeps the later ones in place.
std::string ReadNameGroupField(const char*& p, const char* end, std::size_t maxBytes) {
    std::string field;
    while (p < end && field.size() < maxBytes) {
        const char c = *p;
        if (c == '\0') break;
        if (c == '\t' || c == '\n' || c == ',') {
            ++p;
            break;
        }
        if (c == '\r') {
            ++p;
            if (p < end && *p == '\n') ++p;
            break;
        }
        field += c;
        ++p;
    }
    return field;
}

namespace {

// ASCII only: a lead byte of a double-byte character must not change.
void upper_ascii(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

} // namespace

bool NameGroupEntry::Parse(const char* line, bool skipColumns, const CodeExists& exists) {
    *this = NameGroupEntry();
    if (!line || line[0] == ';') return false;
    const char* p = line;
    const char* end = line + std::strlen(line);
    std::string codeField = ReadNameGroupField(p, end, MaxFieldBytes);
    if (codeField.empty()) return false;
    const std::string deliveryField = ReadNameGroupField(p, end, MaxFieldBytes);
    const std::string strikeField = ReadNameGroupField(p, end, MaxFieldBytes);
    if (skipColumns)
        for (int i = 0; i < 3; ++i)
            ReadNameGroupField(p, end, MaxColumnBytes);
    // The remark is the raw rest of the line, so commas and TABs in it survive.
    remark.assign(p, std::min<std::size_t>(static_cast<std::size_t>(end - p), MaxRemarkBytes));

    upper_ascii(codeField);
    code = ledra::StockCode(codeField.c_str());
    // last_market is a static of the code class: read it right after the code is built, before
    // another one can be.
    market = ledra::StockCode::last_market;
    if (!code || !exists(code)) return false;

    if (deliveryField == "-1") {
        kind = FarthestContinuous;
        return true;
    }
    if (deliveryField == "1") {
        kind = NearestContinuous;
        return true;
    }
    bool monthGiven = false;
    // A full date is tried first, then a month. Text that is neither makes the entry a plain
    // stock, and its strike field is not looked at.
    delivery = ledra::Date(deliveryField.c_str());
    if (!delivery) {
        const ledra::Month month(deliveryField.c_str());
        if (!month) {
            kind = Stock;
            return true;
        }
        delivery = month.date();
        monthGiven = true;
    }
    strike = std::strtof(strikeField.c_str(), nullptr);
    // An out-of-range strike would be written back as "inf": refuse the line instead.
    if (!std::isfinite(strike)) return false;
    // An empty strike field also reads as 0 and so gives a future.
    if (strike == 0) {
        kind = Futures;
        return true;
    }
    if (monthGiven) delivery = ledra::OptionsSet::delivery_date_nikkei(delivery);
    // A nonzero strike means the field has a last character. 21000C becomes -21000, a call; 21000P
    // and 21000 stay positive, a put; -21000 is a call too; 21000X is refused.
    const char last = strikeField.back();
    if (last == 'C' || last == 'c')
        strike = -std::fabs(strike);
    else if (!(last == 'P' || last == 'p' || (last >= '0' && last <= '9')))
        return false;
    kind = strike < 0 ? Call : Put;
    return true;
}

std::string NameGroupEntry::CodeText() const {
    std::string text = code.c_str();
    if (market) {
        text += '.';
        text += static_cast<char>(market);
    }
    return text;
}

// The kind itself is not written: Parse derives it again, and the signed strike tells a call from
// a put. The remark goes out unchecked, so it must hold no line break.
void NameGroupEntry::Write(std::ostream& out) const {
    out << CodeText() << '\t';
    if (kind == FarthestContinuous)
        out << "-1";
    else if (kind == NearestContinuous)
        out << "1";
    else if (kind == Futures)
        out << ledra::Month(delivery);
    else
        out << delivery;
    out << '\t' << strike << '\t' << remark << '\n';
}

// Kind is compared before strike, so calls and puts of one code do not mix. Call strikes are
// negative, so the larger comes first: -21000 sorts before -20000.
bool NameGroupEntryLess(const NameGroupEntry& a, const NameGroupEntry& b) {
    if (a.code != b.code) return a.code < b.code;
    const int ma = std::toupper(a.market), mb = std::toupper(b.market);
    if (ma != mb) return ma < mb;
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.delivery != b.delivery) return a.delivery < b.delivery;
    if (a.strike != b.strike) return a.strike < b.strike;
    return a.remark < b.remark;
}

std::string SingleLineRemark(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return out;
}

} // namespace chart
