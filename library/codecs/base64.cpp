#include <ledra/base64.h>

namespace ledra {
namespace {

const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(int c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == ',') return 62;
    if (c == '/' || c == '.') return 63;
    return -1;
}

} // namespace

int textize(__BitStream* output, __BitStream* input) {
    for (;;) {
        int bytes[3];
        int n = 0;
        while (n < 3 && (bytes[n] = bstream_getc(input)) >= 0)
            ++n;
        if (n == 0) return 0;
        unsigned long group = 0;
        for (int i = 0; i < 3; ++i)
            group = (group << 8) | static_cast<unsigned long>(i < n ? bytes[i] : 0);
        // n bytes carry 8n bits: n + 1 characters hold them.
        for (int i = 0; i <= n; ++i)
            if (bstream_putc(alphabet[(group >> (18 - 6 * i)) & 0x3F], output) < 0) return -1;
        if (n < 3) return 0;
    }
}

int untextize(__BitStream* output, __BitStream* input) {
    for (;;) {
        unsigned long group = 0;
        int n = 0;
        while (n < 4) {
            const int c = bstream_getc(input);
            if (c < 0) break;
            const int value = sextet(c);
            if (value < 0) return -1;
            group = (group << 6) | static_cast<unsigned long>(value);
            ++n;
        }
        if (n < 4) group <<= 6 * (4 - n);
        // n characters carry 6n bits: n - 1 whole bytes.
        for (int i = 0; i < n - 1; ++i)
            if (bstream_putc(static_cast<int>((group >> (16 - 8 * i)) & 0xFF), output) < 0) return -1;
        if (n < 4) return 0;
    }
}

} // namespace ledra
