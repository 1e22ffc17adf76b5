// Text that reaches the automation conversions from outside (command-line arguments,
// plug-in properties): any UTF-16 text converted to every number type stays inside its
// buffers, and a number that came out of it reads back as the same value (within the
// digits a text of a floating type keeps).
#include <platform/com/automation.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr VARTYPE targets[] = {VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4,   VT_UI4,  VT_INT, VT_UINT,
                               VT_I8, VT_UI8, VT_R4, VT_R8,  VT_DATE, VT_BOOL, VT_BSTR};

// The value as a double, for comparing what the text gave with what it reads back as.
double value_of(const VARIANT& v) {
    VARIANT d;
    VariantInit(&d);
    if (FAILED(VariantChangeType(&d, &v, 0, VT_R8))) std::abort();
    return d.dblVal;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(data), static_cast<UINT>(size & ~1u));
    if (!text.bstrVal) return 0;
    for (VARTYPE vt : targets) {
        VARIANT number;
        VariantInit(&number);
        if (FAILED(VariantChangeType(&number, &text, 0, vt))) {
            if (number.vt != VT_EMPTY) std::abort(); // a failed conversion leaves nothing behind
            continue;
        }
        if (number.vt != vt) std::abort();
        if (vt != VT_BSTR && vt != VT_BOOL) {
            VARIANT back, again;
            VariantInit(&back);
            VariantInit(&again);
            if (FAILED(VariantChangeType(&back, &number, 0, VT_BSTR))) std::abort();
            if (SUCCEEDED(VariantChangeType(&again, &back, 0, vt))) {
                const double a = value_of(number), b = value_of(again);
                const double digits = vt == VT_R4 ? 1e-6 : (vt == VT_R8 || vt == VT_DATE) ? 1e-14 : 0;
                if (!(std::fabs(a - b) <= digits * std::fabs(a))) std::abort();
            }
            VariantClear(&back);
            VariantClear(&again);
        }
        VariantClear(&number);
    }
    VariantClear(&text);
    return 0;
}
