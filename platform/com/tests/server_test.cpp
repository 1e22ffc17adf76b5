// The server kit seen from a client in the same process: the test server module is
// registered, created by ProgID and called through its vtable and by name.
#include "module_exports.h"
#include "widget.h"

#include <platform/com/bstr.h>
#include <platform/com/ref.h>
#include <platform/com/server.h>
#include <platform/settings_store.h>
#include <platform/text_encoding.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives a test server module the way a client would. The fixture initialises COM, loads and
// registers the module, turns the ProgID into a class id and creates the object, in that order
// because each step needs the one before. Its tests then call the object directly through IWidget,
// or by name through a helper that builds the Invoke parameters, and also check aggregation,
// unloading and the type library. The tests without the fixture check the module's exports, or run
// a dispatch object and the registration helpers inside the test program. The module is looked for
// relative to CORVANE_BIN_DIR, or to the working directory when that is unset.
std::string module_path() {
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    return std::string(bin ? bin : ".") + "/../lib/com_test_server.so";
}

// Each test gets a fresh fixture and so its own object. A failed assertion in SetUp skips the test
// body, but TearDown still runs, so it must cope with an empty widget_.
class Widget : public ::testing::Test {
protected:
    void SetUp() override {
        // SUCCEEDED also accepts S_FALSE, which CoInitialize returns when the thread is already
        // initialised.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        module_ = platform::com::load_module(module_path());
        ASSERT_NE(module_, nullptr) << module_path();
        auto reg =
            reinterpret_cast<DllRegisterServerFunction>(platform::com::module_symbol(module_, "DllRegisterServer"));
        ASSERT_NE(reg, nullptr);
        // Registration has to come before the ProgID lookup below, which finds the class through
        // what was registered.
        ASSERT_EQ(reg(), S_OK);
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(u"CorvaneTest.Widget", &clsid), S_OK);
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IWidget::iid, widget_.put_void()), S_OK);
    }
    void TearDown() override {
        strings_.clear();
        // Released by hand because the members' own destructors run only after TearDown, when
        // CoUninitialize has already been called.
        widget_.reset();
        CoUninitialize();
    }

    DISPID id_of(const char16_t* name) {
        // GetIDsOfNames takes pointers to writable text, so the literal is copied into a string
        // first.
        std::u16string text(name);
        LPOLESTR names[] = {text.data()};
        // The call's HRESULT is dropped. A name that is not found shows as DISPID_UNKNOWN, which
        // is also the starting value.
        DISPID id = DISPID_UNKNOWN;
        widget_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        return id;
    }

    // Arguments in declaration order; they are reversed here as automation wants.
    HRESULT call(const char16_t* name, std::vector<VARIANT> args, VARIANT* result = nullptr,
                 WORD flags = DISPATCH_METHOD, EXCEPINFO* exception = nullptr, UINT* argument_error = nullptr) {
        // Invoke expects the last argument at index 0, so Add(20, 3) is sent as {3, 20}. Only the
        // VARIANT structs are copied; strings and arrays they point to still belong to the caller.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPID put = DISPID_PROPERTYPUT;
        // A property put must pass its new value as an argument named DISPID_PROPERTYPUT. Named
        // arguments come first in rgvarg, and after the reversal the value, declared last, is at
        // index 0. The comparison is for equality, so combined flags are sent without a named
        // argument.
        const bool named = flags == DISPATCH_PROPERTYPUT;
        DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), named ? &put : nullptr,
                          static_cast<UINT>(reversed.size()), named ? 1u : 0u};
        return widget_->Invoke(id_of(name), IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, exception,
                               argument_error);
    }

    // A BSTR argument, freed with the fixture.
    VARIANT text_value(const char16_t* s) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        strings_.push_back(platform::com::Bstr::from_utf16(s));
        // The VARIANT only borrows the string, which strings_ owns. Calling VariantClear on it
        // would free the string a second time when the fixture is torn down.
        v.bstrVal = strings_.back().get();
        return v;
    }

    void* module_ = nullptr;
    platform::com::Ref<IWidget> widget_;
    // Owns the strings behind text_value, so that they outlive every call made in the test body.
    std::vector<platform::com::Bstr> strings_;
};

