#include <platform/ui/line_breaks.h>

namespace platform::ui {

namespace {

enum class Kind { Blank, Hiragana, Katakana, Kanji, Latin, Opening, Closing, Other };

// What a character is for breaking: its kind, and whether it sticks to the character before it
// (closing punctuation, the prolonged sound mark, small kana, sound marks, the repeat mark),
// which no line may begin with.
struct CharClass {
    Kind kind;
    bool sticks = false;
};

bool is_lead_byte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The bytes of the character at `at`: two for a double-byte character whose trail byte is there.
std::size_t char_size(std::string_view text, std::size_t at) {
    return is_lead_byte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

bool one_of(unsigned code, std::initializer_list<unsigned> codes) {
    for (unsigned c : codes)
        if (c == code) return true;
    return false;
}

CharClass class_of(std::string_view ch) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(ch[i]); };
    if (ch.size() == 1) {
        const unsigned c = b(0);
        if (c == ' ' || c == '\t') return {Kind::Blank};
        if (one_of(c, {'(', '[', '{', 0xA2})) return {Kind::Opening}; // "｢"
        if (one_of(c, {')', ']', '}', ',', '.', '!', '?', ':', ';', 0xA1, 0xA3, 0xA4, 0xA5}))
            return {Kind::Closing, true}; // "｡", "｣", "､", "･"
        // "ｰ", the sound marks and the small kana "ｧ" to "ｯ".
        if (c == 0xB0 || c == 0xDE || c == 0xDF || (c >= 0xA7 && c <= 0xAF)) return {Kind::Katakana, true};
        if (c >= 0xA6 && c <= 0xDD) return {Kind::Katakana};
        if (c > ' ' && c < 0x7F) return {Kind::Latin};
        return {Kind::Other};
    }
    const unsigned code = b(0) << 8 | b(1);
    if (code == 0x8140) return {Kind::Blank}; // the full-width blank
    // "（", "〔", "［", "｛", "〈", "《", "「", "『", "【" and the opening quotes.
    if (one_of(code, {0x8165, 0x8167, 0x8169, 0x816B, 0x816D, 0x816F, 0x8171, 0x8173, 0x8175, 0x8177, 0x8179}))
        return {Kind::Opening};
    // "、", "。", "，", "．", "・", "：", "；", "？", "！", "゛", "゜", the closing brackets and quotes.
    if (one_of(code, {0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148, 0x8149, 0x814A, 0x814B,
                      0x8166, 0x8168, 0x816A, 0x816C, 0x816E, 0x8170, 0x8172, 0x8174, 0x8176, 0x8178, 0x817A}))
        return {Kind::Closing, true};
    if (code == 0x815B) return {Kind::Katakana, true}; // "ー"
    if (code == 0x8158) return {Kind::Kanji, true};    // "々"
    if (code >= 0x829F && code <= 0x82F1)
        return {Kind::Hiragana, one_of(code, {0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5,
                                              0x82EC})}; // the small kana
    if (code >= 0x8340 && code <= 0x8396)
        return {Kind::Katakana, one_of(code, {0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387,
                                              0x838E, 0x8395, 0x8396})};
    if (code >= 0x824F && code <= 0x829A) return {Kind::Latin}; // full-width digits and letters
    if (code >= 0x889F) return {Kind::Kanji};
    return {Kind::Other};
}

// Whether a line may break between a character of kind `before` and the character `after`.
bool may_break(Kind before, CharClass after) {
    if (after.sticks || after.kind == Kind::Blank || before == Kind::Opening) return false;
    if (before == Kind::Blank || before == Kind::Closing) return true;
    if (after.kind == Kind::Opening) return true;
    // A word begins where kana end; a word's own kana (okurigana, particles) stay with it.
    if (before == Kind::Hiragana) return after.kind != Kind::Hiragana;
    if (before == Kind::Latin) return after.kind == Kind::Kanji || after.kind == Kind::Katakana;
    if (before == Kind::Kanji || before == Kind::Katakana) return after.kind == Kind::Latin;
    return before == Kind::Other || after.kind == Kind::Other;
}

// Where the last character of a text begins.
std::size_t last_char(std::string_view text) {
    std::size_t at = 0, last = 0;
    while (at < text.size()) {
        last = at;
        at += char_size(text, at);
    }
    return last;
}

std::string_view trimmed_end(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string_view trimmed_start(std::string_view s) {
    for (;;) {
        if (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        else if (s.size() >= 2 && s.substr(0, 2) == "\x81\x40")
            s.remove_prefix(2);
        else
            return s;
    }
}

// One paragraph (no line feed) into `lines`.
void break_paragraph(std::string_view text, int width, const MeasureText& measure, std::vector<std::string>& lines) {
    // The phrases: the text cut where it may break.
    std::vector<std::string_view> phrases;
    std::size_t start = 0;
    Kind previous = Kind::Blank;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = char_size(text, at);
        const CharClass cls = class_of(text.substr(at, size));
        if (at > start && may_break(previous, cls)) {
            phrases.push_back(text.substr(start, at - start));
            start = at;
        }
        previous = cls.kind;
        at += size;
    }
    if (start < text.size()) phrases.push_back(text.substr(start));

    std::string line;
    auto end_line = [&] {
        lines.emplace_back(trimmed_end(line));
        line.clear();
    };
    for (std::string_view phrase : phrases) {
        if (line.empty()) phrase = trimmed_start(phrase);
        if (phrase.empty()) continue;
        if (measure(std::string(line) + std::string(trimmed_end(phrase))) <= width) {
            line += phrase;
            continue;
        }
        if (!trimmed_end(line).empty()) {
            end_line();
            phrase = trimmed_start(phrase);
            if (measure(trimmed_end(phrase)) <= width) {
                line = phrase;
                continue;
            }
        }
        // A phrase wider than a line: broken between its characters.
        for (std::size_t at = 0; at < phrase.size();) {
            const std::size_t size = char_size(phrase, at);
            const std::string_view ch = phrase.substr(at, size);
            if (!line.empty() && measure(line + std::string(ch)) > width) {
                // A character that may not begin a line takes the one before it along.
                std::string carried;
                if (class_of(ch).sticks) {
                    const std::size_t last = last_char(line);
                    if (last > 0) {
                        carried = line.substr(last);
                        line.resize(last);
                    }
                }
                end_line();
                line = carried;
            }
            line += ch;
            at += size;
        }
    }
    lines.emplace_back(trimmed_end(line));
}

} // namespace

std::vector<std::string> break_lines(std::string_view text, int width, const MeasureText& measure) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t feed = text.find('\n');
        std::string_view paragraph = text.substr(0, feed);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        break_paragraph(paragraph, width, measure, lines);
        if (feed == std::string_view::npos) return lines;
        text.remove_prefix(feed + 1);
    }
}

} // namespace platform::ui
