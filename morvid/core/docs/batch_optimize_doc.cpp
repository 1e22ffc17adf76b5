/*
 * Runs the step optimiser over the favourites or all codes, lists the outcome and writes the
 * chosen steps into the code settings. OpenWithValue settles the options and title, then
 * OnInitialFill runs the optimiser and keeps two tables: line_keys_ from view line to open value,
 * and best_steps_ from code to step. The later handlers join the two through the line number.
 * Whether a line has been applied is recorded in the view's text alone, so changing the start of a
 * line changes what the commands and the closing question do with it.
 */
#include "batch_optimize_doc.h"

#include "kizami_optimizer.h"
#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"

#include <cstdio>

namespace morvid {

namespace {} // namespace

// Returns 0 when the user declines either the options or the long-run warning. Values other than
// 1027 and 1030 open at once with an empty title and no questions.
int CBatchOptimizeDoc::OpenWithValue(std::int32_t value, PContext*) {
    open_value = value;
    if (value != 1027 && value != 1030) {
        title_.clear();
        return 1;
    }
    const bool favourites = value == 1027;
    // The number of codes is used for the information dialog and does not limit the run.
    const int count = favourites ? static_cast<int>(host_.profile().favourites().size())
                                 : static_cast<int>(code_tables().CollectCodes(0xFFFF).size());
    if (!host_.OptimizerInfo(options, count)) return 0;
    if (host_.Box(std::string(LoadString(favourites ? IDS_LONG_RUN_QUESTION : IDS_VERY_LONG_RUN_QUESTION)),
                  platform::MbButtons::YesNo, platform::MbIcon::Warning, 1) != platform::MbAnswer::Yes)
        return 0;
    title_ = LoadString(favourites ? IDS_OPTIMIZE_FAVOURITES_TITLE : IDS_OPTIMIZE_ALL_TITLE);
    return 1;
}

void CBatchOptimizeDoc::OnInitialFill(TextSink* view) {
    if (!view) return;
    view->SetHeaderText(std::string(LoadString(IDS_OPTIMIZED_HEADER)));
    view->SetColumnWidths({2, 36, 12, 14});
    view->SetBodyAlignments({0, 0, 2, 2});
    view->SetHeaderAlignments({0, 1, 2, 1, 1});
    view->Clear();
    CKizamiOptimizer optimizer(host_, options);
    optimizer.SetTitleText(title_);
    const int result = optimizer.Execute(view, open_value == 1027 ? 0 : -1, -1);
    // The keys are copied whatever the result, but best_steps_ is filled only on success. After a
    // failed first run HasResult is therefore false for every line, and CanCloseFrame lets the
    // window go without a question.
    optimizer.CopyLineKeys(line_keys_);
    if (result == 1) {
        optimizer.GetResults(best_steps_);
        view->SetPendingLine(0);
    } else {
        view->Clear();
        // Posted instead of closing directly, so that this fill can return before the window goes
        // away.
        host_.PostCommand(view, ID_FILE_CLOSE);
    }
}

// Tests that an entry exists, not its value: a stored step of 0 is a real result and stands for
// the standard step.
bool CBatchOptimizeDoc::HasResult(int line) const {
    bool marked = false;
    const std::int32_t value = GetLineItem(line, marked);
    return best_steps_.count(OpenValueCode(value)) != 0;
}

// The mark comes from the view's text and the value from line_keys_, each with its own bounds
// check. A line outside the keys gives 0, which callers must treat as no code.
std::int32_t CBatchOptimizeDoc::GetLineItem(int line, bool& marked) const {
    marked = view_ && line >= 0 && line < view_->GetLineCount() && IsMarked(view_->GetLineText(line));
    return line >= 0 && line < static_cast<int>(line_keys_.size()) ? line_keys_[line] : 0;
}

void CBatchOptimizeDoc::OnLineAction(TextSink*, int line) {
    bool marked = false;
    const std::int32_t value = GetLineItem(line, marked);
    const int code = OpenValueCode(value);
    if (code == 0) return;
    auto it = best_steps_.find(code);
    // A written line, or one without a result, opens its chart.
    if (marked || it == best_steps_.end()) {
        host_.OpenDocument(0, value, nullptr);
        return;
    }
    // A step of 0 asks about the standard setting, and any other number is shown in the question
    // for a variable one.
    const int n = it->second;
    const std::string label = code_tables().FormatOpenValueLabel(value, 0);
    const std::string question = n != 0 ? FormatText(LoadString(IDS_SET_VARIABLE_STEP_QUESTION), label.c_str(), n)
                                        : FormatText(LoadString(IDS_SET_STANDARD_STEP_QUESTION), label.c_str());
    if (host_.Box(question, platform::MbButtons::YesNo, platform::MbIcon::Question) != platform::MbAnswer::Yes) return;
    ApplyStep(code, n);
    MarkLine(line);
}

// Starts from the code's present record, so fields not touched here are written back as they were
// read. For example, n = 5 sets the variable kind with value 5, while n = 0 sets the standard kind
// and leaves the record's value alone.
void CBatchOptimizeDoc::ApplyStep(int code, int n) {
    PAppProfile& profile = host_.profile();
    PKizami record;
    profile.GetKizami(code, record);
    if (n != 0) {
        record.kind = KIZAMI_VARIABLE;
        record.value = n;
    } else {
        record.kind = KIZAMI_STANDARD;
    }
    profile.SetKizami(code, record, true);
}

void CBatchOptimizeDoc::MarkLine(int line) {
    if (!view_ || line < 0 || line >= view_->GetLineCount()) return;
    const std::string text = view_->GetLineText(line);
    // Putting the mark in front displaces the leading tab, which is what IsMarked looks at. The
    // test beforehand keeps a line from collecting a second mark.
    if (!IsMarked(text)) view_->SetLineText(line, std::string(LoadString(IDS_APPLIED_MARK)) + text);
}

// Applies the same selection, mark and result tests as ApplyLines, so the command's state follows
// what it could write. Keep the two in step.
bool CBatchOptimizeDoc::AnySelectedUnmarked() const {
    if (!view_) return false;
    for (int i = 0; i < view_->GetLineCount(); ++i)
        if (view_->IsLineSelected(i) && !IsMarked(view_->GetLineText(i)) && HasResult(i)) return true;
    return false;
}

bool CBatchOptimizeDoc::AnyUnmarked() const {
    if (!view_) return false;
    for (int i = 0; i < view_->GetLineCount(); ++i)
        if (!IsMarked(view_->GetLineText(i)) && HasResult(i)) return true;
    return false;
}

bool CBatchOptimizeDoc::AnyMarked() const {
    if (!view_) return false;
    for (int i = 0; i < view_->GetLineCount(); ++i)
        if (IsMarked(view_->GetLineText(i))) return true;
    return false;
}

// Each line is marked as soon as its step is written, so a repeated command skips it and the count
// covers new writes only. With five lines, one already marked and one without a result,
// ApplyLines(false) returns 3.
int CBatchOptimizeDoc::ApplyLines(bool selected_only) {
    int count = 0;
    if (!view_) return 0;
    for (int i = 0; i < view_->GetLineCount(); ++i) {
        if (selected_only && !view_->IsLineSelected(i)) continue;
        bool marked = false;
        const int code = OpenValueCode(GetLineItem(i, marked));
        auto it = best_steps_.find(code);
        if (marked || code == 0 || it == best_steps_.end()) continue;
        ApplyStep(code, it->second);
        MarkLine(i);
        ++count;
    }
    return count;
}

bool CBatchOptimizeDoc::OnCommand(int id) {
    switch (id) {
    case ID_SET_SELECTED:
    case ID_SET_ALL: {
        const int count = ApplyLines(id == ID_SET_SELECTED);
        // A pass that wrote nothing ends without a message.
        if (count > 0)
            host_.Box(
                FormatText(LoadString(id == ID_SET_SELECTED ? IDS_SELECTED_STEPS_APPLIED : IDS_STEPS_APPLIED), count));
        return true;
    }
    // Opens the document of each marked line, whatever the selection.
    case ID_MORVID:
        if (view_)
            for (int i = 0; i < view_->GetLineCount(); ++i) {
                bool marked = false;
                const std::int32_t value = GetLineItem(i, marked);
                if (marked) host_.OpenDocument(0, value, nullptr);
            }
        return true;
    default:
        return CBaseDocument::OnCommand(id);
    }
}

bool CBatchOptimizeDoc::IsCommandEnabled(int id) {
    switch (id) {
    case ID_SET_SELECTED:
        return AnySelectedUnmarked();
    case ID_SET_ALL:
        return AnyUnmarked();
    case ID_MORVID:
        return AnyMarked();
    default:
        return CBaseDocument::IsCommandEnabled(id);
    }
}

// Works on the menu's list of ids only. ID_MORVID is dropped here, yet OnCommand still handles it
// when it arrives another way.
void CBatchOptimizeDoc::PrepareContextMenu(TextSink*, std::vector<int>& menu) {
    if (!AnySelectedUnmarked()) RemoveCommand(menu, ID_SET_SELECTED);
    if (!AnyUnmarked()) RemoveCommand(menu, ID_SET_ALL);
    RemovePeriodCommands(menu);
    for (int id : {ID_REPORT, ID_MORVID, ID_OTHER_STEP, ID_CANDLE, ID_SHEET})
        RemoveCommand(menu, id);
}

bool CBatchOptimizeDoc::CanCloseFrame() {
    if (close_answered_) return true;
    int unmarked = 0;
    if (view_)
        for (int i = 0; i < view_->GetLineCount(); ++i)
            if (!IsMarked(view_->GetLineText(i)) && HasResult(i)) ++unmarked;
    if (unmarked == 0) return true;
    // Set before the question appears, so a further check made while the box is open passes
    // instead of asking again.
    close_answered_ = true;
    if (host_.Box(FormatText(LoadString(IDS_SET_UNSET_STEPS_QUESTION), unmarked), platform::MbButtons::YesNo,
                  platform::MbIcon::Question) != platform::MbAnswer::Yes)
        return true;
    // Only Yes writes the remaining steps; on No the settings stay as they are and the window
    // still closes.
    const int count = ApplyLines(false);
    host_.Box(FormatText(LoadString(IDS_STEPS_APPLIED), count));
    return true;
}

} // namespace morvid