VARIANT long_value(LONG l) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = l;
    return v;
}

// Slots 0 to 2 belong to IUnknown and 3 to 6 to IDispatch, which makes 7 the first slot for a
// member of IWidget itself. Adding a virtual function ahead of Add, or reordering the members,
// would break this.
TEST_F(Widget, VtableSlotSevenIsTheFirstDeclaredMember) {
    LONG sum = 0;
    EXPECT_EQ(widget_->Add(2, 3, &sum), S_OK);
    EXPECT_EQ(sum, 5);
    // The same call through the raw table: the layout clients built elsewhere rely on.
    using AddSlot = HRESULT (*)(IWidget*, LONG, LONG, LONG*);
    // The object begins with a pointer to its function table. The slot is called as a plain
    // function with the object as explicit first argument, which is how this platform's ABI passes
    // it.
    void** table = *reinterpret_cast<void***>(widget_.get());
    sum = 0;
    EXPECT_EQ(reinterpret_cast<AddSlot>(table[7])(widget_.get(), 40, 2, &sum), S_OK);
    EXPECT_EQ(sum, 42);
}

TEST_F(Widget, FailureThroughTheVtableLeavesTheErrorObjectOnce) {
    // The returned code carries the argument in its low bits: 1 gives 0xC1010001 here, and 24,
    // which is 0x18, gives 0xC1010018 in the test by name.
    EXPECT_EQ(widget_->Fail(1), static_cast<HRESULT>(0xC1010001u));
    platform::com::Ref<IErrorInfo> info;
    // GetErrorInfo hands over the thread's error object and clears it, so the second call below
    // finds nothing and returns S_FALSE.
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    platform::com::Bstr text;
    info->GetDescription(text.put());
    EXPECT_EQ(text.view(), u"メモリが足りません。");
    // put() frees the description before the call stores the source, so one holder can serve both.
    info->GetSource(text.put());
    EXPECT_EQ(text.view(), u"CorvaneTest.Widget.1");
    EXPECT_EQ(GetErrorInfo(0, info.put()), S_FALSE);

    HRESULT hr = E_FAIL;
    auto support = widget_.query<ISupportErrorInfo>(&hr);
    ASSERT_EQ(hr, S_OK);
    // A client asks this before it relies on the error object. Only the interface whose members
    // set one may answer S_OK.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IWidget::iid), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST_F(Widget, NamesAreFoundWithoutCase) {
    EXPECT_EQ(id_of(u"Add"), 1);
    EXPECT_EQ(id_of(u"aDD"), 1);
    EXPECT_EQ(id_of(u"COUNT"), 2);
    // A mere prefix of a member name must not match.
    EXPECT_EQ(id_of(u"Ad"), DISPID_UNKNOWN);
    std::u16string unknown = u"NoSuchMember";
    LPOLESTR names[] = {unknown.data()};
    // Starts at 0 so that the check for DISPID_UNKNOWN proves the failing call wrote the id.
    DISPID id = 0;
    EXPECT_EQ(widget_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    // The first name is the member and the names after it are its parameters. A parameter's id is
    // its position counted from zero, so b, the second parameter of Add, gets 1.
    std::u16string member = u"add", param = u"b";
    LPOLESTR with_param[] = {member.data(), param.data()};
    DISPID ids[2] = {};
    EXPECT_EQ(widget_->GetIDsOfNames(IID_NULL, with_param, 2, LOCALE_USER_DEFAULT, ids), S_OK);
    EXPECT_EQ(ids[1], 1);
}

TEST_F(Widget, InvokeConvertsArgumentsInDeclarationOrder) {
    struct Case {
        const char* name;
        std::vector<VARIANT> args;
        HRESULT hr;
        LONG sum;
    };
    // With one argument the optional second takes its default of 10, so 2 gives 12. The text 2.5
    // becomes 2, as automation rounds halves to the even number, and 7 + 2 gives 9. The sum of a
    // failing case is not looked at.
    const Case cases[] = {
        {"two longs", {long_value(20), long_value(3)}, S_OK, 23},
        {"default of the optional", {long_value(2)}, S_OK, 12},
        {"text converted", {text_value(u"7"), text_value(u"2.5")}, S_OK, 9},
        {"not a number", {text_value(u"x"), long_value(1)}, DISP_E_TYPEMISMATCH, 0},
        {"missing required", {}, DISP_E_PARAMNOTOPTIONAL, 0},
        {"too many", {long_value(1), long_value(2), long_value(3)}, DISP_E_BADPARAMCOUNT, 0},
    };
    for (const Case& c : cases) {
        VARIANT result;
        VariantInit(&result);
        // A value no argument index here can have, so a call that leaves it unwritten does not
        // pass for one that reported an index.
        UINT bad = 99;
        EXPECT_EQ(call(u"Add", c.args, &result, DISPATCH_METHOD, nullptr, &bad), c.hr) << c.name;
        if (c.hr == S_OK) {
            EXPECT_EQ(result.vt, VT_I4) << c.name;
            EXPECT_EQ(result.lVal, c.sum) << c.name;
        }
        if (c.hr == DISP_E_TYPEMISMATCH) {
            // The bad text is declared first of two arguments, so after the reversal in call() it
            // sits at index 1.
            EXPECT_EQ(bad, 1u) << c.name; // rgvarg index of the first argument
        }
        VariantClear(&result);
    }

    // A named argument by its parameter's dispid.
    VARIANT args[2] = {long_value(5), long_value(100)}; // named first, then positional
    // Id 1 is the second parameter, so the 5 goes to b and the remaining positional 100 goes to
    // the first parameter.
    DISPID named = 1;
    DISPPARAMS params{args, &named, 2, 1};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(widget_->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.lVal, 105);
}

TEST_F(Widget, PropertiesTakeTheirValueAsTheNamedPutArgument) {
    EXPECT_EQ(call(u"Count", {long_value(7)}, nullptr, DISPATCH_PROPERTYPUT), S_OK);
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(call(u"Count", {}, &result, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(result.lVal, 7);
    // A put without the named argument is refused, the value stays.
    VARIANT value = long_value(9);
    // The last two numbers are the argument count and the named count. Zero named arguments is
    // what makes this put invalid.
    DISPPARAMS unnamed{&value, nullptr, 1, 0};
    EXPECT_EQ(widget_->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, nullptr),
              DISP_E_PARAMNOTOPTIONAL);
    // Script clients that cannot tell a method call from a property read send both flags, so the
    // pair has to reach the getter. The 7 also shows that the refused put changed nothing.
    EXPECT_EQ(call(u"Count", {}, &result, DISPATCH_METHOD | DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(result.lVal, 7);
    // Add exists only as a method, so a put on its id finds no matching member.
    EXPECT_EQ(call(u"Add", {long_value(1)}, nullptr, DISPATCH_PROPERTYPUT), DISP_E_MEMBERNOTFOUND);
}

TEST_F(Widget, FailureByNameIsAnExceptionThatConsumesTheErrorObject) {
    // The holder frees the strings Invoke stores in it when the test ends.
    platform::com::ExceptionInfo exception;
    EXPECT_EQ(call(u"Fail", {long_value(24)}, nullptr, DISPATCH_METHOD, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, static_cast<HRESULT>(0xC1010018u));
    EXPECT_EQ(platform::com::bstr_view(exception.bstrDescription), u"失敗しました。");
    EXPECT_EQ(platform::com::bstr_view(exception.bstrSource), u"CorvaneTest.Widget.1");
    EXPECT_EQ(platform::com::bstr_view(exception.bstrHelpFile), u"widget.chm");
    EXPECT_EQ(exception.dwHelpContext, 0x50018u);
    IErrorInfo* info = nullptr;
    // Invoke has already moved the error object's contents into the exception, so none is left for
    // the thread.
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
    // Without room for the exception the member's own code comes back.
    EXPECT_EQ(call(u"Fail", {long_value(3)}), static_cast<HRESULT>(0xC1010003u));
}

TEST_F(Widget, OutArraysReplaceWhatTheArgumentHeld) {
    // The arguments are the lower bound and the element count, so the valid indices run from 5330
    // to 5330 + 2862 - 1 = 8191. An odd lower bound shows whether the callee carries it over to
    // the result.
    SAFEARRAY* input = SafeArrayCreateVector(VT_R8, 5330, 2862);
    double* data = nullptr;
    // Access locks the array and gives a plain pointer whose element 0 is index 5330. The matching
    // unaccess is needed, because a locked array cannot be passed to SafeArrayDestroy
    // successfully.
    SafeArrayAccessData(input, reinterpret_cast<void**>(&data));
    for (int i = 0; i < 2862; ++i)
        data[i] = i;
    SafeArrayUnaccessData(input);
    // The caller's stale array in the out argument must be freed by the callee (a leak
    // shows under the sanitizer build otherwise).
    SAFEARRAY* output = SafeArrayCreateVector(VT_R8, 0, 4);
    VARIANT result_arg, input_arg, factor;
    VariantInit(&result_arg);
    result_arg.vt = VT_BYREF | VT_ARRAY | VT_R8;
    // The argument points to the caller's variable and not to the array, which lets the callee
    // free the old array and store a new one there.
    result_arg.pparray = &output;
    VariantInit(&input_arg);
    input_arg.vt = VT_BYREF | VT_ARRAY | VT_R8;
    input_arg.pparray = &input;
    VariantInit(&factor);
    factor.vt = VT_R8;
    factor.dblVal = 0.5;
    EXPECT_EQ(call(u"Scale", {result_arg, input_arg, factor}), S_OK);
    LONG lower = 0, upper = 0;
    SafeArrayGetLBound(output, 1, &lower);
    SafeArrayGetUBound(output, 1, &upper);
    EXPECT_EQ(lower, 5330);
    EXPECT_EQ(upper, 8191);
    // SafeArrayGetElement takes the index within the bounds, not an offset. Index 8191 is offset
    // 2861, which was filled with 2861, so half of it is expected.
    LONG at = 8191;
    double last = 0;
    SafeArrayGetElement(output, &at, &last);
    EXPECT_EQ(last, 2861 * 0.5);
    SafeArrayDestroy(output);
    SafeArrayDestroy(input);
}

TEST_F(Widget, ReferencesReachTheCallersStorage) {
    LONG a = 1;
    VARIANT ra, rb;
    VariantInit(&ra);
    ra.vt = VT_BYREF | VT_I4;
    ra.plVal = &a;
    // A reference to a variant holding another type is converted in place.
    VARIANT inner;
    VariantInit(&inner);
    inner.vt = VT_R8;
    inner.dblVal = 2;
    VariantInit(&rb);
    rb.vt = VT_BYREF | VT_VARIANT;
    rb.pvarVal = &inner;
    // Both parameters are references to a long. The first is one already; the second points to a
    // VARIANT holding the double 2, which must become a VT_I4 before the member can write to it.
    // Afterwards it holds the long 1.
    EXPECT_EQ(call(u"Swap", {ra, rb}), S_OK);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(inner.vt, VT_I4);
    EXPECT_EQ(inner.lVal, 1);

    // An out-only array the caller did not pass is made and freed by the dispatcher.
    EXPECT_EQ(call(u"Split", {text_value(u"a b")}), S_OK);
    SAFEARRAY* words = nullptr;
    VARIANT out;
    VariantInit(&out);
    out.vt = VT_BYREF | VT_ARRAY | VT_BSTR;
    out.pparray = &words;
    // Leading, trailing and doubled spaces must not produce empty words, so two words remain.
    // Their array is numbered from 1.
    EXPECT_EQ(call(u"Split", {text_value(u" 銘柄  コード "), out}), S_OK);
    LONG lower = 0, upper = 0;
    SafeArrayGetLBound(words, 1, &lower);
    SafeArrayGetUBound(words, 1, &upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 2);
    BSTR second = nullptr;
    // The element comes back as a new copy of the string, so it is freed apart from the array. The
    // upper bound, 2, doubles as the index of the last word.
    SafeArrayGetElement(words, &upper, &second);
    EXPECT_EQ(platform::com::bstr_view(second), u"コード");
    SysFreeString(second);
    SafeArrayDestroy(words);
}

// An outer object that only counts its references.
struct Outer : IUnknown {
    // Stands for the test's own reference. The object lives on the stack, so Release only counts
    // and never deletes.
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        // Refusing every interface makes the outer object's answer easy to recognise when an
        // aggregated interface passes a query on.
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};

TEST_F(Widget, AggregationDelegatesToTheOuterObject) {
    Outer outer;
    void* object = nullptr;
    // Under aggregation only IUnknown may be requested at creation, because the outer object needs
    // the inner object's own IUnknown to control its lifetime.
    EXPECT_EQ(CoCreateInstance(CLSID_Widget, &outer, CLSCTX_INPROC_SERVER, IWidget::iid, &object),
              CLASS_E_NOAGGREGATION);
    IUnknown* inner = nullptr;
    ASSERT_EQ(
        CoCreateInstance(CLSID_Widget, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&inner)),
        S_OK);
    IWidget* aggregated = nullptr;
    ASSERT_EQ(inner->QueryInterface(IWidget::iid, reinterpret_cast<void**>(&aggregated)), S_OK);
    EXPECT_EQ(outer.refs, 2u); // the interface's reference is the outer object's
    IUnknown* back = nullptr;
    EXPECT_EQ(aggregated->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)),
              E_NOINTERFACE); // outer's answer
    // This Release is passed on to the outer object, so its count falls back to 1. It has to come
    // before the inner object's release, which destroys the object behind this pointer.
    aggregated->Release();
    EXPECT_EQ(outer.refs, 1u);
    EXPECT_EQ(inner->Release(), 0u);
}

TEST_F(Widget, ModuleCanUnloadOnlyWithoutLiveObjects) {
    auto can_unload =
        reinterpret_cast<DllCanUnloadNowFunction>(platform::com::module_symbol(module_, "DllCanUnloadNow"));
    ASSERT_NE(can_unload, nullptr);
    // The widget the fixture created is still alive and keeps the module in use.
    EXPECT_EQ(can_unload(), S_FALSE);
    widget_.reset();
    EXPECT_EQ(can_unload(), S_OK);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(
        CoGetClassObject(CLSID_Widget, CLSCTX_ALL, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
        S_OK);
    // A server lock keeps the module loaded without any object, and each LockServer(1) needs its
    // own LockServer(0).
    factory->LockServer(1);
    EXPECT_EQ(can_unload(), S_FALSE);
    factory->LockServer(0);
    factory->Release();
    EXPECT_EQ(can_unload(), S_OK);
    // An interface id serves as a class id that was never registered.
    EXPECT_EQ(
        CoGetClassObject(IWidget::iid, CLSCTX_ALL, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
        REGDB_E_CLASSNOTREG);
}

TEST_F(Widget, TypeLibraryListsClassesInterfacesAndParameters) {
    const std::u16string path = platform::text::utf8_to_utf16(module_path());
    ITypeLib* library = nullptr;
    ASSERT_EQ(LoadTypeLib(path.c_str(), &library), S_OK);
    BSTR name = nullptr;
    // The index -1 asks for the documentation of the library itself and not of one of its types.
    // The parts not wanted are passed as null.
    library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
    EXPECT_EQ(platform::com::bstr_view(name), u"CorvaneTest");
    SysFreeString(name);
    // Asserted, because the fixed array and the type indices used below depend on the count and on
    // this order.
    ASSERT_EQ(library->GetTypeInfoCount(), 4u);
    TYPEKIND kinds[4] = {};
    for (UINT i = 0; i < 4; ++i)
        library->GetTypeInfoType(i, &kinds[i]);
    EXPECT_EQ(kinds[0], TKIND_ENUM);
    EXPECT_EQ(kinds[1], TKIND_COCLASS);
    EXPECT_EQ(kinds[2], TKIND_DISPATCH); // dual
    EXPECT_EQ(kinds[3], TKIND_INTERFACE);
    library->GetDocumentation(0, &name, nullptr, nullptr, nullptr);
    EXPECT_EQ(platform::com::bstr_view(name), u"_WidgetFlag");
    SysFreeString(name);

    ITypeInfo* coclass = nullptr;
    ASSERT_EQ(library->GetTypeInfo(1, &coclass), S_OK);
    TYPEATTR* attr = nullptr;
    coclass->GetTypeAttr(&attr);
    EXPECT_EQ(attr->typekind, TKIND_COCLASS);
    EXPECT_EQ(attr->guid, CLSID_Widget);
    ASSERT_EQ(attr->cImplTypes, 2);
    coclass->ReleaseTypeAttr(attr);
    BSTR prog_id = nullptr;
    EXPECT_EQ(coclass->GetProgID(&prog_id), S_OK);
    EXPECT_EQ(platform::com::bstr_view(prog_id), u"CorvaneTest.Widget.1");
    SysFreeString(prog_id);

    // The member an indicator scan looks for sits in the second implemented interface.
    HREFTYPE ref = 0;
    // Reaching an implemented interface takes two steps: its index gives a reference handle, and
    // the handle gives the type information.
    ASSERT_EQ(coclass->GetRefTypeOfImplType(1, &ref), S_OK);
    ITypeInfo* second = nullptr;
    ASSERT_EQ(coclass->GetRefTypeInfo(ref, &second), S_OK);
    FUNCDESC* func = nullptr;
    ASSERT_EQ(second->GetFuncDesc(0, &func), S_OK);
    second->GetDocumentation(func->memid, &name, nullptr, nullptr, nullptr);
    EXPECT_EQ(platform::com::bstr_view(name), u"NumInSequences");
    // This interface derives straight from IUnknown, so its first own member follows three slots,
    // at byte offset 24 with 8-byte pointers.
    EXPECT_EQ(func->oVft, 3 * static_cast<SHORT>(sizeof(void*)));
    SysFreeString(name);
    second->ReleaseFuncDesc(func);
    second->Release();

    ITypeInfo* widget = nullptr;
    // The handle 0 is passed without asking for it first. The checks below rely on it leading to
    // IWidget.
    ASSERT_EQ(coclass->GetRefTypeInfo(0, &widget), S_OK);
    ASSERT_EQ(widget->GetFuncDesc(0, &func), S_OK); // Add
    EXPECT_EQ(func->memid, 1);
    EXPECT_EQ(func->invkind, INVOKE_FUNC);
    EXPECT_EQ(func->oVft, 7 * static_cast<SHORT>(sizeof(void*)));
    // The return value counts as a parameter here, though an Invoke caller passes at most two
    // arguments to Add.
    ASSERT_EQ(func->cParams, 3);
    EXPECT_EQ(func->lprgelemdescParam[0].tdesc.vt, VT_I4);
    // Refers into the memory of func, so it must not be used after ReleaseFuncDesc.
    const PARAMDESC& optional = func->lprgelemdescParam[1].paramdesc;
    EXPECT_TRUE(optional.wParamFlags & PARAMFLAG_FOPT);
    ASSERT_NE(optional.pparamdescex, nullptr);
    EXPECT_EQ(optional.pparamdescex->varDefaultValue.lVal, 10);
    EXPECT_EQ(func->lprgelemdescParam[2].tdesc.vt, VT_PTR);
    EXPECT_EQ(func->lprgelemdescParam[2].tdesc.lptdesc->vt, VT_I4);
    EXPECT_TRUE(func->lprgelemdescParam[2].paramdesc.wParamFlags & PARAMFLAG_FRETVAL);
    widget->ReleaseFuncDesc(func);
    // GetFuncDesc takes a position in the function list, not a dispid. A property's put is an
    // entry of its own.
    ASSERT_EQ(widget->GetFuncDesc(2, &func), S_OK); // Count put
    EXPECT_EQ(func->invkind, INVOKE_PROPERTYPUT);
    widget->ReleaseFuncDesc(func);
    ASSERT_EQ(widget->GetFuncDesc(3, &func), S_OK); // Scale
    // The type is nested: a pointer to a SAFEARRAY of doubles. Like the reference above, it is
    // valid only until func is released.
    const TYPEDESC& array = func->lprgelemdescParam[0].tdesc;
    EXPECT_EQ(array.vt, VT_PTR);
    EXPECT_EQ(array.lptdesc->vt, VT_SAFEARRAY);
    EXPECT_EQ(array.lptdesc->lptdesc->vt, VT_R8);
    // Compared for equality, so the parameter must be marked as out and nothing else.
    EXPECT_EQ(func->lprgelemdescParam[0].paramdesc.wParamFlags, PARAMFLAG_FOUT);
    widget->ReleaseFuncDesc(func);
    EXPECT_EQ(widget->GetFuncDesc(10, &func), TYPE_E_ELEMENTNOTFOUND);
    widget->Release();
    coclass->Release();
    library->Release();

    // The object's own type information is the same description.
    ITypeInfo* info = nullptr;
    ASSERT_EQ(widget_->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK);
    info->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
    EXPECT_EQ(platform::com::bstr_view(name), u"IWidget");
    SysFreeString(name);
    info->Release();

    EXPECT_EQ(LoadTypeLib(u"/nonexistent/module.so", &library), TYPE_E_CANTLOADLIBRARY);
}

// A description that does not match its member is refused rather than obeyed.
struct IProbe : IDispatch {
    static constexpr IID iid = platform::com::make_guid("6A1F3C2F-7D4B-4E59-9C31-2B8E5F0A9D17");
    virtual HRESULT Take(LONG value) = 0;
    virtual HRESULT Give(LONG* value) = 0;
};
// Take really receives a LONG. Obeying this description would hand it a string where it expects a
// number.
constexpr platform::com::ParamDescription take_as_text[] = {{"Value", VT_BSTR}};
// Give really receives a pointer to a LONG. Obeying this description with the argument 5 would
// make it write to address 5.
constexpr platform::com::ParamDescription give_by_value[] = {{"Value", VT_I4}};
// The invoker is instantiated from the member pointer itself, so the real signature is known to
// the compiler and can be held against the description beside it.
constexpr platform::com::MemberDescription probe_members[] = {
    {"Take", 1, INVOKE_FUNC, take_as_text, nullptr, 0, &platform::com::invoker<&IProbe::Take>},
    {"Give", 2, INVOKE_FUNC, give_by_value, nullptr, 0, &platform::com::invoker<&IProbe::Give>},
};
constexpr platform::com::InterfaceDescription probe_interface{"IProbe", IProbe::iid, nullptr, 0, probe_members};

class Probe final : public platform::com::DispatchObject<Probe, IProbe, probe_interface> {
public:
    HRESULT Take(LONG) override { return S_OK; }
    HRESULT Give(LONG* value) override {
        *value = 1;
        return S_OK;
    }
};

TEST(DispatchObject, MismatchedDescriptionIsRefused) {
    static constexpr platform::com::TypeLibDescription library{"Probe", GUID_NULL, 1, 0};
    static platform::com::ServerModule module(library, {});
    IDispatch* probe = nullptr;
    ASSERT_EQ(Probe::create(module, nullptr, IID_IDispatch, reinterpret_cast<void**>(&probe)), S_OK);
    for (DISPID member : {1, 2}) {
        VARIANT arg;
        VariantInit(&arg);
        // A long converts both to text and to a long, so the refusal must come from the mismatched
        // description and not from the argument.
        arg.vt = VT_I4;
        arg.lVal = 5;
        DISPPARAMS params{&arg, nullptr, 1, 0};
        EXPECT_EQ(probe->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
                  DISP_E_BADVARTYPE)
            << member;
    }
    probe->Release();
    // A living object counts as a lock on its module, so releasing the last one must bring the
    // count back to zero.
    EXPECT_EQ(module.lock_count(), 0);
}

// Registration helpers seen on their own, with the test program as the "module".
constexpr platform::com::TypeEntry no_types[] = {{nullptr, nullptr}};
// The span has length 0 over an array of one empty entry, because C++ has no arrays without
// elements. The library therefore lists no types.
constexpr platform::com::TypeLibDescription local_library{
    "Local",
    platform::com::make_guid("EE79E1E0-8C5C-11D1-B8FE-52544C010619"),
    1,
    0,
    0,
    "Local 1.0",
    nullptr,
    0,
    std::span<const platform::com::TypeEntry>(no_types, 0)};

TEST(ServerModule, ExportsOnlyItsEntryPointsAndDescription) {
    const std::set<std::string> exports = com_test::module_exports(module_path());
    // The sets must be equal, so a symbol exported by accident fails the test just as a missing
    // entry point does.
    EXPECT_EQ(exports, com_test::server_exports);
}

TEST(Registrar, TypeLibraryIsRemovedOnlyWhenAsked) {
    using platform::Hive;
    static platform::com::ServerModule module(local_library, {}); // in the program, as in a module
    const std::string key = "Software\\Classes\\TypeLib\\{EE79E1E0-8C5C-11D1-B8FE-52544C010619}";
    ASSERT_EQ(module.register_type_library(), S_OK);
    EXPECT_EQ(platform::settings::get_string(Hive::Machine, key + "\\1.0", ""), "Local 1.0");
    // The file registered for the library is the one that contains the ServerModule object, here
    // the test program, given as an absolute path.
    EXPECT_EQ(platform::settings::get_string(Hive::Machine, key + "\\1.0\\0\\linux", ""), module.path());
    EXPECT_EQ(module.path().front(), '/');
    EXPECT_EQ(module.unregister_type_library(), S_OK);
    EXPECT_FALSE(platform::settings::key_exists(Hive::Machine, key));
}

TEST(Registrar, SharedKeysSurviveUnregistration) {
    using platform::Hive;
    using platform::com::OnUnregister;
    // Keys are relative to Software\Classes, and %MODULE% is replaced by the path passed to the
    // run. CLSID and TypeLib ask for removal although other servers keep their classes and
    // libraries below them. The last entry names no action, so unregistering leaves it in place.
    const platform::com::RegistryEntry script[] = {
        {"CLSID\\{EE79E1F0-8C5C-11D1-B8FE-52544C010619}\\InprocServer32", nullptr, "%MODULE%",
         OnUnregister::RemoveTree},
        {"CLSID", nullptr, nullptr, OnUnregister::RemoveTree},
        {"TypeLib", nullptr, nullptr, OnUnregister::RemoveTree},
        {"Kept.Class\\CLSID", nullptr, "{EE79E1F0-8C5C-11D1-B8FE-52544C010619}"},
    };
    ASSERT_EQ(platform::com::run_registry_script(script, true, "/opt/corvane/lib/x.so"), S_OK);
    EXPECT_EQ(
        platform::settings::get_string(
            Hive::Machine, "Software\\Classes\\CLSID\\{EE79E1F0-8C5C-11D1-B8FE-52544C010619}\\InprocServer32", ""),
        "/opt/corvane/lib/x.so");
    // The same script serves both directions: true writes the entries and false undoes them.
    ASSERT_EQ(platform::com::run_registry_script(script, false, "/opt/corvane/lib/x.so"), S_OK);
    EXPECT_TRUE(platform::settings::key_exists(Hive::Machine, "Software\\Classes\\CLSID"));
    EXPECT_TRUE(platform::settings::key_exists(Hive::Machine, "Software\\Classes\\TypeLib"));
    // The removal request is obeyed for the class's own subkey, while the same request on the
    // shared root above it is ignored.
    EXPECT_FALSE(platform::settings::key_exists(
        Hive::Machine, "Software\\Classes\\CLSID\\{EE79E1F0-8C5C-11D1-B8FE-52544C010619}\\InprocServer32"));
    EXPECT_TRUE(platform::settings::key_exists(Hive::Machine, "Software\\Classes\\Kept.Class\\CLSID"));
}

} // namespace
