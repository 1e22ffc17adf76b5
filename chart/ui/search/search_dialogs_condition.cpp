/*
 * Edits one search condition: a left indicator, a relation and, for some relations, a right
 * indicator, with three parameters a side. Load fills the members from a condition, Attach ties
 * them to a dialog's controls, and OnInitDialog shows them. OnOK checks the input and writes it
 * back to the members, from which Result builds a condition. Attach has to come before the calls
 * that use the controls.
 */
#include "search/search_dialogs_condition.h"

#include "search/search_dialogs_rules.h"

#include <platform/ui/framework_texts.h>

namespace chart {

using namespace condition_ids;

// Both sides start at index -1, meaning no built-in indicator, so a condition that names none
// leaves them unselected.
SearchConditionEdit::SearchConditionEdit(int step, IndicatorComboBox::Loader loader)
    : left(loader), right(loader), step_(step) {
    left.SetIndex(-1);
    right.SetIndex(-1);
}

// An id of 0 or more selects a built-in indicator and takes precedence over the class name. With
// neither, that side keeps its present selection.
void SearchConditionEdit::Load(const SearchCondition& c) {
    if (c.leftId >= 0)
        left.SetIndex(c.leftId);
    else if (!c.leftProgId.empty())
        left.SelectUserClass(c.leftProgId.c_str());
    if (c.rightKind >= 0)
        right.SetIndex(c.rightKind);
    else if (!c.rightProgId.empty())
        right.SelectUserClass(c.rightProgId.c_str());
    for (int i = 0; i < 3; ++i) {
        leftParams[i] = c.leftParams[i];
        rightParams[i] = c.rightParams[i];
    }
    relation = c.relation;
    remark = c.remark;
}

// The class name is filled in only when the index is negative, so a side is stored either by index
// or by name, the same split that Load reads.
SearchCondition SearchConditionEdit::Result() const {
    SearchCondition c;
    c.step = 0;
    c.leftId = left.GetIndex();
    c.rightKind = right.GetIndex();
    for (int i = 0; i < 3; ++i) {
        c.leftParams[i] = leftParams[i];
        c.rightParams[i] = rightParams[i];
    }
    c.relation = relation;
    c.leftProgId = c.leftId < 0 ? left.GetUserClassName() : std::string();
    c.rightProgId = c.rightKind < 0 ? right.GetUserClassName() : std::string();
    c.remark = remark;
    return c;
}

// Keeps a pointer to the controls, which must therefore outlive this object's use of them.
void SearchConditionEdit::Attach(common::instrument::DialogControls& controls) {
    controls_ = &controls;
    leftList_.emplace(left, controls, Left);
    rightList_.emplace(right, controls, Right);
}

void SearchConditionEdit::OnInitDialog() {
    auto& c = *controls_;
    // User indicators are added before the lists are synchronised, so that a selected one has an
    // item to show.
    left.AddUserIndicators();
    right.AddUserIndicators();
    leftList_->SyncItems();
    rightList_->SyncItems();
    left.Exchange(false);
    right.Exchange(false);
    leftList_->ShowSelection();
    rightList_->ShowSelection();
    leftList_->ShowParameters(false, step_, LeftParameters);
    rightList_->ShowParameters(false, step_, RightParameters);
    for (int i = 0; i < 3; ++i) {
        c.set_text(LeftParameters.edits[i], search_dialogs::VariableRealText(leftParams[i]));
        c.set_text(RightParameters.edits[i], search_dialogs::VariableRealText(rightParams[i]));
    }
    c.clear_items(Relation);
    for (int i = 0; i < RelationCount; ++i)
        c.append_item(Relation, RelationNames[i], i);
    // A stored relation outside the known range shows as no selection.
    c.select(Relation, IsRelation(relation) ? relation : -1);
    c.set_text(Remark, remark);
    // Position 0 of the left list counts as nothing chosen, hence the test for more than 0.
    const bool chosen = c.selection(Left) > 0;
    common::instrument::enable_all(c, {Right, Relation}, chosen);
    ApplyRelation();
}

// Relations below RelationFalling compare two sides, so the right list and its parameters are in
// use. From RelationFalling on there is no right side: its list is disabled and its edits, caption
// and units are hidden.
void SearchConditionEdit::ApplyRelation() {
    auto& c = *controls_;
    const int chosen = c.selection(Relation);
    const bool twoSided = chosen < RelationFalling;
    const auto& r = RightParameters;
    if (twoSided) {
        c.enable(Right, c.selection(Left) > 0);
        // The selection is taken over first, because the parameters shown depend on it.
        rightList_->TakeSelection();
        rightList_->ShowParameters(false, step_, r);
    } else {
        c.enable(Right, false);
        common::instrument::show_all(
            c, {r.edits[0], r.edits[1], r.edits[2], r.caption, r.units[0], r.units[1], r.units[2]}, false);
    }
}

// A change on the left also decides whether the right list and the relation can be used; other
// control ids are ignored.
void SearchConditionEdit::OnSelection(int id) {
    auto& c = *controls_;
    if (id == Left) {
        leftList_->TakeSelection();
        const bool chosen = c.selection(Left) > 0;
        common::instrument::enable_all(c, {Right, Relation}, chosen);
        if (chosen) leftList_->ShowParameters(true, step_, LeftParameters);
    } else if (id == Right) {
        rightList_->TakeSelection();
        rightList_->ShowParameters(true, step_, RightParameters);
    } else if (id == Relation) {
        ApplyRelation();
    }
}

// Checks everything before changing a member, so a refusal leaves the earlier values in place.
// Each refusal shows its text, focuses the control concerned and returns false.
bool SearchConditionEdit::OnOK(const Exclaim& exclaim) {
    auto& c = *controls_;
    const int chosenRelation = c.selection(Relation);
    auto refuse = [&](const std::string& text, int control) {
        exclaim(text);
        c.focus(control);
        return false;
    };
    if (auto refusal = search_dialogs::CheckCondition(c.selection(Left), chosenRelation, c.selection(Right)))
        return refuse(refusal->text, refusal->control);
    double values[6];
    // Left edits fill places 0 to 2 and right edits 3 to 5; the second right parameter, for
    // example, is values[4]. The write-back below relies on this order.
    const int ids[6] = {LeftParameters.edits[0],  LeftParameters.edits[1],  LeftParameters.edits[2],
                        RightParameters.edits[0], RightParameters.edits[1], RightParameters.edits[2]};
    for (int i = 0; i < 6; ++i) {
        const auto error = search_dialogs::ReadVariableReal(c.text(ids[i]), values[i]);
        if (!error) continue;
        // A hidden edit cannot be mended by the user: what a damaged file left in it reads 0.
        if (!c.shown(ids[i])) {
            values[i] = 0;
            continue;
        }
        return refuse(*error, ids[i]);
    }
    const std::string text = c.text(Remark);
    // The limit is compared with the length in bytes, so a character stored in two bytes counts
    // twice.
    if (static_cast<int>(text.size()) > search_dialogs::RemarkLimit)
        return refuse(platform::ui::framework_texts::text_too_long(search_dialogs::RemarkLimit), Remark);
    // Every check has passed; from here on the members are overwritten.
    leftList_->TakeSelection();
    rightList_->TakeSelection();
    left.Exchange(true);
    right.Exchange(true);
    for (int i = 0; i < 3; ++i) {
        leftParams[i] = values[i];
        rightParams[i] = values[3 + i];
    }
    relation = chosenRelation;
    remark = text;
    return true;
}

} // namespace chart
