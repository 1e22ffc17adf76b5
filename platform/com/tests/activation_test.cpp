// Initialisation counts, GUID text, ProgID lookups, activation failures and error objects.
#include <platform/com/com.h>
#include <platform/com/server.h>
#include <platform/settings_store.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::Hive;
namespace settings = platform::settings;

// Tests how classes are found and activated, and how errors are passed to a caller. The ProgID and
// activation tests write registrations into the settings store under Software\Classes and then
// call the public functions that read them back. Fixtures provide an initialised thread, while the
// initialisation test makes its own calls because it checks the count itself. This class
// identifier serves as the common key, both as a GUID and as text built from it.
constexpr CLSID some_class = platform::com::make_guid("{0F009E3E-3D47-413B-8C00-637F5E1C8FF8}");

// Pairs one CoInitialize with one CoUninitialize around each test, so the per-thread count returns
// to where it was. SUCCEEDED also accepts S_FALSE, the answer on a thread that is already
// initialised.
class Initialised : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};

// Uses no fixture, because the first call must find a count of zero to return S_OK; an earlier
// initialisation would make it S_FALSE.
TEST(Initialisation, CountsPerThread) {
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    HRESULT other = E_FAIL;
    // The new thread gets S_OK although this one already counts two, which shows the count is kept
    // per thread. Joining first makes it valid to read other afterwards.
    std::thread([&] {
        other = CoInitialize(nullptr);
        CoUninitialize();
    }).join();
    EXPECT_EQ(other, S_OK);
    // Two calls match the two successful initialisations, S_FALSE included; with only one, the
    // thread would remain initialised and the refusal below would not occur.
    CoUninitialize();
    CoUninitialize();
    // Uninitialised again: activation refuses.
    void* object = nullptr;
    // The expected error is the missing initialisation and not an unregistered class, so that
    // check has to come before the lookup.
    EXPECT_EQ(CoCreateInstance(some_class, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
}

TEST(Guid, TextIsBracedUpperCaseAndReadsBack) {
    // 38 characters of braced text plus the terminator. With room for only 38 the function returns
    // 0 instead of cutting the text short.
    OLECHAR text[39];
    EXPECT_EQ(StringFromGUID2(some_class, text, 39), 39);
    EXPECT_EQ(std::u16string_view(text), u"{0F009E3E-3D47-413B-8C00-637F5E1C8FF8}");
    EXPECT_EQ(StringFromGUID2(some_class, text, 38), 0);
    CLSID back{};
    EXPECT_EQ(CLSIDFromString(u"{0f009e3e-3d47-413b-8c00-637f5e1c8ff8}", &back), S_OK);
    EXPECT_EQ(back, some_class);
    // Each text breaks one rule: the last group is a digit short, a plus sign replaces a hyphen,
    // or G is not a hexadecimal digit.
    for (const char16_t* bad : {u"{0F009E3E-3D47-413B-8C00-637F5E1C8FF}", u"{0F009E3E+3D47-413B-8C00-637F5E1C8FF8}",
                                u"{0F009E3E-3D47-413B-8C00-637F5E1C8FFG}"})
        EXPECT_EQ(CLSIDFromString(bad, &back), CO_E_CLASSSTRING)
            << platform::com::cp932_from_bstr(const_cast<BSTR>(bad));
}

// Fills the machine hive with registrations for both directions: ProgIDs that name a CLSID
// directly, through CurVer, in a loop or with unusable text, and one CLSID key that leads back to
// a ProgID.
class ProgIds : public Initialised {
protected:
    void SetUp() override {
        // Hides the base SetUp, so it must be called explicitly or the thread would stay
        // uninitialised while TearDown still uninitialises it.
        Initialised::SetUp();
        const std::string clsid = platform::com::guid_text(some_class);
        ASSERT_TRUE(settings::set_string(Hive::Machine, "Software\\Classes\\KZCalendar.DayOfWeek.1\\CLSID", "", clsid));
        ASSERT_TRUE(settings::set_string(Hive::Machine, "Software\\Classes\\KZCalendar.DayOfWeek\\CLSID", "", clsid));
        ASSERT_TRUE(
            settings::set_string(Hive::Machine, "Software\\Classes\\Quoterra.Prices\\CurVer", "", "Quoterra.Prices.1"));
        ASSERT_TRUE(settings::set_string(Hive::Machine, "Software\\Classes\\Quoterra.Prices.1\\CLSID", "", clsid));
        // Loop.A and Loop.B name each other and neither has a CLSID, so a lookup that kept
        // following CurVer would not end.
        ASSERT_TRUE(settings::set_string(Hive::Machine, "Software\\Classes\\Loop.A\\CurVer", "", "Loop.B"));
        ASSERT_TRUE(settings::set_string(Hive::Machine, "Software\\Classes\\Loop.B\\CurVer", "", "Loop.A"));
        ASSERT_TRUE(settings::set_string(Hive::Machine, "Software\\Classes\\Broken.Class\\CLSID", "", "not a guid"));
        ASSERT_TRUE(settings::set_string(Hive::Machine, "Software\\Classes\\CLSID\\" + clsid + "\\ProgID", "",
                                         "KZCalendar.DayOfWeek.1"));
    }
};

// Checks the forward lookup by table, then the reverse one. Quoterra.Prices takes one CurVer step
// to Quoterra.Prices.1, which has a CLSID; Loop.A takes one step to Loop.B, finds none there and
// fails.
TEST_F(ProgIds, ResolveThroughClsidOrCurVerWithoutCase) {
    struct Case {
        const char16_t* prog_id;
        HRESULT hr;
    } cases[] = {
        {u"KZCalendar.DayOfWeek.1", S_OK},
        {u"KZCALENDAR.DAYOFWEEK", S_OK}, // key names compare without case
        {u"Quoterra.Prices", S_OK},      // only CurVer: followed once
        {u"Loop.A", CO_E_CLASSSTRING},   // CurVer is followed once, not around a loop
        {u"No.Such.Class", CO_E_CLASSSTRING},
        {u"Broken.Class", CO_E_CLASSSTRING},
        {u"", CO_E_CLASSSTRING},
        {u"CLSID\\{0F009E3E-3D47-413B-8C00-637F5E1C8FF8}", CO_E_CLASSSTRING}, // not a ProgID
    };
    for (const Case& c : cases) {
        CLSID clsid{};
        const HRESULT hr = CLSIDFromProgID(c.prog_id, &clsid);
        EXPECT_EQ(hr, c.hr) << platform::com::cp932_from_bstr(const_cast<BSTR>(c.prog_id));
        // The identifier is compared only on success; the table expects nothing of its contents
        // after an error.
        if (hr == S_OK) {
            EXPECT_EQ(clsid, some_class);
        }
    }
    LPOLESTR prog_id = nullptr;
    EXPECT_EQ(ProgIDFromCLSID(some_class, &prog_id), S_OK);
    EXPECT_EQ(std::u16string_view(prog_id), u"KZCalendar.DayOfWeek.1");
    // The returned string belongs to the caller and is released with CoTaskMemFree, not
    // SysFreeString.
    CoTaskMemFree(prog_id);
    EXPECT_EQ(ProgIDFromCLSID(CLSID_NULL, &prog_id), REGDB_E_CLASSNOTREG);
    constexpr CLSID valued = platform::com::make_guid("4F5D7083-E69E-11D1-A405-0080C88597E5");
    // Here ProgID is a value on the CLSID key itself, whereas the fixture stores it as a subkey.
    // Both layouts must resolve.
    ASSERT_TRUE(settings::set_string(Hive::Machine, "Software\\Classes\\CLSID\\" + platform::com::guid_text(valued),
                                     "ProgID", "Quoterra.Calendar.1"));
    EXPECT_EQ(ProgIDFromCLSID(valued, &prog_id), S_OK);
    EXPECT_EQ(std::u16string_view(prog_id), u"Quoterra.Calendar.1");
    CoTaskMemFree(prog_id);
}

// The same ProgID exists in both hives with different identifiers, so getting mine back proves
// that the user hive wins over the machine entry.
TEST_F(ProgIds, UserRegistrationsComeFirst) {
    constexpr CLSID mine = platform::com::make_guid("D042F132-B62C-4D2F-85B8-758905F1FA52");
    ASSERT_TRUE(settings::set_string(Hive::User, "Software\\Classes\\KZCalendar.DayOfWeek.1\\CLSID", "",
                                     platform::com::guid_text(mine)));
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"KZCalendar.DayOfWeek.1", &clsid), S_OK);
    EXPECT_EQ(clsid, mine);
}

