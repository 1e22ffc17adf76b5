#pragma once
// What the qterra tests share: the module registered in the test's own settings, objects
// created by class identifier, and the thread's error object read back.
#include "qterra.h"

#include <platform/com/server.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qterra_test {

inline std::string bin_dir() {
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    return bin ? bin : ".";
}

inline std::string module_path() {
    return bin_dir() + "/../lib/qterra.so";
}

inline void* load_qterra() {
    return platform::com::load_module(module_path());
}

template <class Entry> Entry entry_point(const char* name) {
    void* module = load_qterra();
    return module ? reinterpret_cast<Entry>(platform::com::module_symbol(module, name)) : nullptr;
}

inline HRESULT register_qterra() {
    auto entry = entry_point<DllRegisterServerFunction>("DllRegisterServer");
    return entry ? entry() : E_FAIL;
}

inline HRESULT unregister_qterra() {
    auto entry = entry_point<DllUnregisterServerFunction>("DllUnregisterServer");
    return entry ? entry() : E_FAIL;
}

struct ErrorSeen {
    bool present = false;
    std::u16string description;
    std::u16string source;
    std::u16string help_file;
    DWORD help_context = 0;
};

// Takes the thread's error object.
inline ErrorSeen take_error() {
    ErrorSeen seen;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info) return seen;
    seen.present = true;
    BSTR text = nullptr;
    info->GetDescription(&text);
    seen.description = platform::com::bstr_view(text);
    SysFreeString(text);
    text = nullptr;
    info->GetSource(&text);
    seen.source = platform::com::bstr_view(text);
    SysFreeString(text);
    text = nullptr;
    info->GetHelpFile(&text);
    seen.help_file = platform::com::bstr_view(text);
    SysFreeString(text);
    info->GetHelpContext(&seen.help_context);
    info->Release();
    return seen;
}

// A test with COM initialised, qterra registered and one object of interface I created.
template <class I> class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_EQ(register_qterra(), S_OK) << module_path();
        ASSERT_EQ(CoCreateInstance(clsid(), nullptr, CLSCTX_INPROC_SERVER, I::iid, reinterpret_cast<void**>(&object_)),
                  S_OK);
        take_error();
    }
    void TearDown() override {
        if (object_) object_->Release();
        CoUninitialize();
    }
    static CLSID clsid();

    I* object_ = nullptr;
};

template <> inline CLSID ObjectTest<IPrices>::clsid() {
    return CLSID_Prices;
}
template <> inline CLSID ObjectTest<ICalendar>::clsid() {
    return CLSID_Calendar;
}
template <> inline CLSID ObjectTest<INames>::clsid() {
    return CLSID_Names;
}

// A BSTR that frees itself.
class Text {
public:
    explicit Text(const char16_t* text) : bstr_(SysAllocString(text)) {}
    ~Text() { SysFreeString(bstr_); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    operator BSTR() const { return bstr_; }

private:
    BSTR bstr_;
};

} // namespace qterra_test
