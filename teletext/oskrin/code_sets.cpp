/*
 * Maps designation bytes to code sets, and character bytes to code page 932 codes. It works from
 * constant tables and arithmetic and keeps no state, so the functions can be called in any order.
 * The caller holds the four designated sets, fills them all from a macro byte or changes one from
 * a final byte, and then calls the conversion that fits the kind of the set in use. Kanji codes
 * are computed, except in rows 0x7C-0x7E, which are looked up in runs of listed positions.
 */
#include "code_sets.h"

#include <cstddef>

namespace oskrin {
namespace {

constexpr CodeSet K{CodeSet::Kanji};
constexpr CodeSet A{CodeSet::Alphanumeric};
constexpr CodeSet H{CodeSet::Hiragana};
constexpr CodeSet T{CodeSet::Katakana};
constexpr CodeSet M{CodeSet::Macro};
// Stands for sets without a conversion here; the decoder draws a black square for their
// characters.
constexpr CodeSet U{CodeSet::Unsupported};

// Indexed by the macro byte minus 0x60, each row giving G0 to G3. Every row keeps the macro set in
// G3, so another macro can still be reached after any of them.
constexpr std::array<Designations, 16> macros{{
    {K, A, H, M}, // 0x60, also the reset at the start of a body or header group
    {K, T, H, M},
    {K, U, H, M},
    {U, U, U, M},
    {U, U, U, M},
    {U, U, U, M},
    {U, U, U, M},
    {U, U, U, M},
    {U, U, U, M},
    {U, U, U, M},
    {U, U, U, M},
    {K, U, H, M},
    {K, U, H, M},
    {K, U, H, M},
    {T, H, A, M},
    {A, U, U, M},
}};

// Full-width forms of 0x21-0x7E as the code page maps them, with the yen sign for the
// backslash and the overline for the tilde.
constexpr std::uint16_t alphanumeric_table[94] = {
    0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144,
    0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, 0x8257, 0x8258, 0x8146, 0x8147, 0x8183,
    0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269,
    0x826A, 0x826B, 0x826C, 0x826D, 0x826E, 0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277,
    0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, 0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286,
    0x8287, 0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293, 0x8294,
    0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,
};

// Kana bytes 0x77-0x7E: iteration marks differ per set, the rest is shared punctuation.
constexpr std::uint16_t hiragana_extras[8] = {0x8154, 0x8155, 0x815B, 0x8142, 0x8175, 0x8176, 0x8141, 0x817F};
constexpr std::uint16_t katakana_extras[8] = {0x8152, 0x8153, 0x815B, 0x8142, 0x8175, 0x8176, 0x8141, 0x817F};

// A run of the kanji extras: consecutive JIS positions from `first`, with their codes listed
// in `codes`, or counting up from `first_code` when `codes` is null.
struct ExtraRun {
    std::uint16_t first;
    // Must equal the length of `codes` when that is set, because kanji_extra bounds its index by
    // this count alone.
    std::uint8_t count;
    std::uint16_t first_code;
    const std::uint16_t* codes;
};

constexpr std::uint16_t arrows_and_units[] = {0x81A8, 0x81A9, 0x81AA, 0x81AB, 0x819B, 0x819C,
                                              0x944E, 0x8C8E, 0x93FA, 0x897E, 0x8775};
constexpr std::uint16_t brackets[] = {0x8172, 0x8171, 0x8179, 0x817A, 0x819E};
constexpr std::uint16_t weekdays[] = {0x8C8E, 0x89CE, 0x9085, 0x96D8, 0x8BE0, 0x9379, 0x93FA, 0x8F6A};
constexpr std::uint16_t sports[] = {0x8782, 0x8784, 0x81A7, 0x81FC, 0x967B, 0x8E4F, 0x93F1, 0x88C0, 0x935F,
                                    0x91C5, 0x9390, 0x8F9F, 0x9473, 0x8272, 0x938A, 0x95DF, 0x88EA, 0x93F1,
                                    0x8E4F, 0x9756, 0x8DB6, 0x9286, 0x8945, 0x8E77, 0x9196, 0x91C5};
constexpr std::uint16_t weather[] = {0x90B0, 0x93DC, 0x894A, 0x90E1, 0x81A2, 0x81A3, 0x81A4, 0x81A5};
constexpr std::uint16_t marks[] = {0x819E, 0x819D, 0x8149, 0x8148};
constexpr std::uint16_t symbols[] = {0x81B9, 0x81B8, 0x81F4, 0x8784};

// The runs do not overlap, so their order does not affect the result. Positions between them, such
// as 0x7C2C-0x7C2F, fall through to the blank in kanji_extra.
constexpr ExtraRun kanji_extras[] = {
    {0x7C21, 11, 0, arrows_and_units}, {0x7C30, 10, 0x824F, nullptr}, {0x7C40, 10, 0x824F, nullptr},
    {0x7C50, 5, 0, brackets},          {0x7D21, 8, 0, weekdays},      {0x7D2D, 26, 0, sports},
    {0x7D60, 8, 0, weather},           {0x7D6C, 4, 0, marks},         {0x7D78, 4, 0, symbols},
    {0x7E21, 10, 0x8754, nullptr},     {0x7E31, 12, 0x8740, nullptr}, {0x7E41, 26, 0x8260, nullptr},
    {0x7E61, 12, 0x8740, nullptr},     {0x7E71, 12, 0x8740, nullptr},
};

std::uint16_t kanji_extra(std::uint16_t jis) {
    for (const ExtraRun& run : kanji_extras) {
        if (jis < run.first || jis >= run.first + run.count) continue;
        const std::size_t index = jis - run.first;
        // For 0x7C35 the run at 0x7C30 gives index 5 and has no list, so the code is 0x824F + 5 =
        // 0x8254.
        return run.codes ? run.codes[index] : static_cast<std::uint16_t>(run.first_code + index);
    }
    return 0x8140; // unlisted positions show as a full-width space
}

} // namespace

// `out` is written only on success, so the decoder can pass its current designations directly.
// Macro 0x6E selects entry 14, {T, H, A, M}.
bool macro_designations(std::uint8_t macro, Designations& out) {
    if (macro < 0x60 || macro > 0x6F) return false;
    out = macros[macro - 0x60];
    return true;
}

bool set_of_final(std::uint8_t final_byte, CodeSet& out) {
    switch (final_byte) {
    case 0x42:
        out = K;
        return true;
    case 0x4A:
        out = A;
        return true;
    case 0x30:
        out = H;
        return true;
    case 0x31:
        out = T;
        return true;
    case 0x70:
        out = M;
        return true;
    default:
        return false;
    }
}

std::uint16_t kanji_code(std::uint8_t first, std::uint8_t second) {
    // Tested before the range check, so in these rows a second byte outside 0x21-0x7E gives the
    // blank 0x8140, not 0.
    if (first >= 0x7C && first <= 0x7E) return kanji_extra(static_cast<std::uint16_t>(first << 8 | second));
    if (first < 0x21 || first > 0x7E || second < 0x21 || second > 0x7E) return 0;
    // Two JIS rows share one lead byte, and lead bytes jump from 0x9F to 0xE0: row 0x5E gives 0x2F
    // + 0x70 = 0x9F, row 0x5F gives 0x30 + 0xB0 = 0xE0.
    const unsigned lead = ((first + 1u) >> 1) + (first <= 0x5E ? 0x70u : 0xB0u);
    unsigned trail;
    // Odd rows take the trail bytes from 0x40 and step over 0x7F: 0x5F becomes 0x7E, 0x60 becomes
    // 0x80. Even rows start at 0x9F, so JIS 0x3021 becomes 0x889F.
    if (first & 1)
        trail = second + (second < 0x60 ? 0x1Fu : 0x20u);
    else
        trail = second + 0x7Eu;
    return static_cast<std::uint16_t>(lead << 8 | trail);
}

std::uint16_t alphanumeric_code(std::uint8_t byte) {
    if (byte >= 0x21 && byte <= 0x7E) return alphanumeric_table[byte - 0x21];
    return byte;
}

std::uint16_t hiragana_code(std::uint8_t byte) {
    if (byte >= 0x21 && byte <= 0x76) return static_cast<std::uint16_t>(0x827E + byte);
    if (byte >= 0x77 && byte <= 0x7E) return hiragana_extras[byte - 0x77];
    return 0;
}

std::uint16_t katakana_code(std::uint8_t byte) {
    // 0x21 gives 0x8340 and 0x5F gives 0x837E; the next branch resumes with 0x60 at 0x8380.
    if (byte >= 0x21 && byte <= 0x5F) return static_cast<std::uint16_t>(0x831F + byte);
    // 0x837F is no character of the code page: the row steps over it.
    if (byte >= 0x60 && byte <= 0x76) return static_cast<std::uint16_t>(0x8320 + byte);
    if (byte >= 0x77 && byte <= 0x7E) return katakana_extras[byte - 0x77];
    return 0;
}

} // namespace oskrin