// Separates two failures: REGDB_E_CLASSNOTREG when no usable registration suits the requested
// context, and CO_E_DLLNOTFOUND when one exists but its module cannot be used. A relative path
// counts as the second kind.
TEST_F(Initialised, ActivationFailures) {
    struct Case {
        const char* name;
        const char* module; // InprocServer32, nullptr for no registration
        DWORD context;
        HRESULT hr;
    } cases[] = {
        {"unregistered", nullptr, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
        {"local server only", "/nonexistent/module.so", CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG},
        {"module missing", "/nonexistent/module.so", CLSCTX_SERVER, CO_E_DLLNOTFOUND},
        {"relative module path", "module.so", CLSCTX_INPROC_SERVER, CO_E_DLLNOTFOUND},
    };
    for (const Case& c : cases) {
        const std::string key = "Software\\Classes\\CLSID\\" + platform::com::guid_text(some_class);
        // Removes what the previous case registered, so that each row sees only its own module
        // entry.
        settings::delete_tree(Hive::Machine, key);
        if (c.module) {
            ASSERT_TRUE(settings::set_string(Hive::Machine, key + "\\InprocServer32", "", c.module));
        }
        IUnknown* object = nullptr;
        EXPECT_EQ(CoCreateInstance(some_class, nullptr, c.context, IID_IUnknown, reinterpret_cast<void**>(&object)),
                  c.hr)
            << c.name;
        EXPECT_EQ(object, nullptr) << c.name;
    }
}

TEST(ErrorObject, IsHandedOverOncePerThread) {
    EXPECT_EQ(platform::com::report_error(E_FAIL, "メモリが足りません。", "Quoterra.Prices.1", "qterra.chm", 0x50001),
              E_FAIL);
    // Starts as a non-null marker, so the null check proves that GetErrorInfo wrote the pointer
    // and did not merely leave it alone.
    IErrorInfo* elsewhere = reinterpret_cast<IErrorInfo*>(1);
    std::thread([&] { GetErrorInfo(0, &elsewhere); }).join();
    EXPECT_EQ(elsewhere, nullptr); // another thread has its own (none)

    IErrorInfo* info = nullptr;
    // Fetching transfers the error object to the caller, who must release it, and empties the
    // thread's slot.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR text = nullptr;
    info->GetDescription(&text);
    EXPECT_EQ(platform::com::bstr_view(text), u"メモリが足りません。");
    SysFreeString(text);
    info->GetSource(&text);
    EXPECT_EQ(platform::com::bstr_view(text), u"Quoterra.Prices.1");
    SysFreeString(text);
    info->GetHelpFile(&text);
    EXPECT_EQ(platform::com::bstr_view(text), u"qterra.chm");
    SysFreeString(text);
    DWORD context = 0;
    info->GetHelpContext(&context);
    EXPECT_EQ(context, 0x50001u);
    info->Release();
    // info still holds the old pointer here, so the null check after it shows that an empty slot
    // also resets the output.
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
    EXPECT_EQ(info, nullptr);
}

} // namespace
