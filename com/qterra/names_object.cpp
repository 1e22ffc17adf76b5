/*
 * Answers queries about the database's instruments by scanning its records and returning the hits
 * as SAFEARRAYs. AllNames walks a Stock cursor and keys the names by code; the other two scan
 * Stock::index and collect values in a std::set, so results come out ordered and without
 * duplicates. Each method builds its complete arrays first and hands them over through store, so a
 * reported failure leaves the caller's arrays as they were. A query without hits counts as
 * success.
 */
#include "names_object.h"

#include "error_report.h"

#include <ledra/activex_indicator.h>
#include <ledra/stock.h>

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace qterra {

using ledra::ActiveXIndicator;
using ledra::Stock;
using ledra::StockCode;

namespace {

// The library's code order: short numeric codes as if zero-padded, letters without case.
struct CodeOrder {
    // Codes whose difference is 0 are one key to the map, even when their characters differ, and
    // so share one entry.
    bool operator()(const StockCode& a, const StockCode& b) const { return (a - b) < 0; }
};

bool is_ascii_letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_ascii_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

std::string_view bounded(const char* text, std::size_t capacity) {
    // Text that fills its whole field has no terminator, so the length stops at capacity. The view
    // points into the given buffer and must be copied if it is to outlive it.
    return std::string_view(text, strnlen(text, capacity));
}

// A vector of n values with lower bound 1, or null when it cannot be made.
template <class T> SAFEARRAY* vector_of(VARTYPE vt, const std::vector<T>& values) {
    SAFEARRAY* array = SafeArrayCreateVector(vt, 1, static_cast<ULONG>(values.size()));
    if (!array) return nullptr;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) {
        SafeArrayDestroy(array);
        return nullptr;
    }
    // The copy is bytewise, so T has to match vt in size and layout: DATE for VT_DATE, double for
    // VT_R8.
    if (!values.empty()) std::memcpy(data, values.data(), values.size() * sizeof(T));
    SafeArrayUnaccessData(array);
    return array;
}

// BSTRs of CP932 texts, lower bound 1; null when the array or a string cannot be made.
SAFEARRAY* text_vector(const std::vector<std::string>& texts) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 1, static_cast<ULONG>(texts.size()));
    if (!array) return nullptr;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) {
        SafeArrayDestroy(array);
        return nullptr;
    }
    BSTR* elements = static_cast<BSTR*>(data);
    bool complete = true;
    for (std::size_t i = 0; i < texts.size() && complete; ++i) {
        // Elements not reached yet are still null from the array's creation, so a half-filled
        // array can be destroyed as a whole.
        elements[i] = platform::com::bstr_from_cp932(texts[i]);
        complete = elements[i] != nullptr;
    }
    SafeArrayUnaccessData(array);
    if (!complete) {
        SafeArrayDestroy(array); // frees the strings made so far
        return nullptr;
    }
    return array;
}

// An out array takes its new value only once the whole result exists.
void store(SAFEARRAY** out, SAFEARRAY* array) {
    // Frees the array the caller passed in. A null one is accepted, but the pointer must be
    // initialized.
    SafeArrayDestroy(*out);
    *out = array;
}

} // namespace

HRESULT CNames::AllNames(_KindFlag Kind, SAFEARRAY** Codes, SAFEARRAY** Names) {
    if (!Codes || !Names) return E_POINTER;
    const LONG kind = Kind;
    // With no kind asked for, both arrays stay untouched; a nonzero kind that matches nothing
    // stores two empty arrays instead.
    if (kind == 0) return S_OK;

    std::map<StockCode, std::string, CodeOrder> names;
    {
        std::unique_ptr<Stock> walk(new (std::nothrow) Stock(0, Stock::Days));
        if (!walk) return errors_.report(1);
        for (walk->select_first(); *walk; walk->select_next()) {
            const bool futures = static_cast<bool>(walk->delivery());
            // Futures are the records with a delivery. Kind 257 (256 + 1) lists spot codes that
            // start with a digit, while 256 alone sets neither kind bit and so lists nothing.
            if (futures ? !(kind & QT_KINDFLAG_FUTURES) : !(kind & QT_KINDFLAG_SPOTS)) continue;
            const StockCode& code = walk->code();
            // The database holds ASCII codes; anything else is not listed.
            const unsigned char first = static_cast<unsigned char>(code.c_str()[0]);
            if (!is_ascii_letter(first) && !is_ascii_digit(first)) continue;
            if (is_ascii_letter(first) && (kind & QT_KINDFLAG_ONLY_JAPAN)) continue;
            // A code seen before keeps its place and takes the later record's name.
            names.insert_or_assign(code, std::string(bounded(walk->name(), sizeof(ledra::StockNameRec::name))));
        }
    }

    std::vector<std::string> code_texts, name_texts;
    code_texts.reserve(names.size());
    name_texts.reserve(names.size());
    // One pass fills both vectors, so the same index in Codes and Names belongs to the same
    // instrument code.
    for (const auto& [code, name] : names) {
        code_texts.emplace_back(bounded(code.c_str(), sizeof(StockCode)));
        name_texts.push_back(name);
    }
    SAFEARRAY* codes = text_vector(code_texts);
    if (!codes) return errors_.report(1);
    SAFEARRAY* name_array = text_vector(name_texts);
    if (!name_array) {
        SafeArrayDestroy(codes);
        return errors_.report(1);
    }
    store(Codes, codes);
    store(Names, name_array);
    return S_OK;
}

HRESULT CNames::AllDeliveries(BSTR Code, double Strike, SAFEARRAY** Deliveries) {
    if (!Deliveries) return E_POINTER;
    const StockCode code = ActiveXIndicator::bstr_to_stockcode(Code);
    if (!code) return S_OK;
    std::set<ledra::Date> dates;
    // The scan ends at the first record that tests false. Strike has to equal the stored strike
    // exactly once that is widened to double; there is no tolerance.
    for (const ledra::StockIndexRec* rec = Stock::index.begin(); *rec; ++rec)
        if (Stock::names.get(rec->namepos).code == code && static_cast<double>(rec->strike) == Strike)
            dates.insert(rec->delivery);
    // No hits, like an unusable code above, leaves *Deliveries as the caller passed it.
    if (dates.empty()) return S_OK;
    std::vector<DATE> values;
    for (ledra::Date d : dates)
        values.push_back(ActiveXIndicator::date_to_windate(d));
    SAFEARRAY* array = vector_of(VT_DATE, values);
    if (!array) return errors_.report(1);
    store(Deliveries, array);
    return S_OK;
}

HRESULT CNames::AllStrikes(BSTR Code, DATE Delivery, SAFEARRAY** Strikes) {
    if (!Strikes) return E_POINTER;
    const StockCode code = ActiveXIndicator::bstr_to_stockcode(Code);
    if (!code) return S_OK;
    // Both sides are reduced to a ledra::Month, so the day within Delivery does not affect which
    // strikes are found.
    const ledra::Month month(ActiveXIndicator::windate_to_date(Delivery));
    std::set<double> strikes;
    for (const ledra::StockIndexRec* rec = Stock::index.begin(); *rec; ++rec)
        if (Stock::names.get(rec->namepos).code == code && ledra::Month(rec->delivery) == month)
            strikes.insert(static_cast<double>(rec->strike));
    if (strikes.empty()) return S_OK;
    SAFEARRAY* array = vector_of(VT_R8, std::vector<double>(strikes.begin(), strikes.end()));
    if (!array) return errors_.report(1);
    store(Strikes, array);
    return S_OK;
}

} // namespace qterra
