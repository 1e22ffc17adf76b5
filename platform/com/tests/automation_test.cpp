// BSTR, SAFEARRAY and VARIANT conversions.
#include <platform/com/com.h>
#include <platform/text_encoding.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Checks the ownership, length and conversion rules of the automation types. The string tests
// cover counted lengths and CP932 conversion, the array tests cover bounds, locking and deep
// copies, and the VARIANT tests run a table of conversions through VariantChangeType. Small
// builders create source values, and numeric reads any supported result back as a double so that
// one table can hold every numeric expectation. Strings, arrays and VARIANTs that own memory are
// released by the test that made them.
TEST(Bstr, LengthsCountUnitsAndBytes) {
    BSTR text = SysAllocString(u"1301");
    EXPECT_EQ(SysStringLen(text), 4u);
    EXPECT_EQ(SysStringByteLen(text), 8u);
    EXPECT_EQ(text[4], u'\0');
    SysFreeString(text);

    // A null BSTR is the empty string.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);

    // Embedded nulls and odd byte counts keep their length.
    BSTR bytes = SysAllocStringByteLen("abc", 3);
    // Three bytes are one and a half UTF-16 units, so only the byte length can describe this
    // string exactly.
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    SysFreeString(bytes);
    const OLECHAR embedded[] = {u'a', 0, u'b'};
    // The explicit count is needed because SysAllocString would stop at the embedded null and keep
    // one unit.
    BSTR with_null = SysAllocStringLen(embedded, 3);
    EXPECT_EQ(SysStringLen(with_null), 3u);
    SysFreeString(with_null);
}

// The ten characters each take one UTF-16 unit, so a length of 10 shows that double-byte
// characters were decoded and not widened byte by byte.
TEST(Bstr, Cp932TextSurvivesTheRoundTrip) {
    const std::string cp932 = "メモリが足りません。"; // CP932 bytes in the program
    BSTR wide = platform::com::bstr_from_cp932(cp932);
    EXPECT_EQ(SysStringLen(wide), 10u);
    EXPECT_EQ(platform::com::bstr_view(wide), u"メモリが足りません。");
    EXPECT_EQ(platform::com::cp932_from_bstr(wide), cp932);
    SysFreeString(wide);
}

// One row for the bounds test: the lower bound and element count go in, and upper is the expected
// result.
struct BoundsCase {
    LONG lower;
    ULONG elements;
    LONG upper;
};

class ArrayBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ArrayBounds, UpperBoundIsLowerPlusCountMinusOne) {
    const BoundsCase c = GetParam();
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, c.lower, c.elements);
    ASSERT_NE(array, nullptr);
    LONG lower = 0, upper = 0;
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(upper, c.upper);
    EXPECT_EQ(SafeArrayGetDim(array), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(array), sizeof(double));
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

// Upper bounds follow from lower + elements - 1: 5330 + 2862 - 1 = 8191 and -3 + 2 - 1 = -2. The
// row with no elements gives 1 + 0 - 1 = 0, an upper bound below the lower one, which is how an
// empty array appears.
INSTANTIATE_TEST_SUITE_P(Cases, ArrayBounds,
                         ::testing::Values(BoundsCase{5330, 2862, 8191}, BoundsCase{1, 0, 0}, BoundsCase{0, 8192, 8191},
                                           BoundsCase{-3, 2, -2}));

TEST(SafeArray, ElementsAreCheckedAgainstTheBounds) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 5, 3);
    // Three elements from lower bound 5 make 5, 6 and 7 the valid indexes; each stores ten times
    // its index so its position can be recognised later.
    for (LONG i = 5; i <= 7; ++i) {
        LONG value = i * 10;
        EXPECT_EQ(SafeArrayPutElement(array, &i, &value), S_OK);
    }
    // The indexes just outside either end, where an off-by-one in the check would show. Reads and
    // writes must both refuse them.
    for (LONG outside : {4, 8}) {
        LONG value = 1;
        EXPECT_EQ(SafeArrayPutElement(array, &outside, &value), DISP_E_BADINDEX);
        EXPECT_EQ(SafeArrayGetElement(array, &outside, &value), DISP_E_BADINDEX);
    }
    LONG* data = nullptr;
    // Gives direct access and locks the array until SafeArrayUnaccessData. The pointer counts from
    // 0 whatever the lower bound, so data[0] is the element with index 5 and data[2] the one with
    // index 7.
    ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
    EXPECT_EQ(data[0], 50);
    EXPECT_EQ(data[2], 70);
    // A locked array is not destroyed under its user.
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
    // Two dimensions without a bounds array cannot be created, and the failure is reported as a
    // null pointer.
    EXPECT_EQ(SafeArrayCreate(VT_R8, 2, nullptr), nullptr);
}

