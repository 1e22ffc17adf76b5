// VARIANT lifetime and conversions. Conversions follow the automation rules that the
// suite's clients rely on: numbers to numbers with halves to even and an overflow error
// when the value does not fit, text to and from numbers in the C locale.
#include <platform/com/interfaces.h>
#include <platform/com/server.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace platform::com::detail {

// Manages the contents of VARIANTs and converts them between types. A conversion takes its own
// dereferenced copy of the source, then reads a number into a Number, parses or prints text, or
// moves the value across, and touches the destination only after success. Converted numbers and
// numeric text both end in write_number, which sets the type tag last, so a failure leaves an
// empty result. The helpers that fill an output VARIANT initialise it without releasing old
// contents, so it must own nothing when passed in. The sizes here are the byte counts for copying
// plain values through a reference.
std::size_t value_size(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_DATE:
    case VT_CY:
        return 8;
    default:
        return 0; // pointers and everything without a plain value
    }
}

} // namespace platform::com::detail

namespace {

using platform::com::detail::value_size;

// Selects the types the numeric paths accept. VT_CY and VT_ERROR have a size in value_size but are
// left out here, so numeric conversions refuse them. A type added here also needs a case in
// read_number and write_number, or it would read as 0 and be refused as a target.
bool is_number(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_BOOL:
        return true;
    default:
        return false;
    }
}

// A number read out of a variant: exact for integers, double for floating values.
struct Number {
    // Tells which of the three fields holds the value; the others stay 0. A default Number is thus
    // the signed integer 0, which VariantChangeType uses for an empty source.
    enum Kind { Signed, Unsigned, Floating } kind = Signed;
    std::int64_t s = 0;
    std::uint64_t u = 0;
    double f = 0;
};

// Every integer type here except VT_UI8 fits the signed 64-bit field, so only VT_UI8 needs the
// Unsigned kind. Other types fall through as 0, which is why VariantChangeType asks is_number
// first.
Number read_number(const VARIANT& v) {
    Number n;
    switch (v.vt) {
    case VT_I1:
        n.s = v.cVal;
        break;
    case VT_UI1:
        n.s = v.bVal;
        break;
    case VT_I2:
        n.s = v.iVal;
        break;
    case VT_BOOL:
        n.s = v.boolVal ? -1 : 0;
        break;
    case VT_UI2:
        n.s = v.uiVal;
        break;
    case VT_I4:
        n.s = v.lVal;
        break;
    case VT_INT:
        n.s = v.intVal;
        break;
    case VT_UI4:
        n.s = v.ulVal;
        break;
    case VT_UINT:
        n.s = v.uintVal;
        break;
    case VT_I8:
        n.s = v.llVal;
        break;
    case VT_UI8:
        n.kind = Number::Unsigned;
        n.u = v.ullVal;
        break;
    case VT_R4:
        n.kind = Number::Floating;
        n.f = v.fltVal;
        break;
    case VT_R8:
        n.kind = Number::Floating;
        n.f = v.dblVal;
        break;
    case VT_DATE:
        n.kind = Number::Floating;
        n.f = v.date;
        break;
    default:
        break;
    }
    return n;
}

// Leaves *out unwritten on overflow. The three kinds are checked separately because no single
// 64-bit type can compare all of them without losing range or precision.
template <class T> HRESULT to_integer(const Number& n, T* out) {
    using limits = std::numeric_limits<T>;
    if (n.kind == Number::Floating) {
        if (std::isnan(n.f)) return DISP_E_OVERFLOW;
        // Rounding precedes the range check because it can move a value over the limit: for
        // VT_UI1, 254.5 becomes 254 and fits, while 255.5 becomes 256 and overflows.
        const double r = std::nearbyint(n.f); // the default rounding mode: halves to even
        // The upper limit is 2^digits, which a double holds exactly. The maximum of a 64-bit type
        // would itself round up to 2^63 or 2^64, so comparing against it with > would let that
        // value reach an undefined cast. Infinities are rejected by the same test.
        if (r < static_cast<double>(limits::min()) || r >= std::ldexp(1.0, limits::digits)) return DISP_E_OVERFLOW;
        *out = static_cast<T>(r);
        return S_OK;
    }
    if (n.kind == Number::Unsigned) {
        if (n.u > static_cast<std::uint64_t>(limits::max())) return DISP_E_OVERFLOW;
        *out = static_cast<T>(n.u);
        return S_OK;
    }
    // Negative values are compared as signed and the rest as unsigned, because the maximum of
    // VT_UI8 does not fit a signed 64-bit integer. For VT_I2, 40000 exceeds 32767 and overflows.
    if (n.s < 0 ? (!limits::is_signed || n.s < static_cast<std::int64_t>(limits::min()))
                : static_cast<std::uint64_t>(n.s) > static_cast<std::uint64_t>(limits::max()))
        return DISP_E_OVERFLOW;
    *out = static_cast<T>(n.s);
    return S_OK;
}

