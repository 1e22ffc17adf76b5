// The calendar plug-ins through their vtables and through the library's plug-in bridge, their
// registration and type library, and one of them inside a sievescan program.
#include "kzcalendar.h"
#include "module_exports.h"

#include <ledra/activex_indicator.h>
#include <ledra/price_sequence.h>
#include <ledra/stock.h>

#include <platform/com/bstr.h>
#include <platform/com/ref.h>
#include <platform/com/server.h>
#include <platform/message_box.h>
#include <platform/process.h>
#include <platform/settings_store.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <testing/suite_program.h>
#include <vector>

namespace {

using testing_support::ProgramRun;
using testing_support::run_suite_program;

using platform::Hive;

// Without the variable the current directory stands in, which makes the module path
// ./../lib/KZCalendar.so.
std::string bin_dir() {
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    return bin ? bin : ".";
}

std::string module_path() {
    return bin_dir() + "/../lib/KZCalendar.so";
}

// Calls an exported entry point by name. One function type serves for registering and
// unregistering, as both take no arguments and return an HRESULT. A module that does not load and
// a symbol that is not found both give E_FAIL, so callers compare with S_OK.
HRESULT call_entry(const char* name) {
    void* module = platform::com::load_module(module_path());
    if (!module) return E_FAIL;
    auto entry = reinterpret_cast<DllRegisterServerFunction>(platform::com::module_symbol(module, name));
    return entry ? entry() : E_FAIL;
}

// Date position of a day in 2000, the year of all dates checked here. Positions skip weekends:
// Friday 28 January and Monday 31 January are neighbours, so adding 1 moves to the next weekday.
int pos(int month, int day) {
    return ledra::Stock::datepos(ledra::Date(2000, month, day));
}

// The eleven interfaces differ only in their identifiers, so any of them is called through
// the same slots, as a client built elsewhere calls them.
class IIndicator {
public:
    explicit IIndicator(platform::com::Ref<IDispatch> object) : object_(std::move(object)) {}
    IDispatch* object() const { return object_.get(); }
    // IUnknown and IDispatch fill slots 0 to 6, so the nine members run from 7 to 15. The numbers
    // must follow the declaration order of ICalendarIndicator, because the compiler cannot check
    // them.
    HRESULT get_Version(LONG* v) { return slot(7, v); }
    HRESULT put_Version(LONG v) { return slot(8, v); }
    HRESULT get_Description(BSTR* v) { return slot(9, v); }
    HRESULT put_Description(BSTR v) { return slot(10, v); }
    HRESULT get_NumInSequences(LONG* v) { return slot(11, v); }
    HRESULT put_NumInSequences(LONG v) { return slot(12, v); }
    HRESULT get_NumParams(LONG* v) { return slot(13, v); }
    HRESULT put_NumParams(LONG v) { return slot(14, v); }
    // The typed parameters matter when a test passes nullptr: it reaches the slot as a SAFEARRAY**
    // and not as a nullptr_t.
    HRESULT Calc(SAFEARRAY** a, SAFEARRAY** c) { return slot(15, a, c); }

private:
    // The argument types are deduced and become the signature of the call, so each wrapper above
    // has to pass exactly the types of the member it stands for.
    template <class... A> HRESULT slot(int n, A... args) {
        using Entry = HRESULT (*)(IDispatch*, A...);
        // The object starts with the pointer to its table of functions. The object itself is then
        // passed first, as the this pointer.
        void** table = *reinterpret_cast<void***>(object_.get());
        return reinterpret_cast<Entry>(table[n])(object_.get(), args...);
    }
    platform::com::Ref<IDispatch> object_;
};

// One row per class, expanded from the same list as the module, so a class added there is covered
// by the loops here without further work.
struct PluginClass {
    const char* name;
    CLSID clsid;
    IID iid;
    const char16_t* description;
};

// The u prefix turns the description into a UTF-16 literal, so it can be compared with the text of
// a BSTR.
#define KZ_TEST_CLASS(name, clsid_text, iid_text, description, node, reads_close)                                      \
    {#name, CLSID_##name, I##name::iid, u##description},
const PluginClass plugin_classes[] = {KZCALENDAR_CLASSES(KZ_TEST_CLASS)};
#undef KZ_TEST_CLASS

// An unknown name throws and so fails the test at once. The reference stays valid, as it points
// into a static table.
const PluginClass& plugin(const std::string& name) {
    for (const PluginClass& c : plugin_classes)
        if (name == c.name) return c;
    throw std::runtime_error("no class " + name);
}

// Values of an array by date position; 1e100 marks an invalid one.
std::map<int, double> values_of(SAFEARRAY* array, LONG* lower = nullptr, LONG* count = nullptr) {
    std::map<int, double> values;
    // These bounds describe an empty array, so if neither can be read, as with a null array, the
    // loop does not run, the map is empty and the count is -1 - 0 + 1 = 0.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    if (lower) *lower = low;
    // Both bounds are inclusive: 0 to 8191 makes 8192 elements.
    if (count) *count = high - low + 1;
    for (LONG i = low; i <= high; ++i) {
        double v = 0;
        SafeArrayGetElement(array, &i, &v);
        values[i] = v;
    }
    return values;
}

// Registers the module before each test, so that CoCreateInstance can find the classes, and owns
// the objects and arrays a test makes until the test is over.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_EQ(call_entry("DllRegisterServer"), S_OK) << module_path();
    }
    void TearDown() override {
        // The objects must be released before CoUninitialize, which ends the use of COM on this
        // thread.
        objects_.clear();
        for (SAFEARRAY* array : arrays_)
            SafeArrayDestroy(array);
        CoUninitialize();
    }

