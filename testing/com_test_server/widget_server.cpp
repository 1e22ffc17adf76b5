// The test server: one stateful class, CorvaneTest.Widget, with a property, methods with
// optional, by-reference and array arguments, and a member that fails with an error object.
#include "widget.h"

#include <platform/com/bstr.h>
#include <platform/com/server.h>
#include <platform/settings_store.h>

#include <string>
#include <vector>

namespace {

using platform::com::InterfaceDescription;
using platform::com::invoker;
using platform::com::MemberDescription;
using platform::com::ParamDescription;

constexpr VARTYPE out_long = VT_I4 | VT_BYREF;
constexpr USHORT retval = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
constexpr USHORT in_out = PARAMFLAG_FIN | PARAMFLAG_FOUT;
// A parameter with these flags carries its default as text in the next field of its description.
constexpr USHORT optional_default = PARAMFLAG_FIN | PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT;

// The parameters stand in the order of the arguments of IWidget::Add, with the return value last.
// B is declared with default 10, so Add with only 5 is meant to give 15.
constexpr ParamDescription add_params[] = {
    {"A", VT_I4}, {"B", VT_I4, optional_default, "10"}, {"Sum", out_long, retval}};
constexpr ParamDescription count_get[] = {{"Count", out_long, retval}};
constexpr ParamDescription count_put[] = {{"Count", VT_I4}};
// The result comes first here, before the input, because IWidget::Scale takes its arguments in
// that order.
constexpr ParamDescription scale_params[] = {{"Result", VT_ARRAY | VT_R8 | VT_BYREF, PARAMFLAG_FOUT},
                                             {"Input", VT_ARRAY | VT_R8 | VT_BYREF, PARAMFLAG_FIN},
                                             {"Factor", VT_R8, optional_default, "2"}};
constexpr ParamDescription split_params[] = {{"Text", VT_BSTR},
                                             {"Words", VT_ARRAY | VT_BSTR | VT_BYREF, PARAMFLAG_FOUT}};
constexpr ParamDescription fail_params[] = {{"Number", VT_I4}};
constexpr ParamDescription echo_params[] = {{"Text", VT_BSTR}, {"Result", VT_BSTR | VT_BYREF, retval}};
constexpr ParamDescription later_params[] = {
    {"Day", VT_DATE}, {"Days", VT_INT, optional_default, "0"}, {"Result", VT_DATE | VT_BYREF, retval}};
// Both flags are needed: each number is read and then replaced.
constexpr ParamDescription swap_params[] = {{"A", out_long, in_out}, {"B", out_long, in_out}};

// The rows follow the order of the virtual methods in IWidget, from Add in slot 7 to Reset in slot
// 16, so a change to the interface needs the same change here. Count has two rows that share
// member id 2, one to read and one to write, and the invocation kind tells them apart.
constexpr MemberDescription widget_members[] = {
    {"Add", 1, INVOKE_FUNC, add_params, "Adds two numbers", 0x40001, &invoker<&IWidget::Add>},
    {"Count", 2, INVOKE_PROPERTYGET, count_get, "A number the object keeps", 0x40002, &invoker<&IWidget::get_Count>},
    {"Count", 2, INVOKE_PROPERTYPUT, count_put, "A number the object keeps", 0x40002, &invoker<&IWidget::put_Count>},
    {"Scale", 3, INVOKE_FUNC, scale_params, "Multiplies every element", 0x40003, &invoker<&IWidget::Scale>},
    {"Split", 4, INVOKE_FUNC, split_params, "Splits a text at blanks", 0x40004, &invoker<&IWidget::Split>},
    {"Fail", 5, INVOKE_FUNC, fail_params, "Fails with an error object", 0x40005, &invoker<&IWidget::Fail>},
    {"Echo", 6, INVOKE_FUNC, echo_params, "Returns the text", 0x40006, &invoker<&IWidget::Echo>},
    {"Later", 7, INVOKE_FUNC, later_params, "A date some days later", 0x40007, &invoker<&IWidget::Later>},
    {"Swap", 8, INVOKE_FUNC, swap_params, "Exchanges two numbers", 0x40008, &invoker<&IWidget::Swap>},
    {"Reset", 9, INVOKE_FUNC, {}, "Sets Count to 0", 0x40009, &invoker<&IWidget::Reset>},
};

constexpr ParamDescription sequences_params[] = {{"Count", out_long, retval}};
// IWidgetInfo derives from IUnknown and has no Invoke to serve, so its member has no invoker.
constexpr MemberDescription info_members[] = {
    {"NumInSequences", 3, INVOKE_PROPERTYGET, sequences_params, "Input series", 0, nullptr},
};

constexpr InterfaceDescription widget_interface{"IWidget", IWidget::iid, "IWidget Interface", 0x30001, widget_members};
constexpr InterfaceDescription info_interface{"IWidgetInfo", IWidgetInfo::iid, "IWidgetInfo Interface", 0, info_members,
                                              false};

constexpr const InterfaceDescription* widget_interfaces[] = {&widget_interface, &info_interface};
constexpr platform::com::CoclassDescription widget_class{"Widget", CLSID_Widget,      "Widget Class",
                                                         0x30000,  widget_interfaces, "CorvaneTest.Widget.1"};

// No member of the widget takes these constants; they appear only in the type library's list.
constexpr platform::com::EnumConstant flag_constants[] = {{"WIDGET_PLAIN", 0}, {"WIDGET_FANCY", 1}};
constexpr platform::com::EnumDescription flag_enum{"_WidgetFlag", flag_constants};

// Each entry sets one of its three pointers, for a class, an interface or an enumeration, and
// leaves the others null.
constexpr platform::com::TypeEntry library_types[] = {
    {nullptr, nullptr, &flag_enum}, {&widget_class, nullptr}, {nullptr, &widget_interface}, {nullptr, &info_interface}};

// Named as the source in the error objects, and the same text as the ProgID registered below.
constexpr const char* source = "CorvaneTest.Widget.1";

// One object answers for both interfaces: IWidget with its description for dispatch calls, and
// IWidgetInfo beside it. Its only state is the count. Methods that return a value through a
// pointer check that pointer before they write.
class CWidget final : public platform::com::DispatchObject<CWidget, IWidget, widget_interface, IWidgetInfo> {
public:
    HRESULT Add(LONG a, LONG b, LONG* sum) override {
        if (!sum) return E_POINTER;
        *sum = a + b;
        return S_OK;
    }
    HRESULT get_Count(LONG* count) override {
        if (!count) return E_POINTER;
        *count = count_;
        return S_OK;
    }
    HRESULT put_Count(LONG count) override {
        count_ = count;
        return S_OK;
    }
    HRESULT Scale(SAFEARRAY** result, SAFEARRAY** input, double factor) override {
        // Both the outer pointers and the input array itself must be present; the caller's result
        // is left alone on this path.
        if (!result || !input || !*input)
            return platform::com::report_error(E_INVALIDARG, "配列がありません。", source);
        // These starting values describe an empty array, so if the bounds cannot be read, the
        // count below is -1 - 0 + 1 = 0 and the loop does not run.
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(*input, 1, &lower);
        SafeArrayGetUBound(*input, 1, &upper);
        // The new array keeps the input's bounds: 1 to 3 gives three elements numbered from 1
        // again. It is filled completely before the old result is destroyed, so a caller may pass
        // the same variable as input and result, and a failed allocation leaves the old result
        // untouched.
        SAFEARRAY* scaled = SafeArrayCreateVector(VT_R8, lower, static_cast<ULONG>(upper - lower + 1));
        if (!scaled) return platform::com::report_error(E_OUTOFMEMORY, "メモリが足りません。", source);
        for (LONG i = lower; i <= upper; ++i) {
            double value = 0;
            // Elements pass through a double, which matches the VT_R8 arrays the parameter
            // description declares.
            SafeArrayGetElement(*input, &i, &value);
            value *= factor;
            SafeArrayPutElement(scaled, &i, &value);
        }
        // An out array: whatever the argument held is ours to free before it takes ours.
        SafeArrayDestroy(*result);
        *result = scaled;
        return S_OK;
    }
    HRESULT Split(BSTR text, SAFEARRAY** words) override {
        if (!words) return E_POINTER;
        std::vector<std::u16string> pieces;
        std::u16string word;
        for (char16_t c : platform::com::bstr_view(text)) {
            // Only the plain blank separates words, and an empty word is not kept, so " a  b "
            // gives "a" and "b". A full-width blank stays inside its word.
            if (c == u' ') {
                if (!word.empty()) pieces.push_back(word);
                word.clear();
            } else {
                word.push_back(c);
            }
        }
        // The last word has no blank after it to push it.
        if (!word.empty()) pieces.push_back(word);
        // The array counts from 1. A text without words gives an array of no elements, not a null
        // pointer.
        SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 1, static_cast<ULONG>(pieces.size()));
        if (!array) return platform::com::report_error(E_OUTOFMEMORY, "メモリが足りません。", source);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            LONG index = static_cast<LONG>(i + 1);
            const auto element = platform::com::Bstr::from_utf16(pieces[i]);
            // SafeArrayPutElement stores a copy of the string, so element still owns its own and
            // frees it at the end of each pass.
            SafeArrayPutElement(array, &index, element.get());
        }
        // The argument must hold null or a valid array on entry, because its old content is
        // destroyed. This happens only once the new array is complete.
        SafeArrayDestroy(*words);
        *words = array;
        return S_OK;
    }
    HRESULT Fail(LONG number) override {
        // The number goes into both the error code and the help context: Fail(1) returns
        // 0xC1010001 with context 0x50001. The number 1 also selects a message of its own, the
        // out-of-memory text used above.
        return platform::com::report_error(widget_error(number),
                                           number == 1 ? "メモリが足りません。" : "失敗しました。", source,
                                           "widget.chm", 0x50000 + static_cast<DWORD>(number));
    }
    // Copies by length and not up to a zero, so zeros inside the text survive. A null text has
    // length 0 and comes back as an empty string. The caller owns the result and frees it.
    HRESULT Echo(BSTR text, BSTR* result) override {
        if (!result) return E_POINTER;
        *result = SysAllocStringLen(text, SysStringLen(text));
        return S_OK;
    }
    // A DATE counts days as a floating-point number, so adding whole days keeps the time of day:
    // 1.5 and 2 days give 3.5. Negative days go back.
    HRESULT Later(DATE day, int days, DATE* result) override {
        if (!result) return E_POINTER;
        *result = day + days;
        return S_OK;
    }
    HRESULT Swap(LONG* a, LONG* b) override {
        // Both pointers are checked before either number changes, so a failed call alters nothing.
        if (!a || !b) return E_POINTER;
        std::swap(*a, *b);
        return S_OK;
    }
    HRESULT Reset() override {
        count_ = 0;
        return S_OK;
    }
    // The one method from IWidgetInfo; a client reaches it through QueryInterface, not by
    // dispatch.
    HRESULT get_NumInSequences(LONG* count) override {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }

