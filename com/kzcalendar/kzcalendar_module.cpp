// The module KZCalendar: eleven indicator plug-ins, each computing one of the library's
// calendar series for the call and handing it back as an array by date position.
#include "kzcalendar.h"

#include <ledra/activex_indicator.h>
#include <ledra/calendar_indicators.h>
#include <ledra/safe_array_sequence.h>
#include <ledra/stock.h>

#include <platform/com/server.h>

#include <memory>
#include <new>

namespace {

using platform::com::CoclassDescription;
using platform::com::InterfaceDescription;
using platform::com::invoker;
using platform::com::MemberDescription;
using platform::com::ParamDescription;

// Marks a getter's pointer parameter as its return value, so a caller that goes through
// IDispatch::Invoke receives the property as the result and passes no argument for it.
constexpr USHORT retval = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
constexpr ParamDescription long_get[] = {{"pVal", VT_I4 | VT_BYREF, retval}};
constexpr ParamDescription long_put[] = {{"newVal", VT_I4}};
constexpr ParamDescription text_get[] = {{"pVal", VT_BSTR | VT_BYREF, retval}};
constexpr ParamDescription text_put[] = {{"newVal", VT_BSTR}};
// Both arrays go by reference to match the SAFEARRAY** parameters of Calc; only the flags tell
// result from input.
constexpr ParamDescription calc_params[] = {{"A", VT_ARRAY | VT_R8 | VT_BYREF, PARAMFLAG_FOUT},
                                            {"C", VT_ARRAY | VT_R8 | VT_BYREF, PARAMFLAG_FIN}};

// A template because the member pointers belong to one interface, so each of the eleven gets its
// own table. The entries follow the declaration order of ICalendarIndicator. The get and put of a
// property share one dispatch identifier and are told apart by the invoke kind, so the two must
// keep the same number.
template <class I>
constexpr MemberDescription indicator_members[] = {
    {"Version", 1, INVOKE_PROPERTYGET, long_get, "ﾌﾟﾛﾊﾟﾃｨ Version", 0, &invoker<&I::get_Version>},
    {"Version", 1, INVOKE_PROPERTYPUT, long_put, "ﾌﾟﾛﾊﾟﾃｨ Version", 0, &invoker<&I::put_Version>},
    {"Description", 2, INVOKE_PROPERTYGET, text_get, "ﾌﾟﾛﾊﾟﾃｨ Description", 0, &invoker<&I::get_Description>},
    {"Description", 2, INVOKE_PROPERTYPUT, text_put, "ﾌﾟﾛﾊﾟﾃｨ Description", 0, &invoker<&I::put_Description>},
    {"NumInSequences", 3, INVOKE_PROPERTYGET, long_get, "ﾌﾟﾛﾊﾟﾃｨ NumInSequences", 0, &invoker<&I::get_NumInSequences>},
    {"NumInSequences", 3, INVOKE_PROPERTYPUT, long_put, "ﾌﾟﾛﾊﾟﾃｨ NumInSequences", 0, &invoker<&I::put_NumInSequences>},
    {"NumParams", 4, INVOKE_PROPERTYGET, long_get, "ﾌﾟﾛﾊﾟﾃｨ NumParams", 0, &invoker<&I::get_NumParams>},
    {"NumParams", 4, INVOKE_PROPERTYPUT, long_put, "ﾌﾟﾛﾊﾟﾃｨ NumParams", 0, &invoker<&I::put_NumParams>},
    {"Calc", 6, INVOKE_FUNC, calc_params, "ﾒｿｯﾄﾞ Calc", 0, &invoker<&I::Calc>},
};

// The library node of one class: a calendar series needs no input, a trading-day series
// counts the valid positions of the close series.
template <class Node, bool ReadsClose> ledra::RealSequence* make_node(ledra::RealSequence& close) {
    // The branch not taken is discarded at compile time, so a node needs only the constructor that
    // its flag selects. The caller owns the node, and a node that reads the close series must not
    // outlive it.
    if constexpr (ReadsClose)
        return new Node(close);
    else
        return new Node();
}

using NodeFactory = ledra::RealSequence* (*)(ledra::RealSequence&);

// One plug-in class: its interface, the interface's description, the node it computes and
// the text of its Description property.
template <class I, const InterfaceDescription& Description, NodeFactory Make, const char* const* Text>
class KZIndicator final
    : public platform::com::DispatchObject<KZIndicator<I, Description, Make, Text>, I, Description> {
public:
    // The numeric properties are constants: this one gives 0x10000, that is 65536, whatever was
    // written before.
    HRESULT get_Version(LONG* pVal) override {
        if (!pVal) return E_POINTER;
        *pVal = 0x10000;
        return S_OK;
    }
    // Accepts and drops the value, as the other put members do. A client that sets every property
    // gets S_OK, and the object keeps no state between calls.
    HRESULT put_Version(LONG) override { return S_OK; }
    HRESULT get_Description(BSTR* pVal) override {
        if (!pVal) return E_POINTER;
        *pVal = platform::com::bstr_from_cp932(*Text);
        // The string is allocated anew for each call and belongs to the caller. A null result
        // means the allocation failed, and it is left in pVal.
        return *pVal ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT put_Description(BSTR) override { return S_OK; }
    // One input stands for the single array C of Calc. The answer is the same for the classes
    // whose node never reads it, so clients can call all eleven alike.
    HRESULT get_NumInSequences(LONG* pVal) override {
        if (!pVal) return E_POINTER;
        *pVal = 1;
        return S_OK;
    }
    HRESULT put_NumInSequences(LONG) override { return S_OK; }
    HRESULT get_NumParams(LONG* pVal) override {
        if (!pVal) return E_POINTER;
        *pVal = 0;
        return S_OK;
    }
    HRESULT put_NumParams(LONG) override { return S_OK; }

    // Wraps C as a series, builds the node over it, computes the whole window and copies the
    // values into a new array for A. Nothing is kept in the object, so each call depends on its
    // arguments alone.
    HRESULT Calc(SAFEARRAY** A, SAFEARRAY** C) override {
        // Only a missing argument is refused; a missing input array makes the trading-day
        // series fail below and leaves A as it is.
        if (!A || !C) return E_POINTER;
        ledra::SafeArraySequence close(*C);
        std::unique_ptr<ledra::RealSequence> node; // goes before the input it reads
        try {
            node.reset(Make(close));
        } catch (const std::bad_alloc&) {
            // Turned into a code here because a C++ exception must not cross a COM interface.
            return E_OUTOFMEMORY;
        }
        node->clear_filled_recursively();
        // Zero or more means there are values to hand over, and a negative number means there are
        // none.
        const int r = node->set_recursively(0, ledra::Stock::Days);
        // Has to come before the general test below: -1 means the series has no values, which
        // counts as success with A unchanged, but cast to HRESULT it would be 0xFFFFFFFF, a
        // failure.
        if (r == -1) return S_OK;
        // Other negative results are already failure codes, since a failing HRESULT has its top
        // bit set and is negative as an int.
        if (r < 0) return static_cast<HRESULT>(r);
        // Made before the old array is freed, so A never points at a destroyed array. Ownership
        // passes to the caller with the assignment.
        SAFEARRAY* result = ledra::ActiveXIndicator::sequence_to_safearray(*node);
        // A is an out argument: whatever it held is ours to free before it takes ours.
        SafeArrayDestroy(*A);
        *A = result;
        return S_OK;
    }
};

// For Month this yields Month_interface (named IMonth), Month_class with ProgID
// KZCalendar.Month.1, and KZMonth, which computes ledra::MonthOfYear without input. The order
// matters, as each definition uses those above it. The description gets a named pointer because a
// string literal cannot be a template argument, while the address of a static object can.
#define KZCALENDAR_DEFINE(name, clsid_text, iid_text, description, node, reads_close)                                  \
    constexpr InterfaceDescription name##_interface{"I" #name, I##name::iid, "I" #name " Interface", 0,                \
                                                    indicator_members<I##name>};                                       \
    const InterfaceDescription* const name##_interfaces[] = {&name##_interface};                                       \
    const CoclassDescription name##_class{#name, CLSID_##name,      #name " Class",                                    \
                                          0,     name##_interfaces, "KZCalendar." #name ".1"};                         \
    constexpr const char* name##_description = description;                                                            \
    using KZ##name = KZIndicator<I##name, name##_interface, &make_node<node, reads_close>, &name##_description>;
KZCALENDAR_CLASSES(KZCALENDAR_DEFINE)
#undef KZCALENDAR_DEFINE

#define KZCALENDAR_TYPES(name, clsid_text, iid_text, description, node, reads_close)                                   \
    {&name##_class, nullptr}, {nullptr, &name##_interface},
const platform::com::TypeEntry library_types[] = {KZCALENDAR_CLASSES(KZCALENDAR_TYPES)};
#undef KZCALENDAR_TYPES

// Pairs the class identifier a client asks for with the function that creates the object.
#define KZCALENDAR_ENTRY(name, clsid_text, iid_text, description, node, reads_close) {CLSID_##name, &KZ##name::create},
constexpr platform::com::ClassEntry classes[] = {KZCALENDAR_CLASSES(KZCALENDAR_ENTRY)};
#undef KZCALENDAR_ENTRY

using platform::com::OnUnregister;
using platform::com::RegistryEntry;
using platform::com::RegistryScript;

// Both ProgIDs name the class directly (no CurVer); no Programmable key.
#define KZCALENDAR_SCRIPT(name, clsid)                                                                                 \
    constexpr RegistryEntry name##_script[] = {                                                                        \
        {"KZCalendar." #name ".1", nullptr, #name " Class", OnUnregister::RemoveTree},                                 \
        {"KZCalendar." #name ".1\\CLSID", nullptr, "{" clsid "}"},                                                     \
        {"KZCalendar." #name, nullptr, #name " Class", OnUnregister::RemoveTree},                                      \
        {"KZCalendar." #name "\\CLSID", nullptr, "{" clsid "}"},                                                       \
        {"CLSID\\{" clsid "}", nullptr, #name " Class", OnUnregister::RemoveTree},                                     \
        {"CLSID\\{" clsid "}\\ProgID", nullptr, "KZCalendar." #name ".1"},                                             \
        {"CLSID\\{" clsid "}\\VersionIndependentProgID", nullptr, "KZCalendar." #name},                                \
        {"CLSID\\{" clsid "}\\InprocServer32", nullptr, "%MODULE%"},                                                   \
        {"CLSID\\{" clsid "}\\InprocServer32", "ThreadingModel", "both"},                                              \
    };
// Takes the identifier as text and not as the CLSID constant, because the script joins it with the
// braces and key names as adjacent string literals.
#define KZCALENDAR_SCRIPT_OF(name, clsid_text, iid_text, description, node, reads_close)                               \
    KZCALENDAR_SCRIPT(name, clsid_text)
// In each script only the two ProgID keys and the class key are marked for removal, and the keys
// below them go with the tree. The shared parent CLSID is not an entry, so other classes stay
// registered.
KZCALENDAR_CLASSES(KZCALENDAR_SCRIPT_OF)
#undef KZCALENDAR_SCRIPT_OF
#undef KZCALENDAR_SCRIPT

// Registration runs the scripts in this order, which differs from the type library's.
constexpr RegistryScript scripts[] = {
    DayOfWeek_script,
    DayOfMonth_script,
    DayOfYear_script,
    TradingDayOfWeek_script,
    TradingDayOfMonth_script,
    TradingDayOfYear_script,
    TradingDaysLeftInWeek_script,
    TradingDaysLeftInMonth_script,
    TradingDaysLeftInYear_script,
    Month_script,
    MoonAge_script,
};

} // namespace

// Stands outside the unnamed namespace because the module exports it, and names inside one have
// internal linkage.
COM_EXPORT const platform::com::TypeLibDescription ComTypeLibrary{
    "KZCalendar", LIBID_KZCalendar, 1, 0, 0x409, "KZCalendar 1.0 Type Library", nullptr, 0, library_types};

namespace {
// Defined after the library description, the class table and the scripts it refers to, since
// objects in one source file are initialized in order of definition.
platform::com::ServerModule module_object(ComTypeLibrary, classes, {scripts, platform::com::TypeLibrary::Register});
}

// Defines the function declared by the server library, which is how the library's code reaches
// this module's tables.
platform::com::ServerModule& platform::com::server_module() {
    return module_object;
}
