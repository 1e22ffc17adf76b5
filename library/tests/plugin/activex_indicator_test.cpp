// ActiveXIndicator against the test plug-in (testing/test_indicator_plugin), registered as
// "TestPlug.Indicator" and bound by its upper-cased ProgID as the search tool passes it. Each
// test sets the plug-in's declarations and behaviour and reads back what it was given; every
// test ends with the thread's COM initialisation balanced.
#include "test_indicator.h"

#include <ledra/activex_indicator.h>
#include <ledra/stock.h>

#include <platform/com/runtime.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using ledra::ActiveXIndicator;
using ledra::Date;
using ledra::RealSequence;
using ledra::Stock;

constexpr const char* bound_name = "TESTPLUG.INDICATOR";
constexpr double none = 1e100;

// A constant price series over [first, end), with an outcome and a base instrument of its own.
class Series : public RealSequence {
public:
    // Positions are absolute, not offsets from first. Flags outside [first, end) stay as the base
    // class set them, so the range has to lie within the window that values_ and invalid_ cover.
    Series(int first, int end, float value, int result = 0, const Stock* base = nullptr) : result_(result), base_(base)
    {
        begin_ = first;
        end_ = end;
        for (int p = first; p < end; ++p) {
            values_[p] = value;
            invalid_[p] = 0;
        }
    }
    // Changes the flag alone and leaves the value in place, so a reader that ignores validity
    // would still see a plausible price here.
    void drop(int p) { invalid_[p] = 1; }
    // The data is laid down in the constructor, so there is nothing to compute. The stored result
    // is handed back unchanged, which lets a test make one chosen input fail with a recognisable
    // code.
    int set_node(int, int) override { return result_; }
    const Stock* base_stock() const override { return base_; }

private:
    int result_;
    // Not owned: the instrument has to outlive the series, because base_stock hands out this same
    // pointer.
    const Stock* base_;
};

// The six values 1 to 6 differ so that a swapped or missing input shows in the computed number.
// Indicators are given pointers to these members, so a Prices object has to live until the last
// set on the indicator.
struct Prices {
    Series open, high, low, close, volume, open_interest;
    explicit Prices(int first = 100, int end = 200)
        : open(first, end, 1), high(first, end, 2), low(first, end, 3), close(first, end, 4), volume(first, end, 5),
          open_interest(first, end, 6)
    {
    }
};

// Rebuilds the whole text of the failure box, so the tests compare it exactly. The code is passed
// as text because its lower-case hexadecimal form is part of what is checked. The detail takes a
// line of its own and is left out entirely when null.
std::string box_text(const char* method, const char* code, const char* detail = nullptr,
                     const char* prog_id = bound_name)
{
    std::string text = "IndicatorPlugのメソッドの呼び出しに失敗しました。\n\nクラス ";
    text += prog_id;
    text += "\nメソッド ";
    text += method;
    text += "\nコード ";
    text += code;
    if (detail) text += std::string("\n") + detail;
    return text;
}