private:
    // Belongs to the object, so each new widget starts at 0.
    LONG count_ = 0;
};

// Pairs the class id with the function that creates its object; another class in this module needs
// its own entry here.
constexpr platform::com::ClassEntry classes[] = {{CLSID_Widget, &CWidget::create}};

using platform::com::OnUnregister;
using platform::com::RegistryEntry;
// A null second field means the key's default value, and a null third field means a key without a
// value. Only the top key of each tree carries RemoveTree, since its subkeys go with it. The class
// id is spelled out as text and has to stay equal to CLSID_Widget in widget.h.
constexpr RegistryEntry widget_script[] = {
    {"CorvaneTest.Widget.1", nullptr, "Widget Class", OnUnregister::RemoveTree},
    {"CorvaneTest.Widget.1\\CLSID", nullptr, "{6A1F3C20-7D4B-4E59-9C31-2B8E5F0A9D17}"},
    {"CorvaneTest.Widget", nullptr, "Widget Class", OnUnregister::RemoveTree},
    {"CorvaneTest.Widget\\CurVer", nullptr, "CorvaneTest.Widget.1"},
    {"CLSID", nullptr, nullptr, OnUnregister::RemoveTree}, // must survive: shared by every module
    {"CLSID\\{6A1F3C20-7D4B-4E59-9C31-2B8E5F0A9D17}", nullptr, "Widget Class", OnUnregister::RemoveTree},
    {"CLSID\\{6A1F3C20-7D4B-4E59-9C31-2B8E5F0A9D17}", "ProgID", "CorvaneTest.Widget.1"},
    {"CLSID\\{6A1F3C20-7D4B-4E59-9C31-2B8E5F0A9D17}", "VersionIndependentProgID", "CorvaneTest.Widget"},
    {"CLSID\\{6A1F3C20-7D4B-4E59-9C31-2B8E5F0A9D17}\\ProgID", nullptr, "CorvaneTest.Widget.1"},
    {"CLSID\\{6A1F3C20-7D4B-4E59-9C31-2B8E5F0A9D17}\\Programmable", nullptr, nullptr},
    {"CLSID\\{6A1F3C20-7D4B-4E59-9C31-2B8E5F0A9D17}\\InprocServer32", nullptr, "%MODULE%"},
    {"CLSID\\{6A1F3C20-7D4B-4E59-9C31-2B8E5F0A9D17}\\InprocServer32", "ThreadingModel", "Both"},
};
constexpr platform::com::RegistryScript scripts[] = {widget_script};