    // Returns a pointer the fixture owns, or null if creation failed. It uses EXPECT because the
    // fatal ASSERT macros work only in functions returning void, so the caller has to check for
    // null.
    IIndicator* create(const PluginClass& c) {
        platform::com::Ref<IDispatch> object;
        EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, CLSCTX_INPROC_SERVER, c.iid, object.put_void()), S_OK) << c.name;
        if (!object) return nullptr;
        objects_.emplace_back(std::move(object));
        return &objects_.back();
    }

    // The close series of a fixture instrument as the bridge passes it.
    SAFEARRAY* close_of(const char* code) {
        ledra::Stock stock;
        ledra::StockProperty key;
        key.set_code(code);
        // An unknown code gives null, as does a series that cannot be computed, and the tests
        // check the array before relying on its contents.
        if (!stock.select(key)) return nullptr;
        // Declared after the stock it reads, so it is destroyed first. The array handed back
        // outlives both.
        auto close = std::make_unique<ledra::CloseSequence>(stock, false);
        if (close->set_recursively(0, ledra::Stock::Days) < 0) return nullptr;
        return keep(ledra::ActiveXIndicator::sequence_to_safearray(*close));
    }
    // Takes ownership and returns the same pointer, so it can wrap the call that makes the array.
    // An array kept here must not be freed elsewhere, or TearDown would destroy it a second time.
    SAFEARRAY* keep(SAFEARRAY* array) {
        arrays_.push_back(array);
        return array;
    }

    // A deque, because create hands out pointers to its elements: adding at the end of a deque
    // leaves them valid, while a vector could move them.
    std::deque<IIndicator> objects_;
    std::vector<SAFEARRAY*> arrays_;
};

TEST_F(PluginTest, PropertiesOfEveryClass) {
    for (const PluginClass& c : plugin_classes) {
        SCOPED_TRACE(c.name);
        IIndicator* object = create(c);
        ASSERT_NE(object, nullptr);
        // The values written all differ from the constants expected below, so the reads show that
        // each put succeeds and changes nothing.
        ASSERT_EQ(object->put_Version(3), S_OK);
        ASSERT_EQ(object->put_NumInSequences(6), S_OK);
        ASSERT_EQ(object->put_NumParams(2), S_OK);
        auto text = platform::com::Bstr::from_utf16(u"x");
        ASSERT_EQ(object->put_Description(text.get()), S_OK);
        LONG value = 0;
        EXPECT_EQ(object->get_Version(&value), S_OK);
        EXPECT_EQ(value, 65536);
        EXPECT_EQ(object->get_NumInSequences(&value), S_OK);
        EXPECT_EQ(value, 1);
        EXPECT_EQ(object->get_NumParams(&value), S_OK);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(object->get_Description(text.put()), S_OK);
        EXPECT_EQ(text.view(), c.description);
    }
}

