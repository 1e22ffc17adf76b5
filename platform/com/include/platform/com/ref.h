#pragma once
// One counted reference to a component object, released when the holder goes. Every owner of
// an interface pointer outside the layer holds it in a Ref, so an early return or a throw
// cannot leak a reference and no caller pairs AddRef with Release by hand.
//
//   Ref<IDispatch> object;
//   HRESULT hr = unknown->QueryInterface(IID_IDispatch, object.put_void()); // an out-parameter
//   Ref<IErrorInfo> info = Ref<IErrorInfo>::adopt(raw);    // a reference already counted
//   Ref<IDispatch> mine = Ref<IDispatch>::share(borrowed); // a reference of its own
//
// Inside members of wx classes write platform::com::Ref: wxObject has a member named Ref.
#include <platform/com/interfaces.h>

#include <cstddef>
#include <utility>

namespace platform::com {

template <class I> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Takes over a reference the caller already counted (what a call returned).
    static Ref adopt(I* object) {
        Ref ref;
        ref.object_ = object;
        return ref;
    }
    // Counts a reference of its own to an object someone else holds.
    static Ref share(I* object) {
        if (object) object->AddRef();
        return adopt(object);
    }

    Ref(const Ref& other) : object_(other.object_) {
        if (object_) object_->AddRef();
    }
    Ref(Ref&& other) noexcept : object_(other.detach()) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() { reset(); }

    I* get() const { return object_; }
    I* operator->() const { return object_; }
    I& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Releases the reference held, if any.
    void reset() {
        if (I* object = std::exchange(object_, nullptr)) object->Release();
    }
    // Hands the reference over to the caller, who must release it; the holder is empty after.
    [[nodiscard]] I* detach() { return std::exchange(object_, nullptr); }
    // For a call that returns a new reference through an I** parameter: what was held is
    // released first, and whatever the call stores is then held.
    I** put() {
        reset();
        return &object_;
    }
    // The same for calls taking void** (QueryInterface, CoCreateInstance).
    void** put_void() { return reinterpret_cast<void**>(put()); }

    // The object's interface J, held; empty when it has none. `hr` gets QueryInterface's answer.
    template <class J> Ref<J> query(HRESULT* hr = nullptr) const {
        Ref<J> other;
        const HRESULT answer = object_ ? object_->QueryInterface(J::iid, other.put_void()) : E_POINTER;
        // A failing call may still have written to its out-parameter: that is no reference.
        if (FAILED(answer)) static_cast<void>(other.detach());
        if (hr) *hr = answer;
        return other;
    }

private:
    I* object_ = nullptr;
};

} // namespace platform::com
