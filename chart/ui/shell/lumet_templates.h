#pragma once
// The charting program's document templates: their ids, in the order they are registered (the
// open dialog lists their filters in that order, so the combined filter comes first), and the
// framework's seven fields of each.
#include <array>

namespace chart {

enum class TemplateId : int {
    Filter = 153, // no document: only the combined filter of all the program's files
    Chart = 129,
    ChartTable = 131,
    SpreadLedger = 133,
    OptionLedger = 144,
    NameGroup = 147,
    Search = 149,
    Performance = 152,
};

// The application's title: every template's window title, the profile's key.
inline constexpr const char* kLumetTitle = "Lumetra";
// The name one running charting program holds and registers under (single instance, hand-over).
inline constexpr const char* kInstanceName = "UniqueLumetProp";

struct TemplateFields {
    TemplateId id;
    const char* document_name;
    const char* new_file_name; // empty: not offered by New
    const char* filter_name;   // empty: no entry in the open dialog
    const char* extension;
    const char* file_type_id;
    const char* file_type_name;
};

// Two filter names end in a blank: it belongs to them.
inline constexpr std::array<TemplateFields, 8> kTemplates{{
    {TemplateId::Filter, "", "", "Lumetra のファイル (*.lq?) ", ".lq?", "", "Any Cor Lumetra files"},
    {TemplateId::Chart, "チャート", "チャート", "チャート (*.lqg)", ".lqg", "Lumetra.Definition",
     "Cor Lumetra Definition"},
    {TemplateId::ChartTable, "Table", "", "", "", "", ""},
    {TemplateId::SpreadLedger, "サヤ", "サヤ場帳", "", ".lqg", "Lumetra.Definition", "Cor Lumetra Definition"},
    {TemplateId::OptionLedger, "オプション", "オプション場帳", "", ".lqg", "Lumetra.Definition",
     "Cor Lumetra Definition"},
    {TemplateId::NameGroup, "銘柄群", "銘柄群", "銘柄群 (*.lqn)", ".lqn", "Lumetra.NameGroup",
     "Cor Lumetra Name Group"},
    {TemplateId::Search, "検索", "検索", "検索条件 (*.lqs)", ".lqs", "Lumetra.Searcher", "Cor Lumetra Searcher"},
    {TemplateId::Performance, "成績", "成績", "成績 (*.lqi) ", ".lqi", "Lumetra.PerformanceReport",
     "Cor Lumetra Performance Report"},
}};

const TemplateFields& template_fields(TemplateId id);

} // namespace chart
