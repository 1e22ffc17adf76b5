// The test indicator plug-in. Calc writes, for each position of the result array, the inputs'
// values there read as the digits of one number (open 1, high 2, low 3, close 4 give 1234; one
// input gives the close itself), and 1e100 where an input has no value.
#include "test_indicator.h"

#include <platform/com/server.h>

#include <cstring>
#include <string>

namespace {

using platform::com::InterfaceDescription;
using platform::com::invoker;
using platform::com::MemberDescription;
using platform::com::ParamDescription;

constexpr CLSID CLSID_TestIndicator = platform::com::make_guid("3C8E1B40-5A27-4F6D-8E19-7B2C4D6A0F31");
constexpr GUID LIBID_TestIndicator = platform::com::make_guid("3C8E1B41-5A27-4F6D-8E19-7B2C4D6A0F31");

// Calc is not among these methods: its number of arguments varies, so it is reachable only through
// Invoke.
struct ITestIndicator : IDispatch {
    static constexpr IID iid = platform::com::make_guid("3C8E1B42-5A27-4F6D-8E19-7B2C4D6A0F31");
    virtual HRESULT get_Version(LONG* value) = 0;
    virtual HRESULT get_Description(BSTR* value) = 0;
    virtual HRESULT get_NumInSequences(LONG* value) = 0;
    virtual HRESULT get_NumParams(LONG* value) = 0;
    virtual HRESULT get_Param1(double* value) = 0;
    virtual HRESULT put_Param1(double value) = 0;
    virtual HRESULT get_Param2(double* value) = 0;
    virtual HRESULT put_Param2(double value) = 0;
    virtual HRESULT get_Param3(double* value) = 0;
    virtual HRESULT put_Param3(double value) = 0;
    virtual HRESULT get_ReqLength(LONG* value) = 0;
    virtual HRESULT put_BaseCode(BSTR code) = 0;
    virtual HRESULT put_BaseDelivery(DATE delivery) = 0;
    virtual HRESULT put_BaseStrike(double strike) = 0;
};

// Marks the pointer as the property's value, so a late-bound caller gets it as the result and does
// not pass it as an argument.
constexpr USHORT retval = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
constexpr ParamDescription long_get[] = {{"Value", VT_I4 | VT_BYREF, retval}};
constexpr ParamDescription text_get[] = {{"Value", VT_BSTR | VT_BYREF, retval}};
constexpr ParamDescription double_get[] = {{"Value", VT_R8 | VT_BYREF, retval}};
constexpr ParamDescription double_put[] = {{"Value", VT_R8}};
constexpr ParamDescription text_put[] = {{"Value", VT_BSTR}};
constexpr ParamDescription date_put[] = {{"Value", VT_DATE}};
// Describes the call with one input. With more inputs a caller passes further arrays that are not
// listed here, and calc checks the count itself.
constexpr ParamDescription calc_params[] = {{"Result", VT_ARRAY | VT_R8 | VT_BYREF, PARAMFLAG_FOUT},
                                            {"Close", VT_ARRAY | VT_R8 | VT_BYREF, PARAMFLAG_FIN}};

constexpr DISPID calc_id = 6;

// The get and the put of a property share one id and are told apart by the invoke kind: Param1 is
// 7 in both of its entries.
constexpr MemberDescription members[] = {
    {"Version", 1, INVOKE_PROPERTYGET, long_get, nullptr, 0, &invoker<&ITestIndicator::get_Version>},
    {"Description", 2, INVOKE_PROPERTYGET, text_get, nullptr, 0, &invoker<&ITestIndicator::get_Description>},
    {"NumInSequences", 3, INVOKE_PROPERTYGET, long_get, nullptr, 0, &invoker<&ITestIndicator::get_NumInSequences>},
    {"NumParams", 4, INVOKE_PROPERTYGET, long_get, nullptr, 0, &invoker<&ITestIndicator::get_NumParams>},
    {"Param1", 7, INVOKE_PROPERTYGET, double_get, nullptr, 0, &invoker<&ITestIndicator::get_Param1>},
    {"Param1", 7, INVOKE_PROPERTYPUT, double_put, nullptr, 0, &invoker<&ITestIndicator::put_Param1>},
    {"Param2", 8, INVOKE_PROPERTYGET, double_get, nullptr, 0, &invoker<&ITestIndicator::get_Param2>},
    {"Param2", 8, INVOKE_PROPERTYPUT, double_put, nullptr, 0, &invoker<&ITestIndicator::put_Param2>},
    {"Param3", 9, INVOKE_PROPERTYGET, double_get, nullptr, 0, &invoker<&ITestIndicator::get_Param3>},
    {"Param3", 9, INVOKE_PROPERTYPUT, double_put, nullptr, 0, &invoker<&ITestIndicator::put_Param3>},
    {"ReqLength", 10, INVOKE_PROPERTYGET, long_get, nullptr, 0, &invoker<&ITestIndicator::get_ReqLength>},
    {"BaseCode", 11, INVOKE_PROPERTYPUT, text_put, nullptr, 0, &invoker<&ITestIndicator::put_BaseCode>},
    {"BaseDelivery", 12, INVOKE_PROPERTYPUT, date_put, nullptr, 0, &invoker<&ITestIndicator::put_BaseDelivery>},
    {"BaseStrike", 13, INVOKE_PROPERTYPUT, double_put, nullptr, 0, &invoker<&ITestIndicator::put_BaseStrike>},
    // Its arguments depend on NumInSequences: the object's Invoke takes it.
    {"Calc", calc_id, INVOKE_FUNC, calc_params, nullptr, 0, nullptr},
};

constexpr InterfaceDescription indicator_interface{"ITestIndicator", ITestIndicator::iid, "Test indicator", 0, members};
constexpr const InterfaceDescription* class_interfaces[] = {&indicator_interface};
constexpr platform::com::CoclassDescription indicator_class{"Indicator",  CLSID_TestIndicator, "Test indicator", 0,
                                                            class_interfaces, "TestPlug.Indicator"};
constexpr platform::com::TypeEntry library_types[] = {{&indicator_class, nullptr}, {nullptr, &indicator_interface}};

constexpr double no_value = 1e100;

// The setup and the record belong to the module, not to an object: all indicators obey the same
// setup and write to the same record.
TestIndicatorSetup setup;
std::string calc_description;
TestIndicatorRecord record;

// Dispatch names are compared without regard to case, here for ASCII letters only: 'R' (82)
// becomes 'r' (114) on either side. Both strings have to end together, so "Base" does not match
// "BaseCode".
bool same_name(const OLECHAR* name, const char* ascii) {
    for (; *name && *ascii; ++name, ++ascii) {
        const char16_t a = *name >= u'A' && *name <= u'Z' ? static_cast<char16_t>(*name + 32) : *name;
        const char b = *ascii >= 'A' && *ascii <= 'Z' ? static_cast<char>(*ascii + 32) : *ascii;
        if (a != static_cast<char16_t>(b)) return false;
    }
    return !*name && !*ascii;
}

// Affects only the lookup of names; a hidden member still answers to a caller that uses its id.
bool hidden(const OLECHAR* name) {
    if (setup.req_length == 0 && same_name(name, "ReqLength")) return true;
    if (!setup.knows_base &&
        (same_name(name, "BaseCode") || same_name(name, "BaseDelivery") || same_name(name, "BaseStrike")))
        return true;
    return false;
}

// False both for an index outside the array, where SafeArrayGetElement fails, and for a stored
// 1e100, so calc treats the two alike.
bool element(SAFEARRAY* array, LONG index, double& value) {
    return SUCCEEDED(SafeArrayGetElement(array, &index, &value)) && value != no_value;
}

class CTestIndicator final : public platform::com::DispatchObject<CTestIndicator, ITestIndicator, indicator_interface> {
public:
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        // Only names[0] is a member's name; any further names are those of its parameters.
        if (count >= 1 && names && names[0] && hidden(names[0])) {
            for (UINT i = 0; i < count; ++i)
                ids[i] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        return DispatchObject::GetIDsOfNames(riid, names, count, lcid, ids);
    }
    HRESULT Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argument_error) override {
        // Everything but Calc goes through the members table, where Calc has no invoker. The flag
        // is tested as a bit because callers may combine DISPATCH_METHOD with
        // DISPATCH_PROPERTYGET.
        if (member != calc_id || !(flags & DISPATCH_METHOD))
            return DispatchObject::Invoke(member, riid, lcid, flags, params, result, exception, argument_error);
        return calc(params, exception);
    }

