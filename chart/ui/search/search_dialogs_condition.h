#pragma once
// The condition dialog (148) without its window: two indicator lists with their parameters, the
// relation between them and a remark.
#include "search/search_condition.h"
#include "search/search_dialogs_combo_boxes.h"

#include "common/instrument/dialog_controls.h"
#include "selection/indicator_list_adapter.h"

#include <functional>
#include <string>

namespace chart {

namespace condition_ids {
inline constexpr int Dialog = 148;
inline constexpr int Left = 1043, Right = 1044, Relation = 1046, Remark = 1101;
inline constexpr selection::ParameterControls LeftParameters{{1018, 1019, 1020}, 1023, {1024, 1025, 1026}};
inline constexpr selection::ParameterControls RightParameters{{1095, 1097, 1099}, 1094, {1096, 1098, 1100}};
} // namespace condition_ids

// The relation list's entries, ConditionRelation 0 to 8.
inline constexpr const char* RelationNames[RelationCount] = {"小さい", "大きい", "等しい",     "下抜いた",  "上抜いた",
                                                             "下向き", "上向き", "下向き反転", "上向き反転"};

class SearchConditionEdit {
public:
    using Exclaim = std::function<void(const std::string& text)>;

    explicit SearchConditionEdit(int step, IndicatorComboBox::Loader loader = {});

    // Starts from a condition: its ids (a plug-in by its ProgID), parameters, relation and remark.
    void Load(const SearchCondition& condition);
    // The condition the dialog holds after OK.
    SearchCondition Result() const;

    void Attach(common::instrument::DialogControls& controls);
    void OnInitDialog();
    void OnSelection(int id);
    bool OnOK(const Exclaim& exclaim);

    IndicatorComboBoxForSearch left;
    IndicatorComboBoxForSearch right;
    double leftParams[3] = {0, 0, 0};
    double rightParams[3] = {0, 0, 0};
    int relation = -1;
    std::string remark;

private:
    void ApplyRelation();

    int step_;
    common::instrument::DialogControls* controls_ = nullptr;
    std::optional<selection::IndicatorListAdapter> leftList_;
    std::optional<selection::IndicatorListAdapter> rightList_;
};

} // namespace chart