// Loads and registers the plug-in once for the suite and keeps its two entry points in static
// members. The plug-in's state therefore outlives a single test, and SetUp has to put the defaults
// back before each one.
class Plugin : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without the environment variable the path is taken relative to the working directory,
        // giving ./../lib/test_indicator_plugin.so.
        const char* bin = std::getenv("CORVANE_BIN_DIR");
        const std::string path = std::string(bin ? bin : ".") + "/../lib/test_indicator_plugin.so";
        void* module = platform::com::load_module(path);
        ASSERT_NE(module, nullptr) << path;
        auto reg = reinterpret_cast<DllRegisterServerFunction>(platform::com::module_symbol(module, "DllRegisterServer"));
        set_up_ = reinterpret_cast<TestIndicatorSetUpFunction>(platform::com::module_symbol(module, "TestIndicatorSetUp"));
        recorded_ =
            reinterpret_cast<TestIndicatorRecordedFunction>(platform::com::module_symbol(module, "TestIndicatorRecorded"));
        ASSERT_TRUE(reg && set_up_ && recorded_);
        ASSERT_EQ(reg(), S_OK);
    }
    void SetUp() override
    {
        // The pointer is still null when loading the module failed. Stopping here keeps plug from
        // calling through it.
        ASSERT_TRUE(set_up_);
        plug(TestIndicatorSetup{});
    }
    // CoInitialize answers S_OK when the thread has no initialisation outstanding and S_FALSE when
    // one is left over. The indicators are locals of the test bodies, so they are already
    // destroyed when this runs. A leaked or doubled count is thus reported by the test that caused
    // it.
    void TearDown() override
    {
        // Every initialisation the indicators began has been ended: the thread starts afresh.
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        CoUninitialize();
    }

    // Handing over a setup also starts the record afresh: the tests that plug inside a loop expect
    // calc_calls to be 1 in every round.
    static void plug(const TestIndicatorSetup& setup) { set_up_(&setup); }
    static const TestIndicatorRecord& record() { return *recorded_(); }

    // init with the series a plug-in of n inputs needs.
    static HRESULT init(ActiveXIndicator& ind, Prices& p)
    {
        return ind.init(bound_name, &p.open, &p.high, &p.low, &p.close, &p.volume, &p.open_interest);
    }

    // Collects the message boxes instead of showing them. It is created anew for each test but not
    // for each round of a loop, which is why looping tests clear it themselves.
    testing_support::MessageBoxRecorder boxes_;

private:
    static inline TestIndicatorSetUpFunction set_up_ = nullptr;
    static inline TestIndicatorRecordedFunction recorded_ = nullptr;
};

// The requested length is held to 1 through 8192 and then lowered by one: 20 gives 19, -5 gives 0
// and 100000 gives 8191. The limit has to come before the subtraction, since taking 1 from the
// smallest LONG would overflow. A plug-in without the property counts as asking for 128 days,
// hence 127.
TEST_F(Plugin, InputsAreRegisteredWithReqLengthLessOne)
{
    const struct {
        LONG req_length;
        int lag;
    } cases[] = {
        {0, 127}, // the plug-in has no ReqLength
        {20, 19}, {1, 0}, {8192, 8191}, {-5, 0}, {-2147483647 - 1, 0}, {100000, 8191}, {2147483647, 8191},
    };
    for (const auto& c : cases) {
        TestIndicatorSetup setup;
        setup.num_in_sequences = 4;
        setup.req_length = c.req_length;
        plug(setup);
        Prices p;
        ActiveXIndicator ind;
        ASSERT_EQ(init(ind, p), 0);
        for (Series* s : {&p.open, &p.high, &p.low, &p.close})
            EXPECT_EQ(s->requested_days_recursively(), c.lag) << c.req_length;
        EXPECT_EQ(p.volume.requested_days_recursively(), 0) << "not an input";
    }
    EXPECT_TRUE(boxes_.boxes().empty());
}

// A plug-in of one input receives the close, not the open, so the first case expects 4. The other
// counts take open, high, low and close in that order, then volume, then open interest.
TEST_F(Plugin, CalcTakesTheSeriesInItsOrder)
{
    // The plug-in reads its inputs as the digits of one number: open 1, high 2, low 3, close 4,
    // volume 5, open interest 6.
    const struct {
        LONG n;
        double value;
    } cases[] = {{1, 4}, {4, 1234}, {5, 12345}, {6, 123456}};
    // The plug-in may fill the array it is given or put its own in its place; both ways have to
    // lead to the same values and range.
    for (bool replace : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.n << (replace ? " replacing the result" : ""));
            TestIndicatorSetup setup;
            setup.num_in_sequences = c.n;
            setup.replace_result = replace;
            plug(setup);
            Prices p;
            ActiveXIndicator ind;
            ASSERT_EQ(init(ind, p), 0);
            EXPECT_EQ(ind.set(0, 8192), 0);
            EXPECT_EQ(ind.begin(), 100);
            EXPECT_EQ(ind.end(), 200);
            for (int pos = 100; pos < 200; ++pos) {
                ASSERT_TRUE(ind.is_valid(pos)) << pos;
                ASSERT_FLOAT_EQ(ind.get(pos), static_cast<float>(c.value)) << pos;
            }
            EXPECT_EQ(record().calc_calls, 1);
            EXPECT_EQ(record().inputs, c.n);
            EXPECT_TRUE(record().result_prefilled);
        }
}