// Counts up begin at the first day of a period, here 1 February for the month and Monday 31
// January for the week. Counts down stop before a period whose end the data does not reach: the
// month result ends ahead of 1 February and the week result ahead of Monday 7 February.
TEST_F(PluginTest, TradingDayCountsOverACloseSeries) {
    SAFEARRAY* close = close_of("9001");
    ASSERT_NE(close, nullptr);
    // For example, 26 January 2000 is a Wednesday with the 27th, 28th and 31st still to come, so
    // the days left in the month run 4, 3, 2, 1. In the week they run 3, 2, 1 and start again at 5
    // on the 31st.
    struct Case {
        const char* plugin;
        int first_month, first_day;
        std::vector<double> values; // from that day on, one per trading day
        int past_month, past_day;   // the first day not in the result (0: the result runs to the end)
    } cases[] = {
        {"TradingDayOfMonth", 2, 1, {1, 2, 3, 4, 5, 6}, 0, 0},
        {"TradingDaysLeftInMonth", 1, 26, {4, 3, 2, 1}, 2, 1},
        {"TradingDayOfWeek", 1, 31, {1, 2, 3, 4, 5, 1, 2}, 0, 0},
        {"TradingDaysLeftInWeek", 1, 26, {3, 2, 1, 5, 4, 3, 2, 1}, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin);
        IIndicator* object = create(plugin(c.plugin));
        ASSERT_NE(object, nullptr);
        SAFEARRAY* result = nullptr;
        ASSERT_EQ(object->Calc(&result, &close), S_OK);
        ASSERT_NE(result, nullptr);
        keep(result);
        LONG lower = 0, count = 0;
        const auto values = values_of(result, &lower, &count);
        const int first = pos(c.first_month, c.first_day);
        // The lower bound of the result is itself a date position, that of the first day with a
        // value.
        EXPECT_EQ(lower, first);
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(values.at(first + static_cast<int>(i)), c.values[i]) << i;
        // Lower bound plus count is the first position after the result. A month of 0 in the table
        // stands for the end of the window, Stock::Days.
        EXPECT_EQ(lower + count, c.past_month ? pos(c.past_month, c.past_day) : ledra::Stock::Days);
    }
}

TEST_F(PluginTest, CalendarClassesCoverTheWholeWindowWhateverTheInput) {
    // The array is missing but its address is not, so Calc accepts the argument, and these classes
    // never read it.
    SAFEARRAY* no_input = nullptr;
    struct Case {
        const char* plugin;
        double on_feb_1; // 2000-02-01, a Tuesday
    } cases[] = {{"DayOfWeek", 2}, {"DayOfMonth", 1}, {"Month", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin);
        SAFEARRAY* result = nullptr;
        ASSERT_EQ(create(plugin(c.plugin))->Calc(&result, &no_input), S_OK);
        ASSERT_NE(result, nullptr);
        keep(result);
        // Starts at -1 so that the 0 expected below must come from the array and not from the
        // initial value.
        LONG lower = -1, count = 0;
        const auto values = values_of(result, &lower, &count);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(count, 8192);
        EXPECT_EQ(values.at(pos(2, 1)), c.on_feb_1);
    }
}