// Integers above 2^53 may round here: 9007199254740993 becomes 9007199254740992.
double to_double(const Number& n) {
    switch (n.kind) {
    case Number::Floating:
        return n.f;
    case Number::Unsigned:
        return static_cast<double>(n.u);
    default:
        return static_cast<double>(n.s);
    }
}

HRESULT write_number(const Number& n, VARTYPE vt, VARIANT* out) {
    VariantInit(out);
    HRESULT hr = S_OK;
    switch (vt) {
    case VT_I1:
        hr = to_integer(n, &out->cVal);
        break;
    case VT_UI1:
        hr = to_integer(n, &out->bVal);
        break;
    case VT_I2:
        hr = to_integer(n, &out->iVal);
        break;
    case VT_UI2:
        hr = to_integer(n, &out->uiVal);
        break;
    case VT_I4:
        hr = to_integer(n, &out->lVal);
        break;
    case VT_INT:
        hr = to_integer(n, &out->intVal);
        break;
    case VT_UI4:
        hr = to_integer(n, &out->ulVal);
        break;
    case VT_UINT:
        hr = to_integer(n, &out->uintVal);
        break;
    case VT_I8:
        hr = to_integer(n, &out->llVal);
        break;
    case VT_UI8:
        hr = to_integer(n, &out->ullVal);
        break;
    case VT_BOOL: {
        // Tests the unrounded value, so 0.5 counts as true although it would round to 0. No number
        // overflows a VT_BOOL.
        const bool nonzero = n.kind == Number::Floating ? n.f != 0 : (n.kind == Number::Unsigned ? n.u != 0 : n.s != 0);
        out->boolVal = nonzero ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    }
    case VT_R4: {
        const double d = to_double(n);
        // Casting a finite double beyond the float range is undefined, so it is refused first.
        // Infinities and NaN pass, since float can represent them.
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return DISP_E_OVERFLOW;
        out->fltVal = static_cast<float>(d);
        break;
    }
    case VT_R8:
        out->dblVal = to_double(n);
        break;
    case VT_DATE:
        out->date = to_double(n);
        break;
    default:
        return DISP_E_TYPEMISMATCH;
    }
    if (FAILED(hr)) return hr;
    // Tagged only once the value is in place; until then the VARIANT counts as VT_EMPTY and
    // clearing it releases nothing.
    out->vt = vt;
    return S_OK;
}

