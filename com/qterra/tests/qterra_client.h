#pragma once
// What the qterra tests share: the module registered in the test's own settings, objects
// created by class identifier, and the thread's error object read back.
#include "qterra.h"

#include <platform/com/bstr.h>
#include <platform/com/ref.h>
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
    platform::com::Ref<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK || !info) return seen;
    seen.present = true;
    platform::com::Bstr text;
    info->GetDescription(text.put());
    seen.description = text.view();
    info->GetSource(text.put());
    seen.source = text.view();
    info->GetHelpFile(text.put());
    seen.help_file = text.view();
    info->GetHelpContext(&seen.help_context);
    return seen;
}

// A test with COM initialised, qterra registered and one object of interface I created.
template <class I> class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_EQ(register_qterra(), S_OK) << module_path();
        ASSERT_EQ(CoCreateInstance(clsid(), nullptr, CLSCTX_INPROC_SERVER, I::iid, object_.put_void()), S_OK);
        take_error();
    }
    void TearDown() override {
        object_.reset();
        CoUninitialize();
    }
    static CLSID clsid();

    platform::com::Ref<I> object_;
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

// A BSTR argument written in place: object_->Read(Text(u"1301"), 0, 0).
class Text : public platform::com::Bstr {
public:
    explicit Text(const char16_t* text) : Bstr(adopt(SysAllocString(text))) {}
    operator BSTR() const { return get(); }
};

} // namespace qterra_test