TEST_F(PluginTest, WhatCalcLeavesInTheResultArgument) {
    IIndicator* object = create(plugin("TradingDaysLeftInMonth"));
    ASSERT_NE(object, nullptr);
    // Serves as a marker: the tests compare the pointer to see whether Calc replaced it. It is
    // kept by the fixture because Calc is expected to leave it alone.
    SAFEARRAY* untouched = keep(SafeArrayCreateVector(VT_R8, 0, 1));

    // A missing input array or one of a single position: S_OK and A as it was.
    SAFEARRAY* no_input = nullptr;
    SAFEARRAY* result = untouched;
    EXPECT_EQ(object->Calc(&result, &no_input), S_OK);
    EXPECT_EQ(result, untouched);
    SAFEARRAY* one = keep(SafeArrayCreateVector(VT_R8, pos(2, 1), 1));
    EXPECT_EQ(object->Calc(&result, &one), S_OK);
    EXPECT_EQ(result, untouched);

    // Only a missing argument is refused.
    EXPECT_EQ(object->Calc(nullptr, &one), E_POINTER);
    EXPECT_EQ(object->Calc(&result, nullptr), E_POINTER);

    // An array A holds is released when the result replaces it (the leak checker sees it).
    SAFEARRAY* close = close_of("9001");
    // Not handed to keep, because Calc takes it over and frees it. Keeping it as well would
    // destroy it twice.
    SAFEARRAY* previous = SafeArrayCreateVector(VT_R8, 0, 4);
    result = previous;
    ASSERT_EQ(object->Calc(&result, &close), S_OK);
    // The new array is made while the old one still exists, so the two addresses cannot be equal
    // by chance.
    ASSERT_NE(result, previous);
    keep(result);
}

TEST_F(PluginTest, InvalidPositionsOfTheInputAreNotCounted) {
    SAFEARRAY* close = close_of("9102"); // no record on 2000-02-03
    ASSERT_NE(close, nullptr);
    SAFEARRAY* result = nullptr;
    ASSERT_EQ(create(plugin("TradingDayOfMonth"))->Calc(&result, &close), S_OK);
    keep(result);
    const auto values = values_of(result);
    // Positions from 1 February on: the 3rd is marked invalid, and the 4th continues with 3 where
    // an instrument without the gap has 4. The marker can be compared exactly, as it is a fixed
    // constant and not a computed value.
    const std::vector<double> expected{1, 2, 1e100, 3, 4, 5};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(values.at(pos(2, 1) + static_cast<int>(i)), expected[i]) << i;
}

// The plug-in as the charting program and the search tool run it: bound by ProgID through the
// library's bridge and called by name.
TEST_F(PluginTest, ThroughTheLibraryBridge) {
    ledra::Stock stock;
    ledra::StockProperty key;
    key.set_code("9001");
    ASSERT_TRUE(stock.select(key));
    auto close = std::make_unique<ledra::CloseSequence>(stock, false);
    auto indicator = std::make_unique<ledra::ActiveXIndicator>();
    // The lower-case name without a version number shows that the lookup ignores case and works
    // through the version-independent ProgID. Close is the only series supplied.
    ASSERT_EQ(indicator->init("kzcalendar.tradingdayofmonth", nullptr, nullptr, nullptr, close.get(), nullptr, nullptr),
              S_OK);
    long version = 0;
    EXPECT_EQ(indicator->get_version(version), S_OK);
    EXPECT_EQ(version, 65536);
    std::string description;
    EXPECT_EQ(indicator->get_description(description), S_OK);
    EXPECT_EQ(description, "月初からの取引日数");
    ASSERT_GE(indicator->set_recursively(0, ledra::Stock::Days), 0);
    // The series begins where the plug-in's array begins, so the lower bound survives the way
    // through the bridge.
    EXPECT_EQ(indicator->begin(), pos(2, 1));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indicator->get(pos(2, 1) + i), i + 1) << i;
    // Lets go of the plug-in while the close series it was given still exists and before TearDown
    // ends COM.
    indicator.reset();
}

TEST(Registration, ModuleExportsOnlyItsEntryPointsAndDescription) {
    // Compares the complete list, so an extra exported symbol fails the test just as a missing one
    // does.
    EXPECT_EQ(com_test::module_exports(module_path()), com_test::server_exports);
}

