// The reference and BSTR holders: each reference counted once and released once, whatever
// path the holder takes (adopted, shared, copied, moved, replaced through an out-parameter,
// handed back).
#include <platform/com/com.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::com::Bstr;
using platform::com::Ref;

struct ITicker : IUnknown {
    static constexpr IID iid = platform::com::make_guid("5B1C3E20-7A41-4F0B-9C11-2D7E5A0B6C01");
};
struct IOther : IUnknown {
    static constexpr IID iid = platform::com::make_guid("5B1C3E20-7A41-4F0B-9C11-2D7E5A0B6C02");
};

// Counts its references and never deletes itself, so a test can read the count at the end.
struct Counted : ITicker {
    ULONG refs = 1; // the one its maker hands out
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == ITicker::iid) {
            AddRef();
            *object = static_cast<ITicker*>(this);
            return S_OK;
        }
        // Written although the call fails: a holder must not keep it.
        *object = reinterpret_cast<void*>(0x1);
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};

TEST(Ref, AdoptedReferenceIsReleasedOnceAndSharedOneIsCountedFirst) {
    Counted object;
    {
        auto adopted = Ref<ITicker>::adopt(&object);
        EXPECT_EQ(object.refs, 1u);
        auto shared = Ref<ITicker>::share(&object);
        EXPECT_EQ(object.refs, 2u);
        EXPECT_EQ(shared.get(), &object);
    }
    EXPECT_EQ(object.refs, 0u);

    Ref<ITicker> empty = Ref<ITicker>::share(nullptr);
    EXPECT_FALSE(empty);
}

TEST(Ref, CopiesCountMovesHandOverAndAssignmentReleasesWhatWasHeld) {
    Counted first, second;
    {
        auto a = Ref<ITicker>::adopt(&first);
        Ref<ITicker> copy = a;
        EXPECT_EQ(first.refs, 2u);
        Ref<ITicker> moved = std::move(copy);
        EXPECT_EQ(first.refs, 2u);
        EXPECT_FALSE(copy);

        moved = Ref<ITicker>::adopt(&second);
        EXPECT_EQ(first.refs, 1u);
        EXPECT_EQ(second.refs, 1u);

        a = a; // self-assignment keeps the one reference
        EXPECT_EQ(first.refs, 1u);
        a = nullptr;
        EXPECT_EQ(first.refs, 0u);
    }
    EXPECT_EQ(second.refs, 0u);
}

TEST(Ref, OutParameterReleasesWhatWasHeldAndHoldsWhatTheCallStored) {
    Counted old_object, new_object;
    auto held = Ref<ITicker>::adopt(&old_object);
    ITicker** slot = held.put();
    EXPECT_EQ(old_object.refs, 0u);
    EXPECT_EQ(*slot, nullptr);
    new_object.QueryInterface(ITicker::iid, held.put_void());
    EXPECT_EQ(held.get(), &new_object);
    EXPECT_EQ(new_object.refs, 2u);
    held.reset();
    EXPECT_EQ(new_object.refs, 1u);
}

TEST(Ref, DetachHandsTheReferenceOverUncounted) {
    Counted object;
    ITicker* raw = nullptr;
    {
        auto held = Ref<ITicker>::adopt(&object);
        raw = held.detach();
        EXPECT_FALSE(held);
    }
    EXPECT_EQ(raw, &object);
    EXPECT_EQ(object.refs, 1u);
}

TEST(Ref, QueryHoldsTheOtherInterfaceOrNothing) {
    Counted object;
    {
        auto held = Ref<ITicker>::adopt(&object);
        HRESULT hr = E_FAIL;
        Ref<IUnknown> unknown = held.query<IUnknown>(&hr);
        EXPECT_EQ(hr, S_OK);
        EXPECT_TRUE(unknown);
        EXPECT_EQ(object.refs, 2u);

        Ref<IOther> other = held.query<IOther>(&hr);
        EXPECT_EQ(hr, E_NOINTERFACE);
        EXPECT_FALSE(other); // not the pointer the failing call wrote
        EXPECT_EQ(object.refs, 2u);
    }
    EXPECT_EQ(object.refs, 0u);

    HRESULT hr = S_OK;
    EXPECT_FALSE(Ref<ITicker>().query<IUnknown>(&hr));
    EXPECT_EQ(hr, E_POINTER);
}

// Freeing twice or never shows under the address sanitizer's leak and double-free checks.
TEST(Bstr, HoldsOneStringThroughMovesOutParametersAndDetach) {
    const std::string cp932 = "銘柄"; // CP932 bytes in the program
    Bstr text = Bstr::from_cp932(cp932);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.view(), u"銘柄");
    EXPECT_EQ(text.cp932(), cp932);

    Bstr moved = std::move(text);
    EXPECT_FALSE(text);
    EXPECT_EQ(text.cp932(), "");
    EXPECT_EQ(moved.view(), u"銘柄");

    BSTR* slot = moved.put(); // the old string is freed, the slot is empty for the call
    EXPECT_EQ(*slot, nullptr);
    *slot = SysAllocString(u"1301");
    EXPECT_EQ(moved.view(), u"1301");

    BSTR handed = moved.detach();
    EXPECT_FALSE(moved);
    EXPECT_EQ(SysStringLen(handed), 4u);
    Bstr again = Bstr::adopt(handed);
    again = Bstr::from_utf16(u"日経平均");
    EXPECT_EQ(SysStringLen(again.get()), 4u);
}

// The strings a failed call leaves are freed with the holder (the leak check would see them).
TEST(ExceptionInfo, StartsEmptyAndFreesWhatACallLeft) {
    platform::com::ExceptionInfo exception;
    EXCEPINFO* slot = &exception;
    EXPECT_EQ(slot->bstrDescription, nullptr);
    EXPECT_EQ(slot->pfnDeferredFillIn, nullptr);
    EXPECT_EQ(slot->scode, S_OK);
    slot->bstrSource = SysAllocString(u"CorvaneTest.Widget.1");
    slot->bstrDescription = SysAllocString(u"失敗しました。");
    slot->bstrHelpFile = SysAllocString(u"widget.chm");
}

} // namespace
