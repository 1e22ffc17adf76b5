#include "ledger_messages.h"

#include "ledger_profile.h"

#include <platform/message_box.h>

#include <iterator>

namespace tallybook {

namespace {

constexpr const char* kTexts[] = {
    "",
    "日付の入力は、[YYYY/MM/DD]、[YY/MM/DD]、[YYYYMMDD]で入力してください。",
    "日付は必ず入力してください。",
    "金額は１以上の値を入力してください。",
    "数量は１以上の値を入力してください。",
    "倍率は１以上の値を入力してください。",
    "手数料は０円以上の値を入力してください。",
    "手数料は０％から１００％の範囲の値を入力してください。",
    "限月の指定をしてください。",
    "指定した銘柄が読みこめません。",
    "日付の範囲が無効です（大小が逆）",
    "手仕舞っていない取引ですが、削除しますか？",
    "手仕舞う数量が仕掛け時より少ないですが、よろしいですか？",
    "削除します。よろしいですか？",
    "ファイルの形式（バージョン）が異なっています。",
    "ファイルの形式（件数）が異なっています。",
};
constexpr int kLastMessage = static_cast<int>(std::size(kTexts)) - 1;
constexpr const char* kNoMessage = "メッセージなし";

constexpr unsigned kQuestionSound = 0x20;
constexpr unsigned kExclamationSound = 0x30;

LedgerSound& Sound() {
    static LedgerSound sound;
    return sound;
}

bool IsQuestion(int n) {
    return n == MsgDeleteOpenDeal || n == MsgPartialClose || n == MsgDeleteDeal;
}

} // namespace

std::string GetLedgerMessageText(int n) {
    const char* text = n >= 1 && n <= kLastMessage ? kTexts[n] : kNoMessage;
    return std::string(text) + "(" + std::to_string(n) + ")\n";
}

int ShowLedgerMessage(int n) {
    const bool question = IsQuestion(n);
    platform::MbAnswer answer =
        platform::message_box(GetLedgerMessageText(n), kApplicationTitle,
                              question ? platform::MbButtons::YesNo : platform::MbButtons::Ok,
                              question ? platform::MbIcon::Question : platform::MbIcon::Warning);
    if (Sound()) Sound()(question ? kQuestionSound : kExclamationSound);
    return static_cast<int>(answer);
}

bool Consents(int answer) {
    return answer != static_cast<int>(platform::MbAnswer::No);
}

void SetLedgerSound(LedgerSound sound) {
    Sound() = std::move(sound);
}

} // namespace tallybook
