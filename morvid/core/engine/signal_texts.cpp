#include "core/engine/signal_texts.h"

#include "core/engine/signal_flags.h"

namespace morvid {

const SignalTextPieces SIGNAL_TEXTS = {
    "%d/3 %s ",
    {"--", "買", "売"},
    "%s %s",
    "手仕舞い",
    "増玉",
    {"－Ⅰ　", "－Ⅱ　", "－Ⅲ　"},
    {"　Ⅰ－", "　Ⅱ－", "　Ⅲ－"},
    "%s (%s%s)",
    "%s (%s)",
    {"陽転", "陰転"},
    "再",
    {"再陽転", "再陰転"},
    {"エラー", "普通転換", "42分転換", "同時転換"},
    {"限月交代 Ⅰ ", "限月交代 Ⅱ ", "限月交代 Ⅲ "},
    {"手仕舞い 　Ⅰ－", "手仕舞い －Ⅰ　", "手仕舞い 　Ⅱ－", "手仕舞い －Ⅱ　", "手仕舞い 　Ⅲ－", "手仕舞い －Ⅲ　"},
    {"増玉 －Ⅰ　", "増玉 　Ⅰ－"},
};

const char* RuleWord(std::uint32_t flags) {
    int index = ((flags & SIG_RULE_NORMAL) ? 1 : 0) | ((flags & SIG_RULE_42) ? 2 : 0);
    return SIGNAL_TEXTS.rule_words[index];
}

} // namespace morvid
