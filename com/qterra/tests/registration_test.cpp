// Registration keys, unregistration, and the module driven from outside through regsvr and
// comcall as real processes.
#include "module_exports.h"
#include "qterra_client.h"

#include <ledra/stock.h>

#include <platform/process.h>
#include <platform/settings_store.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <testing/suite_program.h>
#include <vector>

namespace {

using testing_support::ProgramRun;
using testing_support::run_suite_program;

using platform::Hive;
using qterra_test::bin_dir;
using qterra_test::module_path;

std::string classes(const std::string& subkey) {
    return "Software\\Classes\\" + subkey;
}

// A missing value is an empty optional, which compares unequal to every string, so the checks
// below fail on a key that was not written.
std::optional<std::string> value(const std::string& key, const std::string& name = "") {
    return platform::settings::get_string(Hive::Machine, classes(key), name);
}

// Needed for keys such as Programmable that are registered without a value, where value() would
// have nothing to compare.
bool exists(const std::string& key) {
    return platform::settings::key_exists(Hive::Machine, classes(key));
}

struct ClassKeys {
    std::string prog_id;
    std::string clsid;
    std::string title;       // the versioned ProgID and the CLSID key
    std::string class_title; // the version-independent ProgID
};

// Written out again and not shared with the module's scripts, so a changed title or identifier on
// either side fails the test.
const ClassKeys all_classes[] = {
    {"Quoterra.Prices", "{28CEBC03-E40D-11D1-A405-0080C88597E5}", "Market price data", "Prices Class"},
    {"Quoterra.Calendar", "{4F5D7083-E69E-11D1-A405-0080C88597E5}", "Calendar Class", "Calendar Class"},
    {"Quoterra.Names", "{A5F07562-EB52-11D1-A405-0080C88597E5}", "Names Class", "Names Class"},
};

// The last part is the library version, major 1 and minor 3, which the TypeLibrary test reads from
// the library itself.
constexpr const char* typelib_key = "TypeLib\\{02EC46E1-E40A-11D1-A405-0080C88597E5}\\1.3";

TEST(Registration, KeysAsRegisteredAndRemoved) {
    ASSERT_EQ(qterra_test::register_qterra(), S_OK);
    // module_path() goes through "/../lib", while the registry holds the resolved path, so the
    // path is made canonical before the comparison.
    const std::string module = std::filesystem::canonical(module_path()).string();
    for (const ClassKeys& c : all_classes) {
        SCOPED_TRACE(c.prog_id);
        const std::string clsid = "CLSID\\" + c.clsid;
        EXPECT_EQ(value(c.prog_id + ".1"), c.title);
        EXPECT_EQ(value(c.prog_id + ".1\\CLSID"), c.clsid);
        EXPECT_EQ(value(c.prog_id), c.class_title);
        EXPECT_EQ(value(c.prog_id + "\\CurVer"), c.prog_id + ".1");
        EXPECT_EQ(value(clsid), c.title);
        EXPECT_EQ(value(clsid + "\\ProgID"), c.prog_id + ".1");
        EXPECT_EQ(value(clsid + "\\VersionIndependentProgID"), c.prog_id);
        EXPECT_TRUE(exists(clsid + "\\Programmable"));
        EXPECT_EQ(value(clsid + "\\InprocServer32"), module);
        EXPECT_EQ(value(clsid + "\\InprocServer32", "ThreadingModel"), "Both");
    }
    EXPECT_EQ(value(typelib_key), "Cor Quoterra Database 1.3");

    ASSERT_EQ(qterra_test::unregister_qterra(), S_OK);
    for (const ClassKeys& c : all_classes) {
        EXPECT_FALSE(exists("CLSID\\" + c.clsid)) << c.prog_id;
        EXPECT_FALSE(exists(c.prog_id)) << c.prog_id;
        EXPECT_FALSE(exists(c.prog_id + ".1")) << c.prog_id;
    }
    // Unregistering removes the module's own trees but must leave their parent CLSID, which other
    // servers use too.
    EXPECT_TRUE(exists("CLSID"));
    // The type library key stays behind after unregistration; the other keys checked here are
    // gone.
    EXPECT_TRUE(exists(typelib_key));
    // Keys already gone are no failure.
    EXPECT_EQ(qterra_test::unregister_qterra(), S_OK);
}

TEST(Registration, UnregistrationThatCannotWriteFails) {
    ASSERT_EQ(qterra_test::register_qterra(), S_OK);
    // A directory where the hive's lock file belongs: the keys can be read, not removed.
    const std::string lock = platform::settings::hive_file(Hive::Machine) + ".lock";
    // An ordinary lock file may be left from the registration, and create_directory would fail on
    // it.
    std::filesystem::remove(lock);
    ASSERT_TRUE(std::filesystem::create_directory(lock));
    // The failure must reach the caller, and the key checked next must still be there.
    EXPECT_TRUE(FAILED(qterra_test::unregister_qterra()));
    EXPECT_TRUE(exists("CLSID\\{28CEBC03-E40D-11D1-A405-0080C88597E5}"));
    // The directory has to go before the second attempt, which would otherwise fail in the same
    // way and leave the hive locked for the tests that follow.
    std::filesystem::remove(lock);
    EXPECT_EQ(qterra_test::unregister_qterra(), S_OK);
}

// Anything more would be bound by a loader in place of another module's copy.
TEST(Registration, ModuleExportsOnlyItsEntryPointsAndDescription) {
    // Compares the whole set, so a missing entry point fails just as an additional symbol does.
    EXPECT_EQ(com_test::module_exports(module_path()), com_test::server_exports);
}

TEST(Registration, TypeLibrary) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    const std::string module = std::filesystem::canonical(module_path()).string();
    const std::u16string path(module.begin(), module.end());
    platform::com::Ref<ITypeLib> library;
    ASSERT_EQ(LoadTypeLib(path.c_str(), library.put()), S_OK);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, LIBID_Quoterra);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 3);
    EXPECT_EQ(attr->lcid, 0x409u);
    // The attribute block belongs to the library and must be given back through it, while library
    // still holds its reference.
    library->ReleaseTLibAttr(attr);
    platform::com::Bstr name, doc, help_file;
    DWORD context = 0;
    // Index -1 asks for the documentation of the library itself and not of one of its types.
    ASSERT_EQ(library->GetDocumentation(-1, name.put(), doc.put(), &context, help_file.put()), S_OK);
    EXPECT_EQ(name.view(), u"Quoterra");
    EXPECT_EQ(doc.view(), u"Cor Quoterra Database 1.3");
    EXPECT_EQ(help_file.view(), u"qterra.chm");
    EXPECT_EQ(context, 0x20001u);

    const TYPEKIND kinds[] = {TKIND_ENUM,     TKIND_COCLASS, TKIND_DISPATCH, TKIND_COCLASS,
                              TKIND_DISPATCH, TKIND_COCLASS, TKIND_DISPATCH};
    // Asserted before the loop, so an index cannot run past the types the library has. The order
    // is part of the check: types are looked up by index.
    ASSERT_EQ(library->GetTypeInfoCount(), std::size(kinds));
    for (UINT i = 0; i < std::size(kinds); ++i) {
        TYPEKIND kind{};
        EXPECT_EQ(library->GetTypeInfoType(i, &kind), S_OK);
        EXPECT_EQ(kind, kinds[i]) << i;
    }

    // Name sits in slot 17 of IPrices although its dispid is higher than ExRights'.
    platform::com::Ref<ITypeInfo> prices;
    ASSERT_EQ(library->GetTypeInfoOfGuid(IPrices::iid, prices.put()), S_OK);
    FUNCDESC* desc = nullptr;
    // Functions are counted from the first method of the interface itself, which follows the seven
    // slots of IUnknown and IDispatch: index 10 is slot 7 + 10 = 17. With pointers of 8 bytes the
    // offset is 136.
    ASSERT_EQ(prices->GetFuncDesc(10, &desc), S_OK);
    EXPECT_EQ(desc->memid, 0x20);
    EXPECT_EQ(desc->oVft, static_cast<SHORT>(17 * sizeof(void*)));
    prices->ReleaseFuncDesc(desc);
    // Looked up by dispid, not by index. The help context is built from it: 0x40000 + 0x1E. The
    // help file is not wanted here, so null is passed.
    ASSERT_EQ(prices->GetDocumentation(0x1e, name.put(), doc.put(), &context, nullptr), S_OK);
    EXPECT_EQ(name.view(), u"ExRights");
    EXPECT_EQ(doc.view(), u"Get ex-rights rate");
    EXPECT_EQ(context, 0x4001Eu);
    // Both references must be released before CoUninitialize, not at the end of the scope after
    // it.
    prices.reset();
    library.reset();
    CoUninitialize();
}

