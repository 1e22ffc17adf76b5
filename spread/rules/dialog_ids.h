#pragma once
// The numbers of the spread program's dialogs and their controls. Window tests find the controls
// by these numbers, so the values are fixed; code and tests use the names. This header holds
// nothing else, so a test that drives the program can take them without linking any of it.
namespace corspr {

namespace ids {
// The dialogs.
inline constexpr int ContractDialog = 102, CodeDateDialog = 134, ContractPairDialog = 125;
inline constexpr int TwoCommodityDialog = 108, PeriodDialog = 128, TradeRatioDialog = 119;
// Their controls.
inline constexpr int Code1 = 1000, Code2 = 1002, Names1 = 1025, Names2 = 1026;
inline constexpr int Spot1 = 1059, Futures1 = 1060, Spot2 = 1061, Futures2 = 1062;
inline constexpr int MonthLabel1 = 1006, Month1 = 1057, MonthLabel2 = 1008, Month2 = 1058;
inline constexpr int DateLabel = 1006, DateEdit = 1057;
inline constexpr int Ratio1 = 1041, Ratio2 = 1010;
inline constexpr int Prompt = 1036, FirstDate = 1062, LastDate = 1063;
inline constexpr int RatioName1 = 1022, RatioName2 = 1023, TradeRatio1 = 1020, TradeRatio2 = 1021;
inline constexpr int Help = 57670;
} // namespace ids

namespace action_ids {
inline constexpr int Dialog = 124;
inline constexpr int ShowOnBoot = 1031, List = 1032;
} // namespace action_ids

} // namespace corspr