TEST(SafeArray, OwnsItsStringsAndVariants) {
    // Leaks would show under the sanitizer build: destroying frees every element, and a
    // put replaces (frees) the element it overwrites.
    SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 1, 3);
    for (LONG i = 1; i <= 3; ++i) {
        BSTR text = SysAllocString(u"first");
        // Putting a string stores a copy, so the local one must still be freed here.
        SafeArrayPutElement(strings, &i, text);
        SysFreeString(text);
    }
    LONG second = 2;
    BSTR replacement = SysAllocString(u"second");
    EXPECT_EQ(SafeArrayPutElement(strings, &second, replacement), S_OK);
    SysFreeString(replacement);
    BSTR got = nullptr;
    // The element comes back as a copy owned by the caller, hence the SysFreeString after each
    // read.
    EXPECT_EQ(SafeArrayGetElement(strings, &second, &got), S_OK);
    EXPECT_EQ(platform::com::bstr_view(got), u"second");
    SysFreeString(got);

    SAFEARRAY* copy = nullptr;
    EXPECT_EQ(SafeArrayCopy(strings, &copy), S_OK);
    // The original goes first, so the read that follows succeeds only if the copy has its own
    // strings.
    EXPECT_EQ(SafeArrayDestroy(strings), S_OK);
    EXPECT_EQ(SafeArrayGetElement(copy, &second, &got), S_OK);
    EXPECT_EQ(platform::com::bstr_view(got), u"second");
    SysFreeString(got);

    VARIANT holder;
    VariantInit(&holder);
    holder.vt = VT_ARRAY | VT_BSTR;
    // The VARIANT takes over the array: VariantClear(&holder) destroys it, so copy must not be
    // destroyed separately.
    holder.parray = copy;
    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    LONG zero = 0;
    EXPECT_EQ(SafeArrayPutElement(variants, &zero, &holder), S_OK); // a deep copy
    EXPECT_EQ(VariantClear(&holder), S_OK);
    EXPECT_EQ(SafeArrayDestroy(variants), S_OK);
}

struct ChangeCase {
    const char* name;
    // A function rather than a value, so each run builds a fresh VARIANT and the static table owns
    // no strings. Lambdas without captures convert to this pointer type.
    VARIANT (*source)();
    VARTYPE to;
    HRESULT hr;
    double expected;      // numeric targets
    const char16_t* text; // BSTR targets
};

VARIANT r8(double d) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}
VARIANT i4(LONG l) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = l;
    return v;
}
// Returns a VARIANT that owns its string; the caller must clear it.
VARIANT str(const char16_t* s) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(s);
    return v;
}
VARIANT boolean(bool b) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// Returns NAN for a type it does not know. NaN compares unequal to everything, so an unexpected
// result type fails the comparison.
double numeric(const VARIANT& v) {
    switch (v.vt) {
    case VT_I2:
        return v.iVal;
    case VT_I4:
        return v.lVal;
    case VT_UI1:
        return v.bVal;
    case VT_R4:
        return v.fltVal;
    case VT_R8:
        return v.dblVal;
    case VT_DATE:
        return v.date;
    // Returns the stored value, so true reads as -1 and matches VARIANT_TRUE in the table.
    case VT_BOOL:
        return v.boolVal;
    case VT_I8:
        return static_cast<double>(v.llVal);
    default:
        return NAN;
    }
}

class ChangeType : public ::testing::TestWithParam<ChangeCase> {};

// Runs one table row. Exact comparison of doubles is sound here because the expected values are
// built or rounded the same way as the results.
TEST_P(ChangeType, ConvertsAsAutomationDoes) {
    const ChangeCase c = GetParam();
    VARIANT source = c.source();
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(VariantChangeType(&result, &source, 0, c.to), c.hr) << c.name;
    if (c.hr == S_OK) {
        EXPECT_EQ(result.vt, c.to) << c.name;
        if (c.to == VT_BSTR) {
            EXPECT_EQ(platform::com::bstr_view(result.bstrVal), c.text) << c.name;
        } else {
            EXPECT_EQ(numeric(result), c.expected) << c.name;
        }
    } else {
        // result started as VT_EMPTY, so this tag shows that a failed conversion did not write to
        // the destination.
        EXPECT_EQ(result.vt, VT_EMPTY) << c.name; // untouched on failure
    }
    VariantClear(&result);
    VariantClear(&source);
}