TEST(Registration, KeysTypeLibraryAndRemoval) {
    // This test does not use the fixture, so it starts and ends COM itself and registers the
    // module on its own.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(call_entry("DllRegisterServer"), S_OK);
    // The registered path is the resolved one, while module_path still contains "..", so it is
    // made canonical before the comparison.
    const std::string module = std::filesystem::canonical(module_path()).string();
    auto key = [](const std::string& subkey) { return "Software\\Classes\\" + subkey; };
    for (const PluginClass& c : plugin_classes) {
        SCOPED_TRACE(c.name);
        const std::string prog_id = std::string("KZCalendar.") + c.name;
        const std::string title = std::string(c.name) + " Class";
        // The text form includes the braces, as the registration scripts write them.
        const std::string clsid = "CLSID\\" + platform::com::guid_text(c.clsid);
        EXPECT_EQ(platform::settings::get_string(Hive::Machine, key(prog_id + ".1"), ""), title);
        EXPECT_EQ(platform::settings::get_string(Hive::Machine, key(prog_id + ".1\\CLSID"), ""),
                  platform::com::guid_text(c.clsid));
        EXPECT_EQ(platform::settings::get_string(Hive::Machine, key(prog_id), ""), title);
        EXPECT_EQ(platform::settings::get_string(Hive::Machine, key(prog_id + "\\CLSID"), ""),
                  platform::com::guid_text(c.clsid));
        EXPECT_FALSE(platform::settings::key_exists(Hive::Machine, key(prog_id + "\\CurVer")));
        EXPECT_EQ(platform::settings::get_string(Hive::Machine, key(clsid), ""), title);
        EXPECT_EQ(platform::settings::get_string(Hive::Machine, key(clsid + "\\ProgID"), ""), prog_id + ".1");
        EXPECT_EQ(platform::settings::get_string(Hive::Machine, key(clsid + "\\VersionIndependentProgID"), ""),
                  prog_id);
        EXPECT_FALSE(platform::settings::key_exists(Hive::Machine, key(clsid + "\\Programmable")));
        EXPECT_EQ(platform::settings::get_string(Hive::Machine, key(clsid + "\\InprocServer32"), ""), module);
        EXPECT_EQ(platform::settings::get_string(Hive::Machine, key(clsid + "\\InprocServer32"), "ThreadingModel"),
                  "both");
    }

    platform::com::Ref<ITypeLib> library;
    const std::u16string path(module.begin(), module.end());
    ASSERT_EQ(LoadTypeLib(path.c_str(), library.put()), S_OK);
    std::vector<std::u16string> prog_ids;
    // The library lists a class and an interface for each plug-in. Only the classes have a ProgID,
    // so the 22 entries reduce to eleven names.
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        platform::com::Ref<ITypeInfo> info;
        ASSERT_EQ(library->GetTypeInfo(i, info.put()), S_OK);
        platform::com::Bstr prog_id;
        if (info->GetProgID(prog_id.put()) == S_OK) prog_ids.emplace_back(prog_id.view());
    }
    library.reset();
    std::vector<std::u16string> expected;
    for (const PluginClass& c : plugin_classes) {
        const std::string text = std::string("KZCalendar.") + c.name + ".1";
        expected.emplace_back(text.begin(), text.end());
    }
    // Compares the order as well: the type library keeps the order of the class list, although the
    // registration scripts run in another.
    EXPECT_EQ(prog_ids, expected);

    ASSERT_EQ(call_entry("DllUnregisterServer"), S_OK);
    for (const PluginClass& c : plugin_classes) {
        EXPECT_FALSE(platform::settings::key_exists(Hive::Machine, key("CLSID\\" + platform::com::guid_text(c.clsid))));
        EXPECT_FALSE(platform::settings::key_exists(Hive::Machine, key(std::string("KZCalendar.") + c.name)));
        EXPECT_FALSE(platform::settings::key_exists(Hive::Machine, key(std::string("KZCalendar.") + c.name + ".1")));
    }
    // Removal takes the plug-ins' own keys and leaves the shared CLSID key. The type library's
    // registration also stays in place.
    EXPECT_TRUE(platform::settings::key_exists(Hive::Machine, key("CLSID")));
    EXPECT_TRUE(
        platform::settings::key_exists(Hive::Machine, key("TypeLib\\{1C355751-7355-46FB-AF67-0D87F32DA928}\\1.0")));
    // Unregistering again succeeds although the keys are already gone.
    EXPECT_EQ(call_entry("DllUnregisterServer"), S_OK);
    CoUninitialize();
}

