/*
 * Keeps the user-visible Japanese strings together as inline constants, so that including files
 * share one definition of each and no setup at run time is needed. The console interface prefixes
 * its standard error lines with the three dialog captions.
 */
#pragma once
// The receiver's texts, as its dialogs and boxes show them.
namespace cormoji::texts {

inline constexpr const char* MenuCommand = "文字放送";                 // 197
inline constexpr const char* MenuPrompt = "文字放送から取り込み";       // 198
inline constexpr const char* Caption = "文字放送受信";                  // 194
// Tells the user the range that parse_code() enforces, 1000 to 9999; the two must change together.
inline constexpr const char* CodeRange = "銘柄ｺｰﾄﾞは1000～9999の間で指定してください。"; // 192
inline constexpr const char* DiscardName =                                // 193
    "この銘柄名の今日のﾃﾞｰﾀは、保存されずに破棄されてしまいます。\nよろしいですか？";
// Lines here break with "\r\n", unlike the boxes' plain "\n"; the scripted log drops the "\r".
inline constexpr const char* TimeOut = // 195
    "   ﾀｲﾑｱｳﾄが発生しました。文字放送受信ﾕﾆｯﾄとの交信を中断します。\r\n\r\n"
    "   ﾕﾆｯﾄの電源を入れたばかりでこのﾒｯｾｰｼﾞが出た場合は、１時間くらい電源を入れっぱなしにした後、"
    "再度取り込んでください。\r\n"
    "   それ以外の場合で、何度再ﾁｬﾚﾝｼﾞしても取り込めない場合は、設定の確認をお願いします。";
// 196; the path looked for follows it.
inline constexpr const char* NoCapture = "   文字放送ﾃﾞｰﾀﾌｧｲﾙ moji.txt がｱﾌﾟﾘｹｰｼｮﾝと同じﾌｫﾙﾀﾞに見つかりませんでした。";
inline constexpr const char* InternalError = "内部エラーです。\nCorvane Inc.までご連絡ください";
inline constexpr const char* BufferFull = "受信バッファがあふれています。\n全データをクリアしますか？\n";
inline constexpr const char* ClearTakesLong =
    "受信バッファをクリアすると、\n全データの受信に１時間近くかかることがあります。\n全データをクリアしますか？\n";

// Dialog captions.
inline constexpr const char* SettingsCaption = "文字放送受信  設定";     // 103
inline constexpr const char* NameCaption = "文字放送受信  銘柄名登録";   // 104
inline constexpr const char* ErrorCaption = "文字放送受信  ｴﾗｰ";         // 109

} // namespace cormoji::texts