// Folds only A to Z, so the result does not depend on the C locale.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Parses trimmed text by trying int64, then uint64, then double, and accepts an attempt only if it
// consumes everything. write_number then applies the target's range and rounding, so "2.5" to
// VT_I4 gives 2 just as the double 2.5 does.
HRESULT parse_number(BSTR text, VARTYPE vt, VARIANT* out) {
    std::string ascii;
    for (char16_t c : platform::com::bstr_view(text)) {
        // Refusing non-ASCII units first makes the narrowing cast below lossless; otherwise a wide
        // character could turn into an unrelated digit.
        if (c >= 0x80) return DISP_E_TYPEMISMATCH;
        ascii.push_back(static_cast<char>(c));
    }
    const auto first = ascii.find_first_not_of(" \t");
    if (first == std::string::npos) return DISP_E_TYPEMISMATCH;
    std::string_view s(ascii);
    s = s.substr(first, ascii.find_last_not_of(" \t") - first + 1);
    // Words are tried only for a boolean target. Other text falls through to the numeric parse, so
    // "2" becomes true and "0" false.
    if (vt == VT_BOOL) {
        if (equal_ignoring_case(s, "true") || equal_ignoring_case(s, "#true#")) {
            VariantInit(out);
            out->vt = VT_BOOL;
            out->boolVal = VARIANT_TRUE;
            return S_OK;
        }
        if (equal_ignoring_case(s, "false") || equal_ignoring_case(s, "#false#")) {
            VariantInit(out);
            out->vt = VT_BOOL;
            out->boolVal = VARIANT_FALSE;
            return S_OK;
        }
    }
    std::string_view digits = s;
    // std::from_chars does not accept a leading plus sign, so "+42" must lose it here.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '-' || digits.front() == '.'))
        return DISP_E_TYPEMISMATCH; // no "inf", "nan" or hexadecimal text
    const char* end = digits.data() + digits.size();
    Number n;
    // Integers go first to stay exact: 9007199254740993 would lose its last digit as a double.
    // "1.25" stops at the point, so p != end and the later attempts take over.
    std::int64_t whole = 0;
    auto [p, ec] = std::from_chars(digits.data(), end, whole);
    if (ec == std::errc() && p == end) {
        n.s = whole;
    } else {
        // Catches values above the int64 maximum that still fit VT_UI8, such as
        // 18446744073709551615.
        std::uint64_t big = 0;
        auto [pu, ecu] = std::from_chars(digits.data(), end, big);
        if (ecu == std::errc() && pu == end) {
            n.kind = Number::Unsigned;
            n.u = big;
        } else {
            double value = 0;
            auto [pd, ecd] = std::from_chars(digits.data(), end, value);
            if (ecd == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
            if (ecd != std::errc() || pd != end) return DISP_E_TYPEMISMATCH;
            n.kind = Number::Floating;
            n.f = value;
        }
    }
    return write_number(n, vt, out);
}

// Writes at most 15 significant digits for doubles, so 0.1 prints as "0.1" and 1.0 / 3 as
// "0.333333333333333". The 64-byte buffer has room for the longest of these forms, so the to_chars
// results need no error check.
HRESULT format_number(const VARIANT& v, VARIANT* out) {
    char buffer[64];
    std::to_chars_result r{};
    const Number n = read_number(v);
    if (v.vt == VT_BOOL) {
        VariantInit(out);
        out->vt = VT_BSTR;
        out->bstrVal = SysAllocString(v.boolVal ? u"True" : u"False");
        return out->bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    // Formats the original float with 7 digits. Going through the widened double with 15 would
    // expose its binary error, turning 0.1f into 0.100000001490116.
    if (v.vt == VT_R4)
        r = std::to_chars(buffer, buffer + sizeof buffer, v.fltVal, std::chars_format::general, 7);
    else if (n.kind == Number::Floating)
        r = std::to_chars(buffer, buffer + sizeof buffer, n.f, std::chars_format::general, 15);
    else if (n.kind == Number::Unsigned)
        r = std::to_chars(buffer, buffer + sizeof buffer, n.u);
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, n.s);
    std::u16string wide(buffer, r.ptr);
    VariantInit(out);
    out->vt = VT_BSTR;
    out->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return out->bstrVal ? S_OK : E_OUTOFMEMORY;
}

} // namespace

