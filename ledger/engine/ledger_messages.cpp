/*
 * Builds the ledger's numbered and file-related messages, shows them in boxes and plays a sound
 * after each box. Numbered texts come from one table, and the same number decides whether the box
 * asks Yes or No or only warns. Texts about a ledger file are built first by the two file
 * functions and then handed to ShowLedgerFileMessage. The sound is a single shared callback that
 * stays silent until SetLedgerSound installs one.
 */
#include "ledger_messages.h"

#include "ledger_profile.h"

#include <platform/message_box.h>

#include <iterator>

namespace tallybook {

namespace {

// Indexed by message number, so the order must follow LedgerMessage; the empty entry 0 only fills
// the place before message 1.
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

// The fields as the table's headers and the deal dialog name them.
const char* FieldName(LqpField field) {
    switch (field) {
    case LqpField::Code: return "銘柄";
    case LqpField::Delivery: return "限月";
    case LqpField::Strike: return "権利行使価格";
    case LqpField::Kind: return "種類";
    case LqpField::Multiplier: return "倍率";
    case LqpField::SellDate: return "売日付";
    case LqpField::SellPrice: return "売値";
    case LqpField::SellQuantity: return "売数量";
    case LqpField::BuyDate: return "買日付";
    case LqpField::BuyPrice: return "買値";
    case LqpField::BuyQuantity: return "買数量";
    case LqpField::OpeningSide: return "売買";
    case LqpField::FixedFee: return "手数料の種類";
    case LqpField::Fee: return "手数料";
    case LqpField::Closed: return "手仕舞い";
    }
    return "";
}

// A new question must be added here as well, or it would be shown with OK alone.
bool IsQuestion(int n) {
    return n == MsgDeleteOpenDeal || n == MsgPartialClose || n == MsgDeleteDeal;
}

} // namespace

std::string GetLedgerMessageText(int n) {
    // A number outside 1 to 15 gets the fallback text but keeps its number: 99 gives
    // "メッセージなし(99)".
    const char* text = n >= 1 && n <= kLastMessage ? kTexts[n] : kNoMessage;
    return std::string(text) + "(" + std::to_string(n) + ")\n";
}

std::string GetLedgerFileHeaderText(int n, const std::string& file) {
    return GetLedgerMessageText(n) + file + "\n1 行目\n";
}

std::string GetLedgerFileFaultText(const std::string& file, int line, const LqpFault& fault) {
    const std::string field = FieldName(fault.field);
    std::string text = "ファイルの形式（" + field + "）が異なっています。\n" + file + "\n" + std::to_string(line) + " 行目";
    // A truncated line names only the field where it breaks off; otherwise the text found in the
    // field is quoted.
    if (fault.truncated) return text + "は" + field + "で途切れています。\n";
    return text + "の" + field + "「" + fault.text + "」\n";
}

void ShowLedgerFileMessage(const std::string& text) {
    platform::message_box(text, kApplicationTitle, platform::MbButtons::Ok, platform::MbIcon::Warning);
    // An empty std::function throws when called, hence the test before each use.
    if (Sound()) Sound()(kExclamationSound);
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

// OK counts as consent too, so the answer means something only for a message that IsQuestion
// accepts.
bool Consents(int answer) {
    return answer != static_cast<int>(platform::MbAnswer::No);
}

void SetLedgerSound(LedgerSound sound) {
    Sound() = std::move(sound);
}

} // namespace tallybook