    HRESULT get_Version(LONG* value) override { return give(value, 1); }
    HRESULT get_Description(BSTR* value) override {
        // The name still resolves to its id; it is the read that fails.
        if (!setup.has_description) return DISP_E_MEMBERNOTFOUND;
        *value = platform::com::bstr_from_cp932("テスト指標");
        return S_OK;
    }
    HRESULT get_NumInSequences(LONG* value) override { return give(value, setup.num_in_sequences); }
    HRESULT get_NumParams(LONG* value) override { return give(value, setup.num_params); }
    HRESULT get_Param1(double* value) override { return give(value, params_[0]); }
    HRESULT put_Param1(double value) override { return take(0, value); }
    HRESULT get_Param2(double* value) override { return give(value, params_[1]); }
    HRESULT put_Param2(double value) override {
        // A refused put leaves the earlier value in place, and get_Param2 goes on returning it.
        if (FAILED(setup.param2_failure)) return setup.param2_failure;
        return take(1, value);
    }
    HRESULT get_Param3(double* value) override { return give(value, params_[2]); }
    HRESULT put_Param3(double value) override { return take(2, value); }
    HRESULT get_ReqLength(LONG* value) override { return give(value, setup.req_length); }
    HRESULT put_BaseCode(BSTR code) override {
        // A refused put is neither recorded nor counted in base_puts.
        if (FAILED(setup.base_failure)) return setup.base_failure;
        const std::string text = platform::com::cp932_from_bstr(code);
        // string::copy adds no terminator. Clearing all 16 bytes and copying at most 15 keeps the
        // text terminated and leaves nothing of a longer earlier code.
        std::memset(record.base_code, 0, sizeof record.base_code);
        text.copy(record.base_code, sizeof record.base_code - 1);
        ++record.base_puts;
        return S_OK;
    }
    HRESULT put_BaseDelivery(DATE delivery) override {
        record.base_delivery = delivery;
        ++record.base_puts;
        return S_OK;
    }
    HRESULT put_BaseStrike(double strike) override {
        record.base_strike = strike;
        ++record.base_puts;
        return S_OK;
    }

private:
    template <class T, class U> static HRESULT give(T* out, U value) {
        if (!out) return E_POINTER;
        *out = static_cast<T>(value);
        return S_OK;
    }
    HRESULT take(int i, double value) {
        params_[i] = value;
        return S_OK;
    }

