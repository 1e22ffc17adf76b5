#include <platform/text_encoding.h>

#include <platform/file_io.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <mutex>
#include <unistd.h>

namespace platform::text {

namespace {

constexpr const char* utf16_name = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One conversion descriptor per direction and thread: iconv_t keeps state and is not
// safe to share between threads, and opening one per call costs more than the call.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// How many input bytes one unconvertible character spans, so that it is replaced by one
// replacement character, never dropped and never split into several.
using SkipFn = std::size_t (*)(const unsigned char* p, std::size_t left);

std::size_t skip_cp932(const unsigned char* p, std::size_t left) {
    if (left >= 2 && is_cp932_lead(p[0]) && p[1] >= 0x40 && p[1] <= 0xFC && p[1] != 0x7F) return 2;
    return 1;
}

// The longest prefix of a well-formed sequence (Unicode's "maximal subpart"), at least one
// byte: a truncated character is one replacement, a stray byte another.
std::size_t skip_utf8(const unsigned char* p, std::size_t left) {
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (p[0] >= 0xC2 && p[0] <= 0xDF) {
        n = 2;
    } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        n = 3;
        if (p[0] == 0xE0) low = 0xA0;
        if (p[0] == 0xED) high = 0x9F;
    } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        n = 4;
        if (p[0] == 0xF0) low = 0x90;
        if (p[0] == 0xF4) high = 0x8F;
    }
    std::size_t i = 1;
    for (; i < n && i < left; ++i) {
        unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
        if (p[i] < lo || p[i] > hi) break;
    }
    return i;
}

std::size_t skip_utf16(const unsigned char* p, std::size_t left) {
    if (left < 2) return left;
    char16_t first;
    std::memcpy(&first, p, 2);
    if (first >= 0xD800 && first <= 0xDBFF && left >= 4) {
        char16_t second;
        std::memcpy(&second, p + 2, 2);
        if (second >= 0xDC00 && second <= 0xDFFF) return 4;
    }
    return 2;
}

// Converts with `cd`, writing `replacement` (already in the target encoding) for every
// character that cannot be converted. Returns false only when the converter is unusable.
bool convert(const Converter& conv, std::string_view in, std::string_view replacement, SkipFn skip, std::string& out) {
    out.clear();
    if (!conv.ok()) return false;
    iconv_t cd = conv.get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buffer[4096];
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        std::size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a truncated sequence at the end): replace one character.
        std::size_t n = skip(reinterpret_cast<const unsigned char*>(src), left);
        if (n == 0) n = left;
        src += n;
        left -= n;
        out.append(replacement);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state (none for these encodings, but it costs nothing).
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    return true;
}

std::string_view bytes_of(std::u16string_view s) {
    return {reinterpret_cast<const char*>(s.data()), s.size() * sizeof(char16_t)};
}

std::u16string to_u16(const std::string& bytes) {
    std::u16string out(bytes.size() / 2, u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

const std::string_view utf8_replacement = "\xEF\xBF\xBD";
const std::u16string_view utf16_replacement = u"\uFFFD";

// The terminal's encoding, from the user's locale without touching the program's global
// locale. A C/POSIX locale says nothing about the terminal: converting to ASCII would turn
// every Japanese character into '?', so it counts as unknown, and unknown means UTF-8.
const std::string& console_codeset() {
    static const std::string codeset = [] {
        std::string name;
        if (locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
            if (const char* cs = nl_langinfo_l(CODESET, loc)) name = cs;
            freelocale(loc);
        }
        if (name.empty() || name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII") name = "UTF-8";
        return name;
    }();
    return codeset;
}

bool is_utf8_name(const std::string& name) {
    return name == "UTF-8" || name == "utf8" || name == "UTF8";
}

} // namespace

std::string cp932_to_utf8(std::string_view cp932) {
    thread_local Converter conv("UTF-8", "CP932");
    std::string out;
    convert(conv, cp932, utf8_replacement, skip_cp932, out);
    return out;
}

bool is_cp932(std::string_view text) {
    // Code page 932 keeps the ASCII range as it is.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    // Code page 932 maps no character to U+FFFD: any in the result replaced a bad sequence.
    return cp932_to_utf16(text).find(u'\uFFFD') == std::u16string::npos;
}

std::string utf8_to_cp932(std::string_view utf8) {
    thread_local Converter conv("CP932", "UTF-8");
    std::string out;
    convert(conv, utf8, "?", skip_utf8, out);
    return out;
}

std::u16string cp932_to_utf16(std::string_view cp932) {
    thread_local Converter conv(utf16_name, "CP932");
    std::string out;
    convert(conv, cp932, bytes_of(utf16_replacement), skip_cp932, out);
    return to_u16(out);
}

std::string utf16_to_cp932(std::u16string_view utf16) {
    thread_local Converter conv("CP932", utf16_name);
    std::string out;
    convert(conv, bytes_of(utf16), "?", skip_utf16, out);
    return out;
}

std::u16string utf8_to_utf16(std::string_view utf8) {
    thread_local Converter conv(utf16_name, "UTF-8");
    std::string out;
    convert(conv, utf8, bytes_of(utf16_replacement), skip_utf8, out);
    return to_u16(out);
}

std::string utf16_to_utf8(std::u16string_view utf16) {
    thread_local Converter conv("UTF-8", utf16_name);
    std::string out;
    convert(conv, bytes_of(utf16), utf8_replacement, skip_utf16, out);
    return out;
}

std::string cut_cp932(std::string_view text, std::size_t limit) {
    text = text.substr(0, text.find('\0'));
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = is_cp932_lead(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + len > limit) break;
        i += len;
    }
    return std::string(text.substr(0, std::min(i, text.size())));
}

std::string for_console(std::string_view cp932, int fd) {
    if (!isatty(fd)) return std::string(cp932);
    const std::string& codeset = console_codeset();
    if (is_utf8_name(codeset)) return cp932_to_utf8(cp932);
    thread_local Converter conv(codeset.c_str(), "CP932");
    std::string out;
    if (!convert(conv, cp932, "?", skip_cp932, out)) return cp932_to_utf8(cp932);
    return out;
}

bool write_console(int fd, std::string_view cp932) {
    return write_all(fd, for_console(cp932, fd));
}

} // namespace platform::text
