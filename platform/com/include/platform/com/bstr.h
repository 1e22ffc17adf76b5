#pragma once
// One BSTR, freed when the holder goes: what a call hands over through a BSTR* parameter, or a
// text made for a call that only borrows it.
//
//   Bstr name;
//   info->GetDescription(name.put());
//   std::string text = name.cp932();
#include <platform/com/automation.h>

#include <string>
#include <string_view>
#include <utility>

namespace platform::com {

class Bstr {
public:
    Bstr() = default;
    // Takes over a BSTR the caller owns.
    static Bstr adopt(BSTR bstr) {
        Bstr held;
        held.bstr_ = bstr;
        return held;
    }
    // A new BSTR of CP932 text; empty (null) only when out of memory.
    static Bstr from_cp932(std::string_view cp932) { return adopt(bstr_from_cp932(cp932)); }
    // A new BSTR of UTF-16 text; empty (null) only when out of memory.
    static Bstr from_utf16(std::u16string_view text) {
        return adopt(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
    }

    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : bstr_(other.detach()) {}
    Bstr& operator=(Bstr&& other) noexcept {
        if (this != &other) {
            reset();
            bstr_ = other.detach();
        }
        return *this;
    }
    ~Bstr() { reset(); }

    BSTR get() const { return bstr_; }
    explicit operator bool() const { return bstr_ != nullptr; }
    // A null BSTR reads as the empty text.
    std::u16string_view view() const { return bstr_view(bstr_); }
    std::string cp932() const { return cp932_from_bstr(bstr_); }

    void reset() { SysFreeString(std::exchange(bstr_, nullptr)); }
    // Hands the BSTR over to the caller, who must free it; the holder is empty after.
    [[nodiscard]] BSTR detach() { return std::exchange(bstr_, nullptr); }
    // For a call that returns a new BSTR through a BSTR* parameter: what was held is freed first.
    BSTR* put() {
        reset();
        return &bstr_;
    }

private:
    BSTR bstr_ = nullptr;
};

} // namespace platform::com