    // Checks the arguments, records what came in, replaces the result array if asked, then either
    // fails or fills the result. Recording comes before the scripted failure, so a test can
    // inspect the arrays of a failed Calc too. Calls turned away for their arguments still count
    // in calc_calls.
    HRESULT calc(DISPPARAMS* params, EXCEPINFO* exception) {
        ++record.calc_calls;
        const UINT n = params ? params->cArgs : 0;
        // One result and the inputs: with four sequences exactly 5 arguments are accepted. Named
        // arguments are refused because the arrays are told apart by position alone.
        if (n != static_cast<UINT>(1 + setup.num_in_sequences) || params->cNamedArgs) return DISP_E_BADPARAMCOUNT;
        // Room for the result and six inputs, the same six that record.lower and record.count
        // hold, so num_in_sequences must not exceed 6.
        SAFEARRAY** arrays[7] = {};
        for (UINT k = 0; k < n; ++k) {
            // DISPPARAMS holds the arguments last to first. With n = 5, k = 0 reads rgvarg[4], the
            // result, and k = 4 reads rgvarg[0], the last input.
            VARIANT& arg = params->rgvarg[n - 1 - k];
            // The type has to match exactly: an array passed by value, or one of another element
            // type, is refused, as is a null array.
            if (arg.vt != (VT_BYREF | VT_ARRAY | VT_R8) || !arg.pparray || !*arg.pparray) return DISP_E_TYPEMISMATCH;
            arrays[k] = arg.pparray;
        }
        SAFEARRAY* received = *arrays[0];
        SafeArrayGetLBound(received, 1, &record.result_lower);
        record.result_count = received->rgsabound[0].cElements;
        // Assumed until an element differs, so an empty result array counts as prefilled.
        record.result_prefilled = true;
        for (ULONG i = 0; i < record.result_count; ++i) {
            double x = 0;
            LONG index = record.result_lower + static_cast<LONG>(i);
            SafeArrayGetElement(received, &index, &x);
            if (x != no_value) record.result_prefilled = false;
        }
        record.inputs = static_cast<int>(n - 1);
        for (UINT k = 1; k < n; ++k) {
            // Slot 0 of arrays is the result, so input k is recorded at k - 1. Each input has its
            // own bounds, which may differ from those of the result.
            SafeArrayGetLBound(*arrays[k], 1, &record.lower[k - 1]);
            record.count[k - 1] = (*arrays[k])->rgsabound[0].cElements;
        }

        // Later writes go to target. After a replacement received has been destroyed and must not
        // be used again.
        SAFEARRAY* target = received;
        if (setup.replace_result) {
            // An out array: the one received is ours to destroy before ours takes its place.
            target = SafeArrayCreateVector(VT_R8, record.result_lower, record.result_count);
            // The new array is made before the old one is destroyed, so when memory runs out the
            // caller still holds its own array.
            if (!target) return E_OUTOFMEMORY;
            SafeArrayDestroy(received);
            *arrays[0] = target;
        }
        if (FAILED(setup.calc_failure)) {
            // Without an EXCEPINFO there is nowhere to put the description, so the plain code is
            // returned. Otherwise DISP_E_EXCEPTION tells the caller to look in the structure,
            // where scode carries the code.
            if (!exception) return setup.calc_failure;
            // Leaves wCode at 0, as it must be when scode is used, and the deferred fill-in
            // pointer null, so the caller does not try to call it.
            std::memset(exception, 0, sizeof *exception);
            exception->scode = setup.calc_failure;
            // Both strings pass to the caller, which has to free them.
            exception->bstrSource = platform::com::bstr_from_cp932(test_indicator_prog_id);
            exception->bstrDescription = platform::com::bstr_from_cp932(calc_description);
            return DISP_E_EXCEPTION;
        }
        for (ULONG i = 0; i < record.result_count; ++i) {
            // The inputs are read at the same index, not the same offset: if the result starts at
            // 0 and an input at 2, positions 0 and 1 have no value and get 1e100.
            LONG index = record.result_lower + static_cast<LONG>(i);
            double value = 0;
            bool known = true;
            // Stops at the first input without a value. For 1, 2, 3 and 4 value goes 1, 12, 123,
            // 1234; with no inputs it stays 0.
            for (UINT k = 1; k < n && known; ++k) {
                double x = 0;
                known = element(*arrays[k], index, x);
                value = value * 10 + x;
            }
            // Discards the digits gathered before the gap, so a partial number is not stored.
            if (!known) value = no_value;
            SafeArrayPutElement(target, &index, &value);
        }
        return S_OK;
    }

