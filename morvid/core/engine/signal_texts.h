#pragma once
// The pieces of every signal line, code page 932 byte for byte, for the engine's line and the
// futures engine's line alike. The literals live in one source file.
#include <cstdint>

namespace morvid {

struct SignalTextPieces {
    const char* prefix_format;          // "%d/3 %s " (thirds, side)
    const char* side[3];                // by state: neutral, yo, in
    const char* event_format;           // "%s %s" (word, mark)
    const char* close_word;             // close-out
    const char* add_word;               // add
    const char* marks_first[3];         // I, II, III: hyphen first
    const char* marks_second[3];        // I, II, III: hyphen last
    const char* turn_format;            // "%s (%s%s)" (rule, repeat word, turn word)
    const char* turn_format_futures;    // "%s (%s)" (rule, turn word)
    const char* turn_words[2];          // to yo, to in
    const char* repeat_word;            // before the turn word of a repeated turn
    const char* repeated_turn_words[2]; // futures: repeated turn to yo, to in
    const char* rule_words[4];          // by the rule bits: none, normal, 42, both
    const char* roll_texts[3];          // futures: 1, 2, 3 thirds rolled
    const char* futures_close_texts[6]; // I, II, III, each hyphen last then hyphen first
    const char* futures_add_texts[2];   // hyphen first, hyphen last
};

extern const SignalTextPieces SIGNAL_TEXTS;

// The rule word of a turn, chosen by SIG_RULE_42 and SIG_RULE_NORMAL.
const char* RuleWord(std::uint32_t flags);

} // namespace morvid