// Each row gives the four inputs' outcomes and the code that set must pass on. Close -3 wins over
// open -7, open -7 over high -8, and high -8 over low -9, which fixes the order as close, open,
// high, low. This differs from the order in which Calc receives them.
TEST_F(Plugin, InputsRegisterCloseFirst)
{
    // An input that fails stops the computation at the first one in registration order.
    const struct {
        int open, high, low, close;
        int result;
    } cases[] = {{-7, 0, 0, -3, -3}, {-7, -8, 0, 0, -7}, {0, -8, -9, 0, -8}, {0, 0, -9, 0, -9}};
    TestIndicatorSetup setup;
    setup.num_in_sequences = 4;
    plug(setup);
    for (const auto& c : cases) {
        Series open(100, 200, 1, c.open), high(100, 200, 2, c.high), low(100, 200, 3, c.low),
            close(100, 200, 4, c.close);
        ActiveXIndicator ind;
        ASSERT_EQ(ind.init(bound_name, &open, &high, &low, &close, nullptr, nullptr), 0);
        EXPECT_EQ(ind.set(0, 8192), c.result);
    }
    // The setup was plugged once before the loop, so this covers all four rounds: one failing
    // input is enough to keep Calc from being called.
    EXPECT_EQ(record().calc_calls, 0);
}

// The result begins at the latest begin, 20 from the open, and ends with the close at 100,
// although the open stops at 90. That makes 80 elements. The input arrays are not trimmed to this
// range: each keeps its own bounds, so the plug-in has to index them by position.
TEST_F(Plugin, ResultSpansTheLatestBeginToTheClosesEnd)
{
    TestIndicatorSetup setup;
    setup.num_in_sequences = 4;
    plug(setup);
    Series open(20, 90, 1), high(0, 100, 2), low(0, 100, 3), close(10, 100, 4);
    // Makes a hole inside the range, so that an invalid close is tested apart from an input that
    // has ended.
    close.drop(50);
    ActiveXIndicator ind;
    ASSERT_EQ(ind.init(bound_name, &open, &high, &low, &close, nullptr, nullptr), 0);
    EXPECT_EQ(ind.set(0, 8192), 0);
    EXPECT_EQ(record().result_lower, 20);
    EXPECT_EQ(record().result_count, 80u);
    EXPECT_EQ(record().lower[0], 20); // open
    EXPECT_EQ(record().count[0], 70u);
    EXPECT_EQ(record().lower[3], 10); // close
    EXPECT_EQ(record().count[3], 90u);
    EXPECT_EQ(ind.begin(), 20);
    EXPECT_EQ(ind.end(), 100);
    for (int pos = 20; pos < 100; ++pos) {
        // No value where the close is invalid or the open has ended: the plug-in wrote 1e100.
        const bool valid = pos != 50 && pos < 90;
        EXPECT_EQ(ind.is_valid(pos), valid) << pos;
        if (valid) {
            EXPECT_FLOAT_EQ(ind.get(pos), 1234) << pos;
        }
    }
}

