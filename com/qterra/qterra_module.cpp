// The module qterra: class registrations and the four entry points.
#include "calendar_object.h"
#include "names_object.h"
#include "prices_object.h"
#include "type_library.h"

namespace {

using platform::com::ClassEntry;
using platform::com::OnUnregister;
using platform::com::RegistryEntry;
using platform::com::RegistryScript;

// Pairs a class identifier with the function that makes its object. A new class needs a row here
// and a script in scripts below, as neither list is built from the other.
constexpr ClassEntry classes[] = {
    {CLSID_Prices, &qterra::CPrices::create},
    {CLSID_Calendar, &qterra::CCalendar::create},
    {CLSID_Names, &qterra::CNames::create},
};

// The arguments must be string literals, because the keys are built by joining adjacent literals:
// "Quoterra.Prices" ".1" gives Quoterra.Prices.1. RemoveTree stands on the three top keys, and the
// entries below them carry no flag of their own because they go with their parent.
#define QTERRA_SCRIPT(progid, clsid, title, class_title)                                                               \
    {                                                                                                                  \
        {progid ".1", nullptr, title, OnUnregister::RemoveTree}, {progid ".1\\CLSID", nullptr, clsid},                 \
            {progid, nullptr, class_title, OnUnregister::RemoveTree}, {progid "\\CurVer", nullptr, progid ".1"},       \
            {"CLSID\\" clsid, nullptr, title, OnUnregister::RemoveTree},                                               \
            {"CLSID\\" clsid "\\ProgID", nullptr, progid ".1"},                                                        \
            {"CLSID\\" clsid "\\VersionIndependentProgID", nullptr, progid},                                           \
            {"CLSID\\" clsid "\\Programmable", nullptr, nullptr},                                                      \
            {"CLSID\\" clsid "\\InprocServer32", nullptr, "%MODULE%"},                                                 \
            {"CLSID\\" clsid "\\InprocServer32", "ThreadingModel", "Both"},                                            \
    }

// The identifier is typed as text here and must match CLSID_Prices in classes, or clients would be
// sent to a class the table cannot make. The versioned ProgID and the CLSID key get the first
// title, the version-independent ProgID the second.
constexpr RegistryEntry prices_script[] =
    QTERRA_SCRIPT("Quoterra.Prices", "{28CEBC03-E40D-11D1-A405-0080C88597E5}", "Market price data", "Prices Class");
constexpr RegistryEntry calendar_script[] =
    QTERRA_SCRIPT("Quoterra.Calendar", "{4F5D7083-E69E-11D1-A405-0080C88597E5}", "Calendar Class", "Calendar Class");
constexpr RegistryEntry names_script[] =
    QTERRA_SCRIPT("Quoterra.Names", "{A5F07562-EB52-11D1-A405-0080C88597E5}", "Names Class", "Names Class");

#undef QTERRA_SCRIPT

constexpr RegistryScript scripts[] = {prices_script, calendar_script, names_script};

platform::com::ServerModule module_object(ComTypeLibrary, classes, {scripts, platform::com::TypeLibrary::Register});

} // namespace

// Defined outside the unnamed namespace so that the platform library can link to it and reach
// module_object.
platform::com::ServerModule& platform::com::server_module() {
    return module_object;
}
