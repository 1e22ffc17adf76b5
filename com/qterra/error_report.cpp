/*
 * Turns an error number into an HRESULT and fills the thread's error object with the text, source,
 * help file and help context. Both report functions end in report_from and differ only in the
 * source: the free one looks the ProgID up on each call, an ErrorReporter once per object. A
 * number without a text is still reported, under a generic description.
 */
#include "error_report.h"

#include "qterra.h"

#include <platform/com/bstr.h>
#include <platform/com/server.h>

#include <string>

namespace qterra {

namespace {

struct ErrorText {
    unsigned number;
    const char* text;
};

constexpr ErrorText texts[] = {
    {1, "メモリが足りません。"},
    {3, "引数の値が不正です。"},
    {5, "Quoterra Databaseが初期設定されていません。"},
    {8, "価格が読み込まれていません。"},
    {11, "日付位置が範囲外です。"},
    {12, "日付がありません。"},
    {16, "価格を読み込めませんでした。"},
    {24, "その日付位置は休場日です。"},
};

// Errors name the ProgID registered for Prices, whichever object raised them; before
// registration that is the ProgID the module registers.
std::string error_source() {
    LPOLESTR prog_id = nullptr;
    if (FAILED(ProgIDFromCLSID(CLSID_Prices, &prog_id)) || !prog_id) return "Quoterra.Prices.1";
    std::u16string text(prog_id);
    // COM allocated this buffer, so it is freed here, once text holds a copy.
    CoTaskMemFree(prog_id);
    return platform::com::Bstr::from_utf16(text).cp932();
}

} // namespace

const char* error_text(unsigned n) {
    for (const ErrorText& entry : texts)
        if (entry.number == n) return entry.text;
    return nullptr;
}

namespace {

HRESULT report_from(unsigned n, const std::string& source) {
    const char* text = error_text(n);
    return platform::com::report_error(quoterra_error(n), text ? text : "Unknown Error", source, "qterra.chm",
                                       0x50000 + n);
}

} // namespace

HRESULT report(unsigned n) {
    return report_from(n, error_source());
}

HRESULT ErrorReporter::report(unsigned n) {
    // Concurrent first errors wait here until source_ is filled; after that it is only read.
    std::call_once(looked_up_, [this] { source_ = error_source(); });
    return report_from(n, source_);
}

} // namespace qterra