// Three ways to have nothing to compute. A bad count is reported in one box, while an open that
// begins where the close ends, at 200, leaves an empty range and fails silently. In each of them
// init still returns 0 and the failure comes from set as -1, so a caller cannot rely on init's
// result alone.
TEST_F(Plugin, NothingToComputeFailsWithoutCalling)
{
    struct Case {
        const char* name;
        LONG num_in_sequences, num_params;
        int open_begin;
        const char* method;
        const char* detail;
    } cases[] = {
        {"series count out of range", 2, 0, 100, "NumInSequences", "値は1、4、5、6のいずれかでなければなりません。"},
        {"parameter count out of range", 4, 4, 100, "NumParams", "値は0以上3以下でなければなりません。"},
        {"open begins at the close's end", 4, 0, 200, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        TestIndicatorSetup setup;
        setup.num_in_sequences = c.num_in_sequences;
        setup.num_params = c.num_params;
        plug(setup);
        boxes_.clear();
        Series open(c.open_begin, 300, 1), high(0, 300, 2), low(0, 300, 3), close(100, 200, 4);
        ActiveXIndicator ind;
        EXPECT_EQ(ind.init(bound_name, &open, &high, &low, &close, nullptr, nullptr), 0) << c.name;
        EXPECT_EQ(ind.set(0, 8192), -1) << c.name;
        EXPECT_EQ(record().calc_calls, 0) << c.name;
        if (c.method) {
            // Checked after both init and set, so the fault is shown once in total and not again
            // when the computation is refused.
            ASSERT_EQ(boxes_.boxes().size(), 1u) << c.name;
            // The code is "0" because the call itself succeeded; it is the value it returned that
            // is out of range.
            EXPECT_EQ(boxes_.boxes()[0].text, box_text(c.method, "0", c.detail)) << c.name;
            EXPECT_EQ(close.requested_days_recursively(), 0) << "no input registered: " << c.name;
        } else {
            EXPECT_TRUE(boxes_.boxes().empty()) << c.name;
        }
    }
    // An indicator that was never given a class refuses to compute, and does so without showing a
    // box or reaching the plug-in.
    ActiveXIndicator unbound;
    EXPECT_EQ(unbound.set(0, 8192), -1);
    EXPECT_EQ(record().calc_calls, 0);
}

// The plug-in fails with E_FAIL, yet the box shows 80020009: the code is that of the call as a
// whole, and the plug-in's own words come through in the description. The failure is reported once
// and Calc is not tried again.
TEST_F(Plugin, FailingCalcShowsItsDescription)
{
    for (bool replace : {false, true}) {
        TestIndicatorSetup setup;
        setup.calc_failure = E_FAIL;
        setup.calc_description = "期間が足りません。";
        setup.replace_result = replace; // the array the plug-in put in place is freed as well
        plug(setup);
        boxes_.clear();
        Prices p;
        ActiveXIndicator ind;
        ASSERT_EQ(init(ind, p), 0);
        EXPECT_EQ(ind.set(0, 8192), -1);
        ASSERT_EQ(boxes_.boxes().size(), 1u);
        const platform::MessageBoxRequest& box = boxes_.boxes()[0];
        EXPECT_EQ(box.caption, "IndicatorPlug");
        EXPECT_EQ(box.icon, platform::MbIcon::Warning);
        EXPECT_EQ(box.buttons, platform::MbButtons::Ok);
        EXPECT_EQ(box.text, box_text("Calc", "80020009", "期間が足りません。"));
        EXPECT_EQ(record().calc_calls, 1);
    }
}

// The close carries the base instrument, and its code, delivery and strike go to the plug-in as
// three puts before Calc. A plug-in that does not know these names is still computed, with no puts
// and no box. A put that fails stops the computation with -1, so Calc does not run with a half-set
// base.
TEST_F(Plugin, BaseInstrumentIsPutBeforeCalc)
{
    ledra::StockProperty prop;
    prop.set_code("8301");
    prop.delivery = Date(2005, 3, 11);
    prop.strike = -9000;
    Stock option;
    option.select(prop);
    // The instrument has to be found in the described database; otherwise the later checks would
    // be about a missing record rather than the puts.
    ASSERT_TRUE(option.index_rec());

    struct Case {
        const char* name;
        bool knows_base;
        HRESULT failure;
        int result, base_puts, calc_calls;
        const char* code;
    } cases[] = {
        {"known", true, S_OK, 0, 3, 1, nullptr},
        {"unknown names", false, S_OK, 0, 0, 1, nullptr},
        {"failing put", true, E_FAIL, -1, 0, 0, "80004005"},
    };
    for (const Case& c : cases) {
        TestIndicatorSetup setup;
        setup.knows_base = c.knows_base;
        setup.base_failure = c.failure;
        plug(setup);
        boxes_.clear();
        Series close(100, 200, 4, 0, &option);
        ActiveXIndicator ind;
        ASSERT_EQ(ind.init(bound_name, nullptr, nullptr, nullptr, &close, nullptr, nullptr), 0);
        EXPECT_EQ(ind.base_stock(), &option) << c.name;
        EXPECT_EQ(ind.set(0, 8192), c.result) << c.name;
        EXPECT_EQ(record().base_puts, c.base_puts) << c.name;
        EXPECT_EQ(record().calc_calls, c.calc_calls) << c.name;
        if (c.code) {
            ASSERT_EQ(boxes_.boxes().size(), 1u) << c.name;
            EXPECT_EQ(boxes_.boxes()[0].text, box_text("BaseCode, BaseDelivery, BaseStrike", c.code)) << c.name;
        } else {
            EXPECT_TRUE(boxes_.boxes().empty()) << c.name;
        }
        // Skipped when no put was recorded, since the base fields then hold nothing from this
        // round.
        if (c.base_puts) {
            EXPECT_STREQ(record().base_code, "8301");
            EXPECT_EQ(record().base_delivery, 38422.0); // 2005-03-11
            EXPECT_EQ(record().base_strike, -9000.0);
        }
    }
}

// The class name is shown as it was passed, without upper-casing. The failed init leaves the
// indicator unbound, and TearDown also checks that it left no COM initialisation behind.
TEST_F(Plugin, UnknownProgIdIsShownWithLowerCaseCode)
{
    Prices p;
    ActiveXIndicator ind;
    EXPECT_EQ(ind.init("NoSuch.Indicator", nullptr, nullptr, nullptr, &p.close, nullptr, nullptr), CO_E_CLASSSTRING);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, box_text("(クラスオブジェクト作成失敗)", "800401f3", nullptr, "NoSuch.Indicator"));
    EXPECT_FALSE(ind.is_bound());
    EXPECT_EQ(ind.set(0, 8192), -1);
}

