#pragma once
// The interfaces of the calendar-indicator server KZCalendar as its clients see them. All
// eleven share one shape, the indicator plug-in contract (first member in slot 7); each has
// its own interface and class identifier.
#include <platform/com/com.h>

inline constexpr GUID LIBID_KZCalendar = platform::com::make_guid("1C355751-7355-46FB-AF67-0D87F32DA928");

template <GUID Iid> struct ICalendarIndicator : IDispatch {
    static constexpr IID iid = Iid;
    virtual HRESULT get_Version(LONG* pVal) = 0; // slot 7
    virtual HRESULT put_Version(LONG newVal) = 0;
    virtual HRESULT get_Description(BSTR* pVal) = 0;
    virtual HRESULT put_Description(BSTR newVal) = 0;
    virtual HRESULT get_NumInSequences(LONG* pVal) = 0;
    virtual HRESULT put_NumInSequences(LONG newVal) = 0;
    virtual HRESULT get_NumParams(LONG* pVal) = 0;
    virtual HRESULT put_NumParams(LONG newVal) = 0;
    // A: the result, C: the close series, both arrays of doubles indexed by date position,
    // 1e100 where there is no value.
    virtual HRESULT Calc(SAFEARRAY** A, SAFEARRAY** C) = 0;
};

// X(coclass, CLSID, IID, description, library node, whether the node reads the close series),
// in the order of the type library.
#define KZCALENDAR_CLASSES(X)                                                                                          \
    X(DayOfWeek, "D042F132-B62C-4D2F-85B8-758905F1FA52", "3EB36C8E-0F93-4C2A-A89D-D45AAD39B47A", "曜日",               \
      ledra::DayOfWeek, false)                                                                                         \
    X(DayOfMonth, "B22039E1-2518-4BF3-856D-56B29F38E079", "1708F057-6EB6-42B5-A25C-E1A3C5207064", "月初からの日数",    \
      ledra::DayOfMonth, false)                                                                                        \
    X(DayOfYear, "8686F26D-1739-4B0D-A24E-946ACCA3E928", "A048B8E8-C56D-41FE-A8CA-8F5E6E1A27B8", "年初からの日数",     \
      ledra::DayOfYear, false)                                                                                         \
    X(TradingDayOfWeek, "17982A73-5A8B-43DF-BB04-38A6EBEE657B", "40228EB4-88AA-43DD-86F8-86088EA0B2EF", "取引曜日",    \
      ledra::TradingDayOfWeek, true)                                                                                   \
    X(TradingDayOfMonth, "01102C7A-9725-4883-BD41-72AC9FCEAB1E", "CEAB84FB-6F05-44C0-A80E-B0FB07044580",               \
      "月初からの取引日数", ledra::TradingDayOfMonth, true)                                                            \
    X(TradingDayOfYear, "0F009E3E-3D47-413B-8C00-637F5E1C8FF8", "1EFFD0B2-8062-40D2-A6BB-329A41BBD81D",                \
      "年初からの取引日数", ledra::TradingDayOfYear, true)                                                             \
    X(TradingDaysLeftInWeek, "4D0DF230-B02C-44B7-B11B-8B17488DF2CD", "44330779-AA96-4ED2-9C4E-A2BB38B7892D",           \
      "週末までの取引日数", ledra::TradingDaysLeftInWeek, true)                                                        \
    X(TradingDaysLeftInMonth, "8B551132-F617-4F0F-A9EE-A495A74FF8CC", "9BE60801-9FA6-414C-BBF2-519CFB752153",          \
      "月末までの取引日数", ledra::TradingDaysLeftInMonth, true)                                                       \
    X(TradingDaysLeftInYear, "50DB56F5-663E-49BE-BD46-0E78D90C9059", "E730E857-83C4-47EE-A1A3-4567A3EB2751",           \
      "年末までの取引日数", ledra::TradingDaysLeftInYear, true)                                                        \
    X(MoonAge, "1F4FA41C-E3C7-4AFA-8235-F9791580FA06", "0C83FE39-F433-4992-81EF-3BF4E11A3305", "月齢", ledra::MoonAge, \
      false)                                                                                                           \
    X(Month, "97DBE198-EB3F-4CDC-AD9D-F16F397649E5", "5D9C300B-A967-4355-96E7-52594F1C18FC", "月", ledra::MonthOfYear, \
      false)

#define KZCALENDAR_DECLARE(name, clsid, iid, description, node, reads_close)                                           \
    inline constexpr CLSID CLSID_##name = platform::com::make_guid(clsid);                                             \
    using I##name = ICalendarIndicator<platform::com::make_guid(iid)>;
KZCALENDAR_CLASSES(KZCALENDAR_DECLARE)
#undef KZCALENDAR_DECLARE
