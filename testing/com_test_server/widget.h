#pragma once
// The interfaces of the test server, shared with the clients that call it through vtables.
#include <platform/com/com.h>

inline constexpr CLSID CLSID_Widget = platform::com::make_guid("6A1F3C20-7D4B-4E59-9C31-2B8E5F0A9D17");
inline constexpr GUID LIBID_WidgetLib = platform::com::make_guid("6A1F3C21-7D4B-4E59-9C31-2B8E5F0A9D17");

struct IWidget : IDispatch {
    static constexpr IID iid = platform::com::make_guid("6A1F3C22-7D4B-4E59-9C31-2B8E5F0A9D17");
    virtual HRESULT Add(LONG a, LONG b, LONG* sum) = 0; // slot 7
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT put_Count(LONG count) = 0;
    virtual HRESULT Scale(SAFEARRAY** result, SAFEARRAY** input, double factor) = 0;
    virtual HRESULT Split(BSTR text, SAFEARRAY** words) = 0;
    virtual HRESULT Fail(LONG number) = 0;
    virtual HRESULT Echo(BSTR text, BSTR* result) = 0;
    virtual HRESULT Later(DATE day, int days, DATE* result) = 0;
    virtual HRESULT Swap(LONG* a, LONG* b) = 0;
    virtual HRESULT Reset() = 0;
};

// A plain interface (not dispatchable) that only its type information and QueryInterface
// show; it carries the member an indicator plug-in scan looks for.
struct IWidgetInfo : IUnknown {
    static constexpr IID iid = platform::com::make_guid("6A1F3C23-7D4B-4E59-9C31-2B8E5F0A9D17");
    virtual HRESULT get_NumInSequences(LONG* count) = 0; // slot 3
};

// The HRESULT Fail(n) returns: 0xC1010000 + n, a server-defined error.
constexpr HRESULT widget_error(LONG number) {
    return static_cast<HRESULT>(0xC1010000u + static_cast<unsigned>(number));
}
