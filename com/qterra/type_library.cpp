/*
 * Describes three COM interfaces, their coclasses and one enumeration as constant tables, which
 * the exported library object at the end gathers. The tables build upward: parameter lists feed
 * member rows, member rows feed an interface description, and a coclass and the library list then
 * point to that description. Each member row ties a name and dispatch id to a C++ method through
 * an invoker chosen at compile time. The tables hold no mutable state, so changing a method means
 * changing its parameter list and row together.
 */
#include "type_library.h"

#include "qterra.h"

#include <platform/com/server.h>

namespace qterra {

namespace {

using platform::com::CoclassDescription;
using platform::com::EnumConstant;
using platform::com::EnumDescription;
using platform::com::InterfaceDescription;
using platform::com::invoker;
using platform::com::MemberDescription;
using platform::com::ParamDescription;
using platform::com::TypeEntry;

// In Automation a return value is an output parameter that must come last in its list, which is
// why every list using this flag pair ends with it.
constexpr USHORT retval = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
// Automation requires optional parameters to follow the required inputs. The default itself is the
// text in the entry's fourth field, "0" wherever this is used here.
constexpr USHORT optional_default = PARAMFLAG_FIN | PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT;
// An output is described by the address the callee writes through, so the by-reference bit is
// added to the value's type: VT_I4 (3) with VT_BYREF (0x4000) gives 0x4003.
constexpr VARTYPE out_long = VT_I4 | VT_BYREF;
constexpr VARTYPE out_double = VT_R8 | VT_BYREF;

// Derives the help number from the dispatch id, so 0x12 gives 0x40012. The base keeps these
// numbers apart from the 0x3000x ones of the interfaces and the 0x20001 of the library.
constexpr DWORD member_help(DISPID id) {
    return 0x40000 + static_cast<DWORD>(id);
}

// Only Code is required. A caller may leave out Strike, or both Delivery and Strike, and the
// defaults stand in.
constexpr ParamDescription read_params[] = {
    {"Code", VT_BSTR}, {"Delivery", VT_DATE, optional_default, "0"}, {"Strike", VT_R8, optional_default, "0"}};
// Shared by the Begin and End methods and by the getters of ReadBegin and ReadEnd, so an edit here
// changes all four signatures.
constexpr ParamDescription date_pos_out[] = {{"DatePos", out_long, retval}};
// A property setter takes its value as a plain input, hence VT_I4 without the by-reference bit
// that the getter's list carries.
constexpr ParamDescription date_pos_in[] = {{"DatePos", VT_I4}};
constexpr ParamDescription closed_params[] = {{"DatePosition", VT_I4}, {"Status", out_long, retval}};
constexpr ParamDescription price_params[] = {{"DatePosition", VT_I4}, {"Price", out_double, retval}};
// Has the same types as the price and rate lists. They stay separate because the output's name
// differs: Price, Vol or Rate.
constexpr ParamDescription volume_params[] = {{"DatePosition", VT_I4}, {"Vol", out_double, retval}};
constexpr ParamDescription name_params[] = {{"Name", VT_BSTR | VT_BYREF, retval}};
constexpr ParamDescription rate_params[] = {{"DatePosition", VT_I4}, {"Rate", out_double, retval}};
// The setting travels as a 32-bit integer in both directions, not as VARIANT_BOOL, although its
// help text speaks of TRUE.
constexpr ParamDescription exr_out[] = {{"Exr", out_long, retval}};
constexpr ParamDescription exr_in[] = {{"Exr", VT_I4}};

// Each of these help texts serves both the get row and the put row of one property, which keeps
// the two descriptions alike.
constexpr const char* read_begin_help = "Minimum date potision to read";
constexpr const char* read_end_help = "Maximum date potision to read";
constexpr const char* adjust_help = "TRUE to read ex-rights adjusted data";

// The two rows of a property share name, dispatch id and help number; only the invoke kind tells
// them apart. ReadBegin, for instance, is 0x12 for both get and put, with different parameter
// lists and methods. The id is also repeated inside member_help, so renumbering a row means
// changing it in both places.
constexpr MemberDescription prices_members[] = {
    {"Read", 3, INVOKE_FUNC, read_params, "Read price data", member_help(3), &invoker<&IPrices::Read>},
    {"Begin", 0x10, INVOKE_FUNC, date_pos_out, "Get minimum date potision", member_help(0x10),
     &invoker<&IPrices::Begin>},
    {"End", 0x11, INVOKE_FUNC, date_pos_out, "Get maximum date potision", member_help(0x11), &invoker<&IPrices::End>},
    {"IsClosed", 0x28, INVOKE_FUNC, closed_params, "Check whether the market is closed on the date position",
     member_help(0x28), &invoker<&IPrices::IsClosed>},
    {"Open", 0x18, INVOKE_FUNC, price_params, "Get opening price of the day", member_help(0x18),
     &invoker<&IPrices::Open>},
    {"High", 0x19, INVOKE_FUNC, price_params, "Get maximum price of the day", member_help(0x19),
     &invoker<&IPrices::High>},
    {"Low", 0x1a, INVOKE_FUNC, price_params, "Get minimum price of the day", member_help(0x1a),
     &invoker<&IPrices::Low>},
    {"Close", 0x1b, INVOKE_FUNC, price_params, "Get closing price of the day", member_help(0x1b),
     &invoker<&IPrices::Close>},
    {"Volume", 0x1c, INVOKE_FUNC, volume_params, "Get traded volume of the day", member_help(0x1c),
     &invoker<&IPrices::Volume>},
    {"OpenInterest", 0x1d, INVOKE_FUNC, volume_params, "Get traded open interest of the day", member_help(0x1d),
     &invoker<&IPrices::OpenInterest>},
    {"Name", 0x20, INVOKE_FUNC, name_params, "Get the name of the read prices", member_help(0x20),
     &invoker<&IPrices::Name>},
    {"ExRights", 0x1e, INVOKE_FUNC, rate_params, "Get ex-rights rate", member_help(0x1e), &invoker<&IPrices::ExRights>},
    {"ReadBegin", 0x12, INVOKE_PROPERTYGET, date_pos_out, read_begin_help, member_help(0x12),
     &invoker<&IPrices::get_ReadBegin>},
    {"ReadBegin", 0x12, INVOKE_PROPERTYPUT, date_pos_in, read_begin_help, member_help(0x12),
     &invoker<&IPrices::put_ReadBegin>},
    {"ReadEnd", 0x13, INVOKE_PROPERTYGET, date_pos_out, read_end_help, member_help(0x13),
     &invoker<&IPrices::get_ReadEnd>},
    {"ReadEnd", 0x13, INVOKE_PROPERTYPUT, date_pos_in, read_end_help, member_help(0x13),
     &invoker<&IPrices::put_ReadEnd>},
    {"AdjustExRights", 0x30, INVOKE_PROPERTYGET, exr_out, adjust_help, member_help(0x30),
     &invoker<&IPrices::get_AdjustExRights>},
    {"AdjustExRights", 0x30, INVOKE_PROPERTYPUT, exr_in, adjust_help, member_help(0x30),
     &invoker<&IPrices::put_AdjustExRights>},
};

constexpr ParamDescription date_params[] = {{"DatePosition", VT_I4}, {"Date", VT_DATE | VT_BYREF, retval}};
// Direction can be omitted although DatePosition follows it, because the return value is not an
// argument that the caller counts.
constexpr ParamDescription position_params[] = {
    {"Date", VT_DATE}, {"Direction", VT_INT, optional_default, "0"}, {"DatePosition", out_long, retval}};

constexpr MemberDescription calendar_members[] = {
    {"Date", 5, INVOKE_FUNC, date_params, "Date by date position", member_help(5), &invoker<&ICalendar::Date>},
    {"DatePosition", 7, INVOKE_FUNC, position_params, "Date position by date", member_help(7),
     &invoker<&ICalendar::DatePosition>},
};

// Describes a SAFEARRAY passed by address. For VT_BSTR (8) the bits are 0x2000, 0x4000 and 8,
// giving 0x6008. The OR is computed as an int, so the cast brings it back to the 16-bit VARTYPE.
constexpr VARTYPE out_array(VARTYPE element) {
    return static_cast<VARTYPE>(VT_ARRAY | VT_BYREF | element);
}

// Codes and Names are plain outputs without the return-value flag, since a method can have only
// one return value. The caller passes a variable for each.
constexpr ParamDescription all_names_params[] = {
    {"Kind", VT_I4}, {"Codes", out_array(VT_BSTR), PARAMFLAG_FOUT}, {"Names", out_array(VT_BSTR), PARAMFLAG_FOUT}};
constexpr ParamDescription all_deliveries_params[] = {
    {"Code", VT_BSTR}, {"Strike", VT_R8}, {"Deliveries", out_array(VT_DATE), PARAMFLAG_FOUT}};
// Mirrors the deliveries list: there a strike is given and deliveries come back, here a delivery
// is given and strikes come back.
constexpr ParamDescription all_strikes_params[] = {
    {"Code", VT_BSTR}, {"Delivery", VT_DATE}, {"Strikes", out_array(VT_R8), PARAMFLAG_FOUT}};

constexpr MemberDescription names_members[] = {
    {"AllNames", 0x40, INVOKE_FUNC, all_names_params, "Collect all codes and names in the database", member_help(0x40),
     &invoker<&INames::AllNames>},
    {"AllDeliveries", 0x44, INVOKE_FUNC, all_deliveries_params, "Collect all delivery months for the given code",
     member_help(0x44), &invoker<&INames::AllDeliveries>},
    {"AllStrikes", 0x45, INVOKE_FUNC, all_strikes_params, "Collect all strike prices for the given code",
     member_help(0x45), &invoker<&INames::AllStrikes>},
};

} // namespace

// These three descriptions stand outside the unnamed namespace because the header declares them
// extern. That earlier declaration gives the constants external linkage, which a const at
// namespace scope would otherwise lack.
const InterfaceDescription prices_interface{"IPrices", IPrices::iid, "IPrices Interface", 0x30001, prices_members};
const InterfaceDescription calendar_interface{"ICalendar", ICalendar::iid, "ICalendar Interface", 0x30002,
                                              calendar_members};
const InterfaceDescription names_interface{"INames", INames::iid, "INames Interface", 0x30003, names_members};

namespace {

// Each coclass lists a single interface. The arrays hold addresses, so a coclass and the library
// list refer to the same description object.
const InterfaceDescription* const prices_interfaces[] = {&prices_interface};
const InterfaceDescription* const calendar_interfaces[] = {&calendar_interface};
const InterfaceDescription* const names_interfaces[] = {&names_interface};

const CoclassDescription prices_class{"Prices", CLSID_Prices,      "Market price data",
                                      0x30001,  prices_interfaces, "Quoterra.Prices.1"};
const CoclassDescription calendar_class{"Calendar", CLSID_Calendar,      "Calendar Class",
                                        0,          calendar_interfaces, "Quoterra.Calendar.1"};
const CoclassDescription names_class{"Names", CLSID_Names, "Names Class", 0, names_interfaces, "Quoterra.Names.1"};

// The names are string literals typed beside the constants, so renaming a constant does not rename
// what the type library shows.
constexpr EnumConstant kind_constants[] = {{"QT_KINDFLAG_SPOTS", QT_KINDFLAG_SPOTS},
                                           {"QT_KINDFLAG_FUTURES", QT_KINDFLAG_FUTURES},
                                           {"QT_KINDFLAG_ALL", QT_KINDFLAG_ALL},
                                           {"QT_KINDFLAG_ONLY_JAPAN", QT_KINDFLAG_ONLY_JAPAN}};
constexpr EnumDescription kind_enum{"_KindFlag", kind_constants};

// Each entry fills one of three slots, coclass, interface or enumeration, and leaves the others
// null. Every coclass is followed by its own interface. A new type needs an entry here to be part
// of the library.
const TypeEntry library_types[] = {
    {nullptr, nullptr, &kind_enum}, {&prices_class, nullptr}, {nullptr, &prices_interface}, {&calendar_class, nullptr},
    {nullptr, &calendar_interface}, {&names_class, nullptr},  {nullptr, &names_interface},
};

} // namespace

} // namespace qterra

// The version appears twice, as the numbers 1 and 3 and as "1.3" in the description, so both must
// change together.
COM_EXPORT const platform::com::TypeLibDescription ComTypeLibrary{
    "Quoterra", LIBID_Quoterra, 1, 3, 0x409, "Cor Quoterra Database 1.3", "qterra.chm", 0x20001, qterra::library_types};