TEST(Tools, RegsvrAndComcall) {
    setenv("LC_ALL", "C", 1);
    ASSERT_EQ(run_suite_program("regsvr", {module_path()}).exit_code, 0);
    // A double dash separates the members to call. The put of 4 is reported as ok, and the read
    // after it still shows 1.
    const ProgramRun call =
        run_suite_program("comcall", {"kzcalendar.dayofweek", "Version", "--", "Description", "--", "NumParams", "--",
                                      "NumInSequences=4", "--", "NumInSequences"});
    EXPECT_EQ(call.exit_code, 0) << call.err;
    EXPECT_EQ(call.out, "Version = 65536\nDescription = 曜日\nNumParams = 0\nNumInSequences: ok\nNumInSequences = 1\n");
    ASSERT_EQ(run_suite_program("regsvr", {"-u", module_path()}).exit_code, 0);
    EXPECT_FALSE(platform::settings::key_exists(Hive::Machine, "Software\\Classes\\KZCalendar.DayOfWeek"));
    // With the registration removed the class can no longer be found by name, which the tool
    // reports as exit code 2.
    EXPECT_EQ(run_suite_program("comcall", {"KZCalendar.DayOfWeek", "Version"}).exit_code, 2);
}

// The plug-in inside a search: registered with regsvr, named in mixed case, its value on the
// newest day (2000-02-08) compared with a constant.
TEST(Sievescan, PicksInstrumentsByTradingDayOfMonth) {
    if (!std::filesystem::exists(bin_dir() + "/sievescan")) GTEST_SKIP() << "sievescan is not built";
    // Registration is done by a separate program, so the search, also a process of its own, finds
    // the plug-in through the stored keys alone.
    const ProgramRun reg = run_suite_program("regsvr", {module_path()});
    ASSERT_EQ(reg.exit_code, 0) << reg.err;

    // On 8 February an instrument with no gaps is at its sixth trading day of the month: the 1st
    // to 4th, the 7th and the 8th. The one that lacks the 3rd is at its fifth, and none is at its
    // first.
    struct Case {
        int days;
        std::string hits;
    } cases[] = {
        // 9102 has no record on 2000-02-03; 9104 none on the day searched.
        {6, "9001\t\t\n9101\t\t\n9103\t\t\n"},
        {5, "9102\t\t\n"},
        {1, ""},
    };
    for (const Case& c : cases) {
        const std::string program = std::string(std::getenv("TMPDIR")) + "/month.sv";
        // The temporary stream is destroyed at the end of this statement, which writes out and
        // closes the file before the search reads it. The last expression of the program compares
        // series D with the day count of the case.
        std::ofstream(program) << "(SET 'O (SEQUENCE 'OPEN *BASE-STOCK* T))\n"
                                  "(SET 'H (SEQUENCE 'HIGH *BASE-STOCK* T))\n"
                                  "(SET 'L (SEQUENCE 'LOW *BASE-STOCK* T))\n"
                                  "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
                                  "(SET 'V (SEQUENCE 'VOLUME *BASE-STOCK* T))\n"
                                  "(SET 'OI (SEQUENCE 'OPENINTEREST *BASE-STOCK* T))\n"
                                  "(SET 'D (ACTIVEXSEQUENCE 'KZCalendar.TradingDayOfMonth O H L C V OI 0 0 0))\n"
                                  "(SEQUENCE 'REALSEQUENCECONSTANTEQUAL D "
                               << c.days << " 1)\n";
        const ProgramRun search = run_suite_program("sievescan", {"-q", "-n", program});
        EXPECT_EQ(search.exit_code, 0) << search.err;
        EXPECT_EQ(search.out, c.hits) << c.days;
    }
    // Removes the keys again so that this test leaves no plug-in registered.
    EXPECT_EQ(run_suite_program("regsvr", {"-u", module_path()}).exit_code, 0);
}

} // namespace
