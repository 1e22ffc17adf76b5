/*
 * Fixes the binary contract between the server and its clients: identifiers, vtable layouts, flag
 * values and error codes. CPrices, CCalendar and CNames implement the three interfaces, and their
 * error numbers pass through quoterra_error to become the HRESULT a client sees. Reordering
 * members or changing a value breaks clients already built against them. For prices a client calls
 * Read first; until one succeeds, Begin, End and the day queries answer with error 8.
 */
#pragma once
// The interfaces of the market-data server qterra as its clients see them: class and
// interface identifiers, members in vtable order (the first in slot 7), the kind flags of
// Names and the error codes every member reports.
#include <platform/com/com.h>

inline constexpr GUID LIBID_Quoterra = platform::com::make_guid("02EC46E1-E40A-11D1-A405-0080C88597E5");
inline constexpr CLSID CLSID_Prices = platform::com::make_guid("28CEBC03-E40D-11D1-A405-0080C88597E5");
inline constexpr CLSID CLSID_Calendar = platform::com::make_guid("4F5D7083-E69E-11D1-A405-0080C88597E5");
inline constexpr CLSID CLSID_Names = platform::com::make_guid("A5F07562-EB52-11D1-A405-0080C88597E5");

// Bits to combine: ALL is 1 + 2, and ONLY_JAPAN narrows a selection but selects nothing by itself.
enum _KindFlag : LONG {
    QT_KINDFLAG_SPOTS = 1,
    QT_KINDFLAG_FUTURES = 2,
    QT_KINDFLAG_ALL = 3,
    QT_KINDFLAG_ONLY_JAPAN = 256,
};

struct IPrices : IDispatch {
    static constexpr IID iid = platform::com::make_guid("28CEBC02-E40D-11D1-A405-0080C88597E5");
    virtual HRESULT Read(BSTR Code, DATE Delivery, double Strike) = 0; // slot 7
    virtual HRESULT Begin(LONG* DatePos) = 0;
    virtual HRESULT End(LONG* DatePos) = 0;
    virtual HRESULT IsClosed(LONG DatePosition, LONG* Status) = 0;
    virtual HRESULT Open(LONG DatePosition, double* Price) = 0;
    virtual HRESULT High(LONG DatePosition, double* Price) = 0;
    virtual HRESULT Low(LONG DatePosition, double* Price) = 0;
    virtual HRESULT Close(LONG DatePosition, double* Price) = 0;
    virtual HRESULT Volume(LONG DatePosition, double* Vol) = 0;
    virtual HRESULT OpenInterest(LONG DatePosition, double* Vol) = 0;
    virtual HRESULT Name(BSTR* Name) = 0; // slot 17: before ExRights although its dispid is higher
    virtual HRESULT ExRights(LONG DatePosition, double* Rate) = 0;
    virtual HRESULT get_ReadBegin(LONG* DatePos) = 0;
    virtual HRESULT put_ReadBegin(LONG DatePos) = 0;
    virtual HRESULT get_ReadEnd(LONG* DatePos) = 0;
    // The end is inclusive: putting 99 gives the cursor the exclusive end 100. A value past the
    // last day is clamped for the cursor, yet get_ReadEnd returns it as put.
    virtual HRESULT put_ReadEnd(LONG DatePos) = 0;
    virtual HRESULT get_AdjustExRights(LONG* Exr) = 0;
    // Any nonzero value switches adjustment on and reads back as 1. Switched on after an
    // unadjusted Read, it makes the price calls answer error 8 until the next successful Read.
    virtual HRESULT put_AdjustExRights(LONG Exr) = 0;
};

struct ICalendar : IDispatch {
    static constexpr IID iid = platform::com::make_guid("4F5D7082-E69E-11D1-A405-0080C88597E5");
    virtual HRESULT Date(LONG DatePosition, DATE* Date) = 0; // slot 7
    // Direction 0 wants the exact day, a positive value that day or the next, a negative one that
    // day or the previous.
    virtual HRESULT DatePosition(DATE Date, int Direction, LONG* DatePosition) = 0;
};

struct INames : IDispatch {
    static constexpr IID iid = platform::com::make_guid("A5F07561-EB52-11D1-A405-0080C88597E5");
    virtual HRESULT AllNames(_KindFlag Kind, SAFEARRAY** Codes, SAFEARRAY** Names) = 0; // slot 7
    virtual HRESULT AllDeliveries(BSTR Code, double Strike, SAFEARRAY** Deliveries) = 0;
    virtual HRESULT AllStrikes(BSTR Code, DATE Delivery, SAFEARRAY** Strikes) = 0;
};

// Every failure is 0xC1010000 + n with an error object (source "Quoterra.Prices.1").
constexpr HRESULT quoterra_error(unsigned n) {
    // The sum is made unsigned and then cast; its top bit marks failure, so 11 gives 0xC101000B
    // and FAILED holds.
    return static_cast<HRESULT>(0xC1010000u + n);
}
inline constexpr HRESULT QT_E_OUTOFMEMORY = quoterra_error(1);
inline constexpr HRESULT QT_E_INVALIDARG = quoterra_error(3);
inline constexpr HRESULT QT_E_NOTINITIALIZED = quoterra_error(5);
// A day query checks in this order: nothing read (8), position outside the read (11), no record
// for that day (24).
inline constexpr HRESULT QT_E_NOTREAD = quoterra_error(8);
inline constexpr HRESULT QT_E_POSITION = quoterra_error(11);
inline constexpr HRESULT QT_E_NODATE = quoterra_error(12);
inline constexpr HRESULT QT_E_READFAILED = quoterra_error(16);
inline constexpr HRESULT QT_E_CLOSED = quoterra_error(24);
