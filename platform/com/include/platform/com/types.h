/*
 * Supplies the fixed-width scalars, 32-bit result codes and 16-byte GUID that component interfaces
 * exchange. A result code is a signed integer whose top bit means failure, so the success tests
 * need only look at the sign. GUIDs are compared field by field, at run time or in constant
 * expressions, while make_guid turns literal text into one during compilation with the help of the
 * hex routines in detail. The functions are constexpr or consteval and the constants inline, so
 * the header needs no source file.
 */
#pragma once
// Scalar types, GUIDs and result codes of the component layer. The names are the familiar
// ones, in the global namespace, so servers and clients read as they always have; the
// values are those every COM client expects, so codes can be compared across modules.
#include <cstddef>
#include <cstdint>

using HRESULT = std::int32_t;
using SCODE = HRESULT;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using INT = int;
using UINT = unsigned int;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using FLOAT = float;
using DOUBLE = double;
// UTF-16 code units: char16_t here, never wchar_t (four bytes on this platform).
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using DATE = double;
using VARIANT_BOOL = std::int16_t;
using VARTYPE = std::uint16_t;
using DISPID = LONG;
using MEMBERID = DISPID;
using LCID = DWORD;
using HREFTYPE = DWORD;

// All sixteen bits are set, so bitwise NOT turns true into false and back. With 1 it would not: ~1
// is -2, which still counts as true.
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// S_FALSE is 1 and so passes as success; code that needs S_OK must compare for it. The cast lets
// an unsigned 0x80004005 test as negative.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// MAKE_HRESULT(1, 7, 5) gives 0x80000000 | 0x00070000 | 5 = 0x80070005, which is E_ACCESSDENIED.
// The parts are not masked, so code must fit in 16 bits and severity must be 0 or 1.
constexpr HRESULT MAKE_HRESULT(unsigned severity, unsigned facility, unsigned code) {
    return static_cast<HRESULT>((severity << 31) | (facility << 16) | code);
}
constexpr unsigned HRESULT_CODE(HRESULT hr) {
    return static_cast<unsigned>(hr) & 0xFFFFu;
}

namespace platform::com::detail {
// The failure literals exceed the largest HRESULT, so the cast keeps their bits and makes them
// negative: 0x80004005 becomes -2147467259.
constexpr HRESULT code(std::uint32_t value) {
    return static_cast<HRESULT>(value);
}
} // namespace platform::com::detail

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = platform::com::detail::code(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = platform::com::detail::code(0x80004002);
inline constexpr HRESULT E_POINTER = platform::com::detail::code(0x80004003);
inline constexpr HRESULT E_ABORT = platform::com::detail::code(0x80004004);
inline constexpr HRESULT E_FAIL = platform::com::detail::code(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = platform::com::detail::code(0x8000FFFF);
// Codes starting 0x8007 wrap a Win32 error number in the low word, so HRESULT_CODE(E_INVALIDARG)
// is 0x57, or 87.
inline constexpr HRESULT E_ACCESSDENIED = platform::com::detail::code(0x80070005);
inline constexpr HRESULT E_HANDLE = platform::com::detail::code(0x80070006);
inline constexpr HRESULT E_OUTOFMEMORY = platform::com::detail::code(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = platform::com::detail::code(0x80070057);

inline constexpr HRESULT CLASS_E_NOAGGREGATION = platform::com::detail::code(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = platform::com::detail::code(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = platform::com::detail::code(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = platform::com::detail::code(0x80040151);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = platform::com::detail::code(0x80040154);
inline constexpr HRESULT SELFREG_E_TYPELIB = platform::com::detail::code(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = platform::com::detail::code(0x80040201);
inline constexpr HRESULT CO_E_NOTINITIALIZED = platform::com::detail::code(0x800401F0);
inline constexpr HRESULT CO_E_CLASSSTRING = platform::com::detail::code(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = platform::com::detail::code(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = platform::com::detail::code(0x800401F9);

inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = platform::com::detail::code(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = platform::com::detail::code(0x80020003);
// Also serves as a marker: a VT_ERROR variant with this scode stands for an argument the caller
// left out, and dispatch then applies the parameter's default.
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = platform::com::detail::code(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = platform::com::detail::code(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = platform::com::detail::code(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = platform::com::detail::code(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = platform::com::detail::code(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = platform::com::detail::code(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = platform::com::detail::code(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = platform::com::detail::code(0x8002000B);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = platform::com::detail::code(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = platform::com::detail::code(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = platform::com::detail::code(0x8002000F);

inline constexpr HRESULT TYPE_E_REGISTRYACCESS = platform::com::detail::code(0x8002801C);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = platform::com::detail::code(0x8002801D);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = platform::com::detail::code(0x8002802B);
inline constexpr HRESULT TYPE_E_OUTOFBOUNDS = platform::com::detail::code(0x80028CA1);
inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = platform::com::detail::code(0x80029C4A);

// The fields add up to 16 bytes with no padding. The first three are native integers, but Data4
// holds bytes in text order, so on a little-endian machine the memory image differs from the
// printed digits.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

// Written as a loop because memcmp cannot be used in a constant expression. C++20 also derives a
// != b from it.
constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
constexpr bool IsEqualGUID(REFGUID a, REFGUID b) {
    return a == b;
}
constexpr bool IsEqualIID(REFIID a, REFIID b) {
    return a == b;
}
constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) {
    return a == b;
}

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};
inline constexpr CLSID CLSID_NULL{};

namespace platform::com {

namespace detail {
// A throw reached during constant evaluation is a compile error, so a bad character given to
// make_guid stops the build.
constexpr unsigned hex_digit(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    throw "not a hexadecimal digit"; // only ever evaluated at compile time
}
// Most significant digit first: "1F" goes 0, 1, then 1 * 16 + 15 = 31. Eight digits are the most
// that 32 bits can hold.
constexpr std::uint32_t hex_field(const char* text, int digits) {
    std::uint32_t value = 0;
    for (int i = 0; i < digits; ++i)
        value = value * 16 + hex_digit(text[i]);
    return value;
}
} // namespace detail

// A GUID from its text "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", braces optional, checked
// at compile time: make_guid("28CEBC03-E40D-11D1-A405-0080C88597E5").
template <std::size_t N> consteval GUID make_guid(const char (&text)[N]) {
    // N counts the literal's terminating null, hence 37 and 39.
    static_assert(N == 37 || N == 39, "a GUID is 36 characters, or 38 with braces");
    const char* t = N == 39 ? text + 1 : text;
    if (t[8] != '-' || t[13] != '-' || t[18] != '-' || t[23] != '-') throw "misplaced '-' in GUID";
    GUID g{};
    g.Data1 = detail::hex_field(t, 8);
    g.Data2 = static_cast<std::uint16_t>(detail::hex_field(t + 9, 4));
    g.Data3 = static_cast<std::uint16_t>(detail::hex_field(t + 14, 4));
    // The fourth group fills two bytes and the last group six: "A405" gives 0xA4, 0x05, then the
    // loop reads pairs at offsets 24 to 34.
    g.Data4[0] = static_cast<std::uint8_t>(detail::hex_field(t + 19, 2));
    g.Data4[1] = static_cast<std::uint8_t>(detail::hex_field(t + 21, 2));
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = static_cast<std::uint8_t>(detail::hex_field(t + 24 + 2 * i, 2));
    return g;
}

} // namespace platform::com