// Sets parameters through one indicator and reads them through its copy after the first is gone,
// which shows that both refer to one plug-in object. Parameter 3 can be set and read although the
// plug-in declares two.
TEST_F(Plugin, PropertiesAndCopies)
{
    TestIndicatorSetup setup;
    setup.num_params = 2;
    plug(setup);
    Prices p;
    auto ind = std::make_unique<ActiveXIndicator>();
    ASSERT_EQ(init(*ind, p), 0);
    EXPECT_EQ(ind->num_params(), 2);
    long version = 0;
    EXPECT_EQ(ind->get_version(version), S_OK);
    EXPECT_EQ(version, 1);
    // A starting text that differs from the plug-in's shows that the call really wrote to the
    // string, not just that it returned S_OK.
    std::string description = "unchanged";
    EXPECT_EQ(ind->get_description(description), S_OK);
    EXPECT_EQ(description, "テスト指標");
    EXPECT_EQ(ind->set_param1(2.5), S_OK);
    EXPECT_EQ(ind->set_param3(-1), S_OK);

    // The copy holds the same object on its own reference and initialisation.
    ActiveXIndicator copy(*ind);
    // Destroying the first indicator before the copy is used would leave the copy with a released
    // object if it had not taken a reference of its own.
    ind.reset();
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE) << "the copy keeps the thread initialised";
    // An S_FALSE answer counts as an initialisation too, so it has to be undone here or TearDown
    // would find the thread still initialised.
    CoUninitialize();
    double value = 0;
    EXPECT_EQ(copy.get_param1(value), S_OK);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(copy.get_param3(value), S_OK);
    EXPECT_EQ(value, -1);
    // The copy also kept the inputs given to init. They are read here, so p must still be alive.
    EXPECT_EQ(copy.set(0, 8192), 0);
    EXPECT_EQ(record().calc_calls, 1);
}

} // namespace