TEST(Tools, RegsvrAndComcall) {
    // The programs started below inherit this, so their output does not depend on the locale of
    // whoever runs the tests.
    setenv("LC_ALL", "C", 1);
    ProgramRun reg = run_suite_program("regsvr", {module_path()});
    ASSERT_EQ(reg.exit_code, 0) << reg.out;
    EXPECT_TRUE(exists("CLSID\\{28CEBC03-E40D-11D1-A405-0080C88597E5}\\InprocServer32"));

    const std::string first = std::to_string(ledra::Stock::datepos(ledra::Date(2000, 1, 4)));
    const std::string missing = std::to_string(ledra::Stock::datepos(ledra::Date(2000, 1, 7)));
    const std::string split = std::to_string(ledra::Stock::datepos(ledra::Date(2000, 1, 11)));
    // The separators split the arguments into calls on one object, made in order. Begin fails
    // before Read and succeeds after it, which shows that the state is kept between calls. The
    // ProgID in lower case must be found as well.
    ProgramRun prices = run_suite_program(
        "comcall", {"quoterra.prices", "Begin", "--", "Read",  "1301",  "--", "Begin", "--",  "End", "--", "Name", "--",
                    "ExRights",        split,   "--", "Close", missing, "--", "Close", "8192"});
    // One failed call is enough for exit code 1, although the calls after it still run.
    EXPECT_EQ(prices.exit_code, 1);
    // comcall works through IDispatch, where a failing method is reported as 0x80020009, an
    // exception; the module's own code travels inside it as the scode.
    EXPECT_EQ(prices.out, "Begin: error 0x80020009\n"
                          "  scode: 0xC1010008\n"
                          "  description: 価格が読み込まれていません。\n"
                          "  source: Quoterra.Prices.1\n"
                          "Read: ok\n"
                          "Begin = " +
                              first +
                              "\n"
                              "End = 8191\n"
                              "Name = 極洋\n"
                              "ExRights = 0.5\n"
                              "Close: error 0x80020009\n"
                              "  scode: 0xC1010018\n"
                              "  description: その日付位置は休場日です。\n"
                              "  source: Quoterra.Prices.1\n"
                              "Close: error 0x80020009\n"
                              "  scode: 0xC101000B\n"
                              "  description: 日付位置が範囲外です。\n"
                              "  source: Quoterra.Prices.1\n");

    ProgramRun names =
        run_suite_program("comcall", {"Quoterra.Names", "AllNames", "257", "--", "AllDeliveries", "1001", "0"});
    EXPECT_EQ(names.exit_code, 0);
    // The number before the colon is the lower bound of the array, 1, as in the vtable tests.
    EXPECT_EQ(names.out, "AllNames.Codes = 1:130,1301,7203\n"
                         "AllNames.Names = 1:短いコード,極洋,トヨタ自動車\n"
                         "AllDeliveries.Deliveries = 1:36595 (2000/03/10),36686 (2000/06/09),36777 (2000/09/08)\n");

    // 36554 is ten days before 36564, that is Saturday 2000/01/29, so direction -1 must give the
    // position of Friday the 28th.
    ProgramRun calendar =
        run_suite_program("comcall", {"Quoterra.Calendar", "Date", "8191", "--", "DatePosition", "36554", "-1"});
    EXPECT_EQ(calendar.exit_code, 0);
    EXPECT_EQ(calendar.out, "Date = 36564 (2000/02/08)\nDatePosition = " +
                                std::to_string(ledra::Stock::datepos(ledra::Date(2000, 1, 28))) + "\n");

    ProgramRun unreg = run_suite_program("regsvr", {"-u", module_path()});
    ASSERT_EQ(unreg.exit_code, 0) << unreg.out;
    EXPECT_FALSE(exists("CLSID\\{28CEBC03-E40D-11D1-A405-0080C88597E5}"));
    // Unregistering from outside must leave the same two keys standing as the call from inside the
    // test does.
    EXPECT_TRUE(exists("CLSID"));
    EXPECT_TRUE(exists(typelib_key));
}

} // namespace