    // Kept for each object, unlike the setup and the record, and 0 until put.
    double params_[3] = {};
};

constexpr platform::com::ClassEntry classes[] = {{CLSID_TestIndicator, &CTestIndicator::create}};

using platform::com::OnUnregister;
using platform::com::RegistryEntry;
constexpr RegistryEntry script[] = {
    {"TestPlug.Indicator", nullptr, "Test indicator", OnUnregister::RemoveTree},
    {"TestPlug.Indicator\\CLSID", nullptr, "{3C8E1B40-5A27-4F6D-8E19-7B2C4D6A0F31}"},
    {"CLSID", nullptr, nullptr},
    {"CLSID\\{3C8E1B40-5A27-4F6D-8E19-7B2C4D6A0F31}", nullptr, "Test indicator", OnUnregister::RemoveTree},
    {"CLSID\\{3C8E1B40-5A27-4F6D-8E19-7B2C4D6A0F31}\\ProgID", nullptr, "TestPlug.Indicator"},
    {"CLSID\\{3C8E1B40-5A27-4F6D-8E19-7B2C4D6A0F31}\\InprocServer32", nullptr, "%MODULE%"},
};
constexpr platform::com::RegistryScript scripts[] = {script};

} // namespace

COM_EXPORT const platform::com::TypeLibDescription ComTypeLibrary{
    "TestPlug", LIBID_TestIndicator, 1, 0, 0, "Test indicator plug-in", nullptr, 0, library_types};

namespace {
platform::com::ServerModule module_object(ComTypeLibrary, classes, {scripts});
}

platform::com::ServerModule& platform::com::server_module() {
    return module_object;
}

// Test hooks: the setup takes effect for every later call; the record is cleared with it.
COM_EXPORT void TestIndicatorSetUp(const TestIndicatorSetup* s) {
    setup = s ? *s : TestIndicatorSetup{};
    // The text is copied, so the test's own string need not outlive this call. The pointer in
    // setup is then cleared, and calc reads the copy.
    calc_description = setup.calc_description ? setup.calc_description : "";
    setup.calc_description = nullptr;
    record = TestIndicatorRecord{};
}

COM_EXPORT const TestIndicatorRecord* TestIndicatorRecorded() {
    // This is the live record, not a copy: later calls change what the pointer shows, and
    // TestIndicatorSetUp clears it.
    return &record;
}
