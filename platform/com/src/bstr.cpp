// BSTR: a 4-byte byte count, the UTF-16 units, and a terminating null unit; the pointer
// handed out points at the units.
#include <platform/com/automation.h>
#include <platform/text_encoding.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t prefix = sizeof(std::uint32_t);

// The stored length leaves out prefix and terminator: "Hi" stores 4, takes 10 bytes, and the
// result points at offset 4.
BSTR allocate(const void* bytes, std::size_t byte_length) {
    // Keeps the length within its 32-bit prefix and the sum below from wrapping.
    if (byte_length > std::numeric_limits<std::uint32_t>::max() - prefix - 2) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(prefix + byte_length + 2));
    if (!block) return nullptr;
    const auto length32 = static_cast<std::uint32_t>(byte_length);
    std::memcpy(block, &length32, prefix);
    // Null bytes ask for a zeroed buffer of the given length.
    if (bytes)
        std::memcpy(block + prefix, bytes, byte_length);
    else
        std::memset(block + prefix, 0, byte_length);
    // Set bytewise because an odd byte length leaves the terminator unaligned.
    block[prefix + byte_length] = 0;
    block[prefix + byte_length + 1] = 0;
    return reinterpret_cast<BSTR>(block + prefix);
}

// Needs a non-null BSTR; callers check first.
std::uint32_t byte_length(BSTR bstr) {
    std::uint32_t length;
    std::memcpy(&length, reinterpret_cast<const unsigned char*>(bstr) - prefix, prefix);
    return length;
}

} // namespace

BSTR SysAllocString(const OLECHAR* text) {
    // Null stays null, whereas empty text yields a real BSTR of length 0.
    if (!text) return nullptr;
    std::size_t length = 0;
    while (text[length])
        ++length;
    return allocate(text, length * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    return allocate(text, static_cast<std::size_t>(length) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) {
    return allocate(bytes, length);
}

int SysReAllocString(BSTR* bstr, const OLECHAR* text) {
    if (!bstr) return 0;
    // Copied before the old string is freed, so text may point into *bstr, and a failed allocation
    // leaves *bstr intact.
    BSTR copy = SysAllocString(text ? text : u"");
    if (!copy) return 0;
    SysFreeString(*bstr);
    *bstr = copy;
    return 1;
}

void SysFreeString(BSTR bstr) {
    if (bstr) std::free(reinterpret_cast<unsigned char*>(bstr) - prefix);
}

UINT SysStringLen(BSTR bstr) {
    // An odd trailing byte is dropped: 5 bytes count as 2 units.
    return bstr ? byte_length(bstr) / sizeof(OLECHAR) : 0;
}

UINT SysStringByteLen(BSTR bstr) {
    return bstr ? byte_length(bstr) : 0;
}

namespace platform::com {

BSTR bstr_from_cp932(std::string_view cp932) {
    std::u16string wide = platform::text::cp932_to_utf16(cp932);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::u16string_view bstr_view(BSTR bstr) {
    // The length comes from the prefix, so embedded nulls survive.
    return bstr ? std::u16string_view(bstr, SysStringLen(bstr)) : u"";
}

std::string cp932_from_bstr(BSTR bstr) {
    return platform::text::utf16_to_cp932(bstr_view(bstr));
}

} // namespace platform::com
