/*
 * Shows the conditions of a document as a one-column list and turns commands on it into document
 * calls. The table keeps no conditions itself: each method reads the count from the document
 * again, and a row number below that count is also the condition's index. The row equal to the
 * count is the one that invites adding. Edits pass through the host's dialog in EditCondition,
 * while searching and verifying first pass through SaveFirst.
 */
#include "search/views/searcher_table.h"

#include <ostream>

namespace chart {

using platform::ui::Point;

void SearcherTable::GetSize(int& rows, int& columns) {
    // One row is added for the invitation: 3 conditions need 4 rows and are padded to 11, while 12
    // conditions give 13 rows. WriteCell leaves the padding blank and IsRowSelectable refuses it.
    rows = std::max(doc_.GetConditionCount() + 1, MinimumRows);
    columns = 1;
}

void SearcherTable::GetLayout(platform::ui::TableLayout& layout, platform::ui::Size unit, int columns) {
    RowSelectionTable::GetLayout(layout, unit, columns);
    layout.columnFormats[0] = platform::ui::DtLeft;
    layout.columnEdges[1] = 8 * unit.cx;
}

void SearcherTable::WriteCell(std::ostream& out, platform::ui::Colorref&, int row, int) {
    const int count = doc_.GetConditionCount();
    if (row < count) {
        out << doc_.GetConditionText(row);
    } else if (row == count) {
        out << "(ダブルクリックして条件を追加";
        if (count > 0) out << "、F5で実行、F8で検証";
        out << ")";
    }
}

void SearcherTable::GetInitialRow(int& row) {
    row = 0;
}

bool SearcherTable::IsRowSelectable(int row) {
    return row <= doc_.GetConditionCount();
}

void SearcherTable::ActivateRow(int row, unsigned) {
    if (row < doc_.GetConditionCount())
        EditCondition(row, -1);
    else
        EditCondition(-1, row);
}

// With three conditions and row 1 selected, Add passes (1, 2): the dialog starts from condition 1
// and the result becomes condition 2. Insert passes (1, 1) and puts the result before the selected
// one. Activating row 1 passes (1, -1), which replaces condition 1; activating row 3 passes (-1,
// 3), an empty dialog whose result is appended.
void SearcherTable::EditCondition(int edit, int insert) {
    std::optional<SearchCondition> from;
    if (edit >= 0 && edit < doc_.GetConditionCount()) {
        from = doc_.GetCondition(edit);
        // The list edits at chart step 0 whatever step a file stored.
        from->step = 0;
    }
    auto result = host_.EditConditionDialog(from ? &*from : nullptr);
    if (!result) return;
    SearchCondition condition = *result;
    // These fields are set whatever the dialog returned, so a condition stored from here has step
    // 0, a zero fourth parameter on both sides and zero reserved fields.
    condition.step = 0;
    condition.leftParams[3] = 0;
    condition.rightParams[3] = 0;
    condition.reserved[0] = condition.reserved[1] = 0;
    if (insert < 0) {
        if (edit >= 0 && edit < doc_.GetConditionCount()) doc_.ReplaceCondition(edit, condition);
        return;
    }
    // The count is read again after the dialog, and an insert position beyond the end becomes an
    // append.
    insert = std::min(insert, doc_.GetConditionCount());
    doc_.InsertCondition(insert, condition);
    Select(insert, 0, false);
}

bool SearcherTable::IsCommandEnabled(int id) {
    const int count = doc_.GetConditionCount();
    const int row = GetSelectedRow();
    switch (id) {
    case CommandProperties:
    case CommandAdd:
    case CommandInsert:
        return true;
    case CommandDelete:
    case CommandSearch:
    case CommandVerify:
        return count > 0;
    case CommandUp:
        return row > 0 && row < count;
    case CommandDown:
        return row >= 0 && row < count - 1;
    case CommandStop:
        return doc_.IsRunning();
    default:
        return false;
    }
}

bool SearcherTable::OnCommand(int id) {
    const int count = doc_.GetConditionCount();
    const int row = GetSelectedRow();
    switch (id) {
    case CommandProperties:
        if (row >= 0) ActivateRow(row, 0);
        return true;
    case CommandAdd:
        EditCondition(row < count ? row : -1, row < count ? row + 1 : row);
        return true;
    case CommandInsert:
        EditCondition(row < count ? row : -1, row);
        return true;
    default:
        break;
    }
    if (id != CommandDelete && id != CommandUp && id != CommandDown && id != CommandSearch && id != CommandVerify &&
        id != CommandStop)
        return RowSelectionTable::OnCommand(id);
    // A disabled command can still arrive through an accelerator.
    if (!IsCommandEnabled(id)) return true;
    switch (id) {
    case CommandDelete:
        // Delete is enabled as soon as there is a condition, so the selection may still be on the
        // inviting row; the range check makes that a no-op.
        if (row >= 0 && row < count) doc_.DeleteCondition(row);
        break;
    case CommandUp:
        // Moving a condition up is done by moving the one above it down. IsCommandEnabled has
        // already required row > 0, so row - 1 is a valid index, and the selection follows the
        // moved condition.
        doc_.MoveConditionDown(row - 1);
        Select(row - 1, 0, false);
        break;
    case CommandDown:
        doc_.MoveConditionDown(row);
        Select(row + 1, 0, false);
        break;
    case CommandSearch:
        SearchCommand();
        break;
    case CommandVerify:
        VerifyCommand();
        break;
    case CommandStop:
        doc_.Stop();
        break;
    default:
        break;
    }
    return true;
}

bool SearcherTable::SaveFirst() {
    if (!host_.IsDocumentModified()) return true;
    if (!host_.AskOkCancel(doc_.GetTitle() + " への変更を保存します。")) return false;
    host_.SaveDocument();
    return true;
}

void SearcherTable::SearchCommand() {
    if (!SaveFirst()) return;
    if (const auto settings = host_.SearchDialog()) doc_.Search(nullptr, *settings);
}

void SearcherTable::VerifyCommand() {
    if (!SaveFirst()) return;
    if (const auto settings = host_.InspectDialog()) {
        // The polling timer is started on a result of 0 and left alone on any other.
        if (doc_.Inspect(nullptr, *settings) == 0) host_.RestartPollTimer();
    }
}

void SearcherTable::OnTimer(int) {
    doc_.Poll();
}

void SearcherTable::OnRButtonDown(unsigned flags, Point point) {
    OnLButtonDown(flags, point);
}

void SearcherTable::OnContextMenu(Point client) {
    if (client.x == -1 && client.y == -1) client = {5, 5};
    host_.ShowContextMenu(client);
}

} // namespace chart
