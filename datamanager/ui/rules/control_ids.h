#pragma once
// The controls of the data manager's dialogs by name, one table per dialog with the dialog's
// own resource number. The window probe, the help book and tests see these numbers, so the
// values are fixed; code and tests use the names. Nothing here needs the toolkit or the library.
#include <cstddef>

namespace cordtmgr {

// The buttons every dialog shares.
inline constexpr int IdOk = 1, IdCancel = 2, IdHelp = 57670;

// "日付選択": one date under the caller's prompt.
namespace date_ids {
inline constexpr int Dialog = 104, Prompt = 1036, Date = 1066;
} // namespace date_ids

// "データ管理の設定": the download settings.
namespace preference_ids {
inline constexpr int Dialog = 133, Stocks = 1087, StocksWithOse = 1091, Futures = 1088, Nikkei = 1090, Us = 1092,
                     UseProxy = 1055, ProxyHost = 1056, ProxyService = 1057, ProxyHostLabel = 1058,
                     ProxyServiceLabel = 1059, Timeout = 1086, AutoDisconnect = 1089;
} // namespace preference_ids

// "銘柄選択" of the all-months editor: a futures code and a date.
namespace name_date_ids {
inline constexpr int Dialog = 135, Code = 1000, Names = 1025, Date = 1060, DateLabel = 1006;
} // namespace name_date_ids

// "銘柄選択": an instrument by code, kind, contract month and strike. The radios of the front
// and back continuous futures belong to the kind group but stay hidden: the database holds no
// continuous series to edit.
namespace name_ids {
inline constexpr int Dialog = 102, Code = 1000, Names = 1025, Spot = 1063, Futures = 1064, FrontContinuous = 1067,
                     BackContinuous = 1068, Call = 1072, Put = 1073, Month = 1060, MonthLabel = 1006, Strike = 1062,
                     StrikeLabel = 1093;
// The kind index of each radio, in order.
inline constexpr int Radios[] = {Spot, Futures, FrontContinuous, BackContinuous, Call, Put};
} // namespace name_ids

// "銘柄名変更": a code and its new name, with their limits in CP932 bytes.
namespace rename_ids {
inline constexpr int Dialog = 141, Code = 1000, Names = 1025, Name = 1084;
inline constexpr std::size_t CodeLimit = 8, NameLimit = 21;
} // namespace rename_ids

// "取引期間": a code, spot or futures with its delivery, and the first and last day.
namespace term_ids {
inline constexpr int Dialog = 125, Code = 1000, Names = 1025, Spot = 1063, Futures = 1064, Delivery = 1070,
                     DeliveryLabel = 1006, First = 1080, Last = 1081;
} // namespace term_ids

// "ﾃﾞｰﾀ更新": the window of one update run.
namespace run_ids {
inline constexpr int Dialog = 140, Status = 1082, Bar = 1083, Percent = 1085, ShowResults = 3;
} // namespace run_ids

} // namespace cordtmgr