// Zeroes the whole structure without releasing anything, so call it on raw storage or after
// ownership has moved elsewhere. On a VARIANT that still owns a string, array or object it would
// leak it.
void VariantInit(VARIANTARG* v) {
    if (!v) return;
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* v) {
    if (!v) return E_INVALIDARG;
    // A by-reference VARIANT does not own what it points to, so only the tag and pointer are
    // reset.
    if (!(v->vt & VT_BYREF)) {
        // VT_ARRAY is a flag combined with the element type, so it is tested as a bit before the
        // exact comparisons. If the array cannot be destroyed, the VARIANT keeps it.
        if (v->vt & VT_ARRAY) {
            HRESULT hr = SafeArrayDestroy(v->parray);
            if (FAILED(hr)) return hr;
        } else if (v->vt == VT_BSTR) {
            SysFreeString(v->bstrVal);
        } else if (v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) {
            if (v->punkVal) v->punkVal->Release();
        }
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* source) {
    if (!dest || !source) return E_INVALIDARG;
    if (dest == source) return S_OK;
    // Starts as a bitwise copy, which is enough for plain values and references; owned contents
    // are then duplicated or get an extra reference.
    VARIANT copy = *source;
    if (!(source->vt & VT_BYREF)) {
        if (source->vt & VT_ARRAY) {
            copy.parray = nullptr;
            if (source->parray) {
                HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
                if (FAILED(hr)) return hr;
            }
        } else if (source->vt == VT_BSTR && source->bstrVal) {
            // Copies by byte length, so embedded nulls and odd byte counts survive.
            copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(source->bstrVal),
                                                 SysStringByteLen(source->bstrVal));
            if (!copy.bstrVal) return E_OUTOFMEMORY;
        } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) {
            source->punkVal->AddRef();
        }
    }
    // Cleared only after the copy is complete: a failed allocation leaves dest unchanged, and
    // releasing dest cannot take away an object the copy still needs.
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* source) {
    if (!dest || !source) return E_INVALIDARG;
    if (!(source->vt & VT_BYREF)) return VariantCopy(dest, source);
    if (!source->byref) return E_INVALIDARG;
    const VARTYPE base = source->vt & ~VT_BYREF;
    // A reference to a VARIANT is resolved recursively, since the inner one may be a reference
    // too. The local copy keeps dest intact until that has succeeded.
    if (base == VT_VARIANT) {
        VARIANT copy;
        VariantInit(&copy);
        HRESULT hr = VariantCopyInd(&copy, source->pvarVal);
        if (FAILED(hr)) return hr;
        VariantClear(dest);
        *dest = copy;
        return S_OK;
    }
    VARIANT value;
    VariantInit(&value);
    value.vt = base;
    if (base & VT_ARRAY)
        value.parray = *source->pparray;
    else if (base == VT_BSTR)
        value.bstrVal = *source->pbstrVal;
    else if (base == VT_DISPATCH || base == VT_UNKNOWN)
        value.punkVal = *source->ppunkVal;
    else if (value_size(base) != 0)
        std::memcpy(&value.llVal, source->byref, value_size(base));
    else
        return DISP_E_BADVARTYPE;
    VARIANT copy;
    VariantInit(&copy);
    HRESULT hr = VariantCopy(&copy, &value); // value only borrows the referenced data
    if (FAILED(hr)) return hr;
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

// The locale is ignored because conversions use the C locale throughout.
HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* source, LCID, USHORT flags, VARTYPE vt) {
    return VariantChangeType(dest, source, flags, vt);
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT, VARTYPE vt) {
    if (!dest || !source) return E_INVALIDARG;
    VARIANT value;
    VariantInit(&value);
    // Working on a separate copy makes dest == source possible and lets each branch below take
    // ownership from value.
    HRESULT hr = VariantCopyInd(&value, source);
    if (FAILED(hr)) return hr;
    VARIANT out;
    VariantInit(&out);
    // Comes before the array check, so an array can still be requested as its own type. Resetting
    // value after the move keeps the VariantClear below from freeing what out now holds.
    if (value.vt == vt) {
        out = value;
        VariantInit(&value);
    } else if (vt & (VT_BYREF | VT_ARRAY) || value.vt & VT_ARRAY) {
        hr = DISP_E_TYPEMISMATCH;
    } else if (vt == VT_EMPTY) {
        hr = S_OK;
    } else if (value.vt == VT_EMPTY) {
        if (vt == VT_BSTR) {
            out.vt = VT_BSTR;
            out.bstrVal = SysAllocString(u"");
            hr = out.bstrVal ? S_OK : E_OUTOFMEMORY;
        } else if (is_number(vt)) {
            hr = write_number(Number{}, vt, &out);
        } else {
            hr = DISP_E_TYPEMISMATCH;
        }
    } else if (is_number(value.vt) && is_number(vt)) {
        hr = write_number(read_number(value), vt, &out);
    } else if (value.vt == VT_BSTR && is_number(vt)) {
        hr = parse_number(value.bstrVal, vt, &out);
    } else if (is_number(value.vt) && vt == VT_BSTR) {
        hr = format_number(value, &out);
    } else if (value.vt == VT_DISPATCH && vt == VT_UNKNOWN) {
        out.vt = VT_UNKNOWN;
        out.punkVal = value.punkVal;
        VariantInit(&value); // the reference moves over
    } else if (value.vt == VT_CY || vt == VT_CY) {
        hr = DISP_E_BADVARTYPE;
    } else {
        hr = DISP_E_TYPEMISMATCH;
    }
    VariantClear(&value);
    if (FAILED(hr)) {
        VariantClear(&out);
        return hr;
    }
    // Reached only on success, so dest keeps its old value on every error path.
    VariantClear(dest);
    *dest = out;
    return S_OK;
}
