// test_qterra: the market-data server faked over a description, as a module registered under
// qterra's class identifiers. A window test registers it in its own settings folder and names the
// description in CORVANE_TEST_QUOTERRA; the program under test finds it through the registrations
// as it finds the real server, so no program carries test code.
#include <testing/fake_quoterra.h>

#include <platform/com/server.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// Read at the first creation, shared by every object the process makes, as one server would be.
std::shared_ptr<testing_support::FakeQuoterra> server() {
    static const std::shared_ptr<testing_support::FakeQuoterra> fake = [] {
        const char* path = std::getenv("CORVANE_TEST_QUOTERRA");
        std::ifstream in(path ? path : "", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        try {
            return testing_support::FakeQuoterra::parse(text.str());
        } catch (const std::invalid_argument& error) {
            std::fprintf(stderr, "test_qterra: %s: %s\n", path ? path : "(no description)", error.what());
            return testing_support::FakeQuoterra::parse("");
        }
    }();
    return fake;
}

template <const CLSID& clsid>
HRESULT create(platform::com::ServerModule&, IUnknown* outer, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return server()->create(clsid, riid, object);
}

constexpr platform::com::ClassEntry classes[] = {
    {CLSID_Prices, &create<CLSID_Prices>},
    {CLSID_Calendar, &create<CLSID_Calendar>},
    {CLSID_Names, &create<CLSID_Names>},
};

using platform::com::OnUnregister;
using platform::com::RegistryEntry;

// Only what creation reads: the class keys and their module.
constexpr RegistryEntry class_script[] = {
    {"CLSID\\{28CEBC03-E40D-11D1-A405-0080C88597E5}", nullptr, "Fake Prices", OnUnregister::RemoveTree},
    {"CLSID\\{28CEBC03-E40D-11D1-A405-0080C88597E5}\\InprocServer32", nullptr, "%MODULE%"},
    {"CLSID\\{28CEBC03-E40D-11D1-A405-0080C88597E5}\\InprocServer32", "ThreadingModel", "Both"},
    {"CLSID\\{4F5D7083-E69E-11D1-A405-0080C88597E5}", nullptr, "Fake Calendar", OnUnregister::RemoveTree},
    {"CLSID\\{4F5D7083-E69E-11D1-A405-0080C88597E5}\\InprocServer32", nullptr, "%MODULE%"},
    {"CLSID\\{4F5D7083-E69E-11D1-A405-0080C88597E5}\\InprocServer32", "ThreadingModel", "Both"},
    {"CLSID\\{A5F07562-EB52-11D1-A405-0080C88597E5}", nullptr, "Fake Names", OnUnregister::RemoveTree},
    {"CLSID\\{A5F07562-EB52-11D1-A405-0080C88597E5}\\InprocServer32", nullptr, "%MODULE%"},
    {"CLSID\\{A5F07562-EB52-11D1-A405-0080C88597E5}\\InprocServer32", "ThreadingModel", "Both"},
};
constexpr platform::com::RegistryScript scripts[] = {class_script};

} // namespace

// No type information of its own: the program calls the server through its interfaces.
COM_EXPORT const platform::com::TypeLibDescription ComTypeLibrary{
    "TestQuoterra", platform::com::make_guid("6B1E3A52-9C0D-4E7F-8A21-3D5C7B9E0F14"), 1, 0};

namespace {
platform::com::ServerModule module_object(ComTypeLibrary, classes, {scripts});
}

platform::com::ServerModule& platform::com::server_module() {
    return module_object;
}