constexpr const char* plugin_key = "Software\\Corvane\\Test Plugins\\Widget";

} // namespace

// Defined outside the unnamed namespace because it is one of the names the module must export;
// server_exports lists it as ComTypeLibrary, so a rename has to change both.
COM_EXPORT const platform::com::TypeLibDescription ComTypeLibrary{
    "CorvaneTest", LIBID_WidgetLib, 1, 2, 0x409, "Corvane Test 1.2 Type Library", "widget.chm", 0x20001, library_types};

namespace {

// Registers its own key as well, as an import plug-in's list entry.
class WidgetModule final : public platform::com::ServerModule {
public:
    using ServerModule::ServerModule;

    // Its own key first, then the classes, then the type library.
    HRESULT register_server() override {
        // If this write fails, the call ends before any class or type library is registered.
        if (!platform::settings::set_string(platform::Hive::Machine, plugin_key, "ProgID", "CorvaneTest.Widget.1"))
            return E_ACCESSDENIED;
        return ServerModule::register_server();
    }
    // The type library stays registered.
    HRESULT unregister_server() override {
        // The classes go first. If that fails, the module's own key is still there and the whole
        // call can be repeated.
        const HRESULT hr = ServerModule::unregister_server();
        if (FAILED(hr)) return hr;
        // A missing key is no error, so unregistering a second time does not fail here. Only a key
        // that exists and cannot be deleted does.
        if (platform::settings::key_exists(platform::Hive::Machine, plugin_key) &&
            !platform::settings::delete_tree(platform::Hive::Machine, plugin_key))
            return SELFREG_E_CLASS;
        return S_OK;
    }
};

// The module's single object. It takes ComTypeLibrary and the tables above, so it stays below
// them: objects in one source file are initialized in the order of their definitions.
WidgetModule module_object(ComTypeLibrary, classes, {scripts, platform::com::TypeLibrary::Register});

} // namespace

// Defines the function the platform declares for reaching the module. It hands out the
// WidgetModule as its base class, so calls to register and unregister arrive at the overrides
// above.
platform::com::ServerModule& platform::com::server_module() {
    return module_object;
}