// The .5 rows tell halves-to-even from rounding away from zero: 2.5 gives 2 while 3.5 gives 4. The
// overflow rows lie beyond their targets, such as 40000 against 32767 for VT_I2 and 3e9 against
// 2147483647 for VT_I4. The last two separate VT_EMPTY, which converts to 0, from VT_NULL, which
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeType,
    ::testing::Values(
        ChangeCase{"half down to even", [] { return r8(2.5); }, VT_I4, S_OK, 2, nullptr},
        ChangeCase{"half up to even", [] { return r8(3.5); }, VT_I4, S_OK, 4, nullptr},
        ChangeCase{"negative half", [] { return r8(-2.5); }, VT_I2, S_OK, -2, nullptr},
        ChangeCase{"12.5 to 12", [] { return r8(12.5); }, VT_I2, S_OK, 12, nullptr},
        ChangeCase{"too big for I2", [] { return i4(40000); }, VT_I2, DISP_E_OVERFLOW, 0, nullptr},
        ChangeCase{"too big for I4", [] { return r8(3e9); }, VT_I4, DISP_E_OVERFLOW, 0, nullptr},
        ChangeCase{"negative to UI1", [] { return i4(-1); }, VT_UI1, DISP_E_OVERFLOW, 0, nullptr},
        ChangeCase{"beyond float", [] { return r8(1e300); }, VT_R4, DISP_E_OVERFLOW, 0, nullptr},
        ChangeCase{"long to date", [] { return i4(25569); }, VT_DATE, S_OK, 25569, nullptr},
        ChangeCase{"nonzero to bool", [] { return i4(7); }, VT_BOOL, S_OK, VARIANT_TRUE, nullptr},
        ChangeCase{"true to long", [] { return boolean(true); }, VT_I4, S_OK, -1, nullptr},
        ChangeCase{"text to double", [] { return str(u" 1.25 "); }, VT_R8, S_OK, 1.25, nullptr},
        ChangeCase{"text half to even", [] { return str(u"2.5"); }, VT_I4, S_OK, 2, nullptr},
        ChangeCase{"text exponent", [] { return str(u"1e3"); }, VT_I4, S_OK, 1000, nullptr},
        ChangeCase{"text plus sign", [] { return str(u"+42"); }, VT_I4, S_OK, 42, nullptr},
        ChangeCase{"text big integer", [] { return str(u"9007199254740993"); }, VT_I8, S_OK, 9007199254740993.0,
                   nullptr},
        ChangeCase{"comma is no decimal point", [] { return str(u"1,5"); }, VT_R8, DISP_E_TYPEMISMATCH, 0, nullptr},
        ChangeCase{"letters", [] { return str(u"abc"); }, VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
        ChangeCase{"empty text", [] { return str(u""); }, VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
        ChangeCase{"no infinity", [] { return str(u"inf"); }, VT_R8, DISP_E_TYPEMISMATCH, 0, nullptr},
        ChangeCase{"text to bool", [] { return str(u"True"); }, VT_BOOL, S_OK, VARIANT_TRUE, nullptr},
        ChangeCase{"double to text", [] { return r8(0.1); }, VT_BSTR, S_OK, 0, u"0.1"},
        ChangeCase{"third to text", [] { return r8(1.0 / 3); }, VT_BSTR, S_OK, 0, u"0.333333333333333"},
        ChangeCase{"long to text", [] { return i4(-1301); }, VT_BSTR, S_OK, 0, u"-1301"},
        ChangeCase{"bool to text", [] { return boolean(false); }, VT_BSTR, S_OK, 0, u"False"},
        ChangeCase{"empty to long", [] { VARIANT v; VariantInit(&v); return v; }, VT_I4, S_OK, 0, nullptr},
        ChangeCase{"null to long", [] { VARIANT v; VariantInit(&v); v.vt = VT_NULL; return v; }, VT_I4,
                   DISP_E_TYPEMISMATCH, 0, nullptr}));

TEST(ChangeType, FollowsReferencesAndConvertsInPlace) {
    double value = 7.5;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_R8;
    // ref only points at the local variable and owns nothing, so it needs no clearing. 7.5 becomes
    // 8, the even neighbour, while the variable itself must keep 7.5.
    ref.pdblVal = &value;
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(VariantChangeType(&result, &ref, 0, VT_I4), S_OK);
    EXPECT_EQ(result.lVal, 8);
    EXPECT_EQ(value, 7.5);

    VARIANT text = str(u"12");
    // Source and destination are the same VARIANT, so the text has to be read before the
    // destination is cleared.
    EXPECT_EQ(VariantChangeType(&text, &text, 0, VT_I2), S_OK); // the old BSTR is freed
    EXPECT_EQ(text.vt, VT_I2);
    EXPECT_EQ(text.iVal, 12);
}

TEST(Variant, CopyIsDeep) {
    VARIANT a = str(u"copy me");
    VARIANT b;
    VariantInit(&b);
    EXPECT_EQ(VariantCopy(&b, &a), S_OK);
    // Different pointers alone do not prove independence, so a is cleared before the text of b is
    // read.
    EXPECT_NE(a.bstrVal, b.bstrVal);
    VariantClear(&a);
    EXPECT_EQ(platform::com::bstr_view(b.bstrVal), u"copy me");
    VariantClear(&b);
}

} // namespace
