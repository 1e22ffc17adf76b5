/*
 * Shows a name group as a seven-column table and turns keys, commands and drags into edits of the
 * document or a new instrument in the chart. Row 0 is the header and row r shows entry r - 1,
 * while document indexes and currentIndex start at 0. OnKeyDown maps keys to commands, and
 * OnCommand checks the editing ones with IsCommandEnabled before it acts. ShowStock is the one
 * place that hands an entry to the chart. A drag lasts for one service call inside DragRow, and
 * OnDrop finds its state through the shared dragSource.
 */
#include "search/name_group_table.h"

#include "search/name_group_file.h"

#include "model/series_definition.h"

#include <ledra/stock.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>

namespace chart {

using platform::ui::Colorref;
using platform::ui::KeyEvent;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;
using platform::ui::TableLayout;

namespace {

// The columns run code, delivery, strike, name, close, change, remark. Parse with skipColumns
// expects this same order in row text, so a column moved here must move there too.
constexpr int kColumns = 7;
constexpr int kNameColumn = 3;
constexpr int kRemarkColumn = 6;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string percent_encoded(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned, or the shift below could give a negative index into hex. A '/' is
    // 0x2F and becomes %2F.
    for (unsigned char c : text) {
        if (is_letter(static_cast<char>(c)) || is_digit(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' ||
            c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool starts_with_no_case(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

// The table whose DragRow is running, shared by all tables so that a drop on one can reach the
// entry dragged from another; null when no drag is under way.
NameGroupTable* NameGroupTable::dragSource = nullptr;

NameGroupTable::NameGroupTable(NameGroupDoc& doc, NameGroupChart& chart, NameGroupTableServices& services)
    : doc(doc), chart(chart), services(services) {}

NameGroupTable::~NameGroupTable() {
    if (dragSource == this) dragSource = nullptr;
}

void NameGroupTable::GetSize(int& rows, int& columns) {
    // Read again at each size query, so WriteCell uses the preference as it was at the last one.
    negativeColor = static_cast<Colorref>(services.ProfileInt("Preferences", "NegativeColor", 255));
    // One header row plus the entries, but at least two rows, so that an empty group has a row for
    // its hint: 0 entries give 2 rows, 5 give 6.
    rows = std::max(EntryCount() + 1, 2);
    columns = kColumns;
}

void NameGroupTable::GetLayout(TableLayout& out, Size unit, int count) {
    SelectionTable::GetLayout(out, unit, count);
    // The edge indexes below are fixed, so a layout of another shape is left as the base class
    // made it.
    if (count != kColumns || out.columnEdges.size() < kColumns + 1u) return;
    const int u = unit.cx;
    // These shift edges, not widths, so a column gains the difference between its two edges. With
    // u = 8 the shifts are -2, -2, -3, 8, 8, 8 and 24: the name column gains 11 and the remark
    // column 16, while close and change keep their width.
    out.columnEdges[1] -= u * 2 / 8;
    out.columnEdges[2] -= u * 2 / 8;
    out.columnEdges[3] -= u * 3 / 8;
    out.columnEdges[4] += u;
    out.columnEdges[5] += u;
    out.columnEdges[6] += u;
    out.columnEdges[7] += 3 * u;
    for (int c : {0, 1, 3, 6})
        out.columnFormats[static_cast<std::size_t>(c)] = platform::ui::DtLeft;
    out.startAtEnd = false;
}

void NameGroupTable::WriteCell(std::ostream& out, Colorref& color, int row, int column) {
    const int n = EntryCount();
    if (row == 0) {
        static const char* const headers[] = {"コード", "限月", "行使 ", "銘柄名", "終値", "前日比 "};
        // The headers array has no text for the remark column, which shows the entry count
        // instead, so this test also keeps the index in range.
        if (column < kRemarkColumn)
            out << headers[column];
        else
            out << "備考                  " << n << "銘柄";
        return;
    }
    if (row > n) {
        if (n == 0 && row == 1 && column == kNameColumn) out << "(Insで銘柄追加)";
        return;
    }
    const NameGroupEntry& e = doc.GetEntry(row - 1);
    switch (column) {
    case 0:
        out << e.CodeText();
        break;
    case 1:
        if (e.kind == NameGroupEntry::Stock)
            break;
        else if (e.kind == NameGroupEntry::NearestContinuous)
            out << "当限";
        else if (e.kind == NameGroupEntry::FarthestContinuous)
            out << "先限";
        else if (e.delivery && e.strike != 0)
            out << e.delivery;
        else if (e.delivery)
            out << ledra::Month(e.delivery);
        break;
    case 2:
        // The sign becomes a letter: -21000 is shown as 21000C and 21000 as 21000P, and Parse
        // turns both back into the same value.
        if (e.strike < 0)
            out << -e.strike << 'C';
        else if (e.strike > 0)
            out << e.strike << 'P';
        break;
    case 3: {
        const int at = ledra::Stock::names.select(e.code);
        if (at < 0) {
            out << "??";
        } else {
            const char* name = ledra::Stock::names.get(at).name;
            // The length is bounded by the field size, since a name that fills the field may have
            // no NUL after it.
            out.write(name, static_cast<std::streamsize>(strnlen(name, sizeof ledra::StockNameRec::name)));
        }
        break;
    }
    case 4:
        if (e.lastClose > 0)
            out << ledra::HumanReal(e.lastClose);
        else
            out << '*';
        break;
    case 5:
        // NoChange is a huge number, so it must be caught here or it would be printed as a price
        // change.
        if (e.lastClose > 0 && e.change != NameGroupEntry::NoChange) {
            if (e.change > 0) out << '+';
            if (e.change < 0) color = negativeColor;
            out << ledra::HumanReal(e.change);
        } else {
            out << '*';
        }
        out << ' ';
        break;
    default: {
        std::string remark = e.remark;
        // A TAB ends a field in row text, so the cell shows a space for it. The entry itself keeps
        // the TAB.
        std::replace(remark.begin(), remark.end(), '\t', ' ');
        out << remark;
    }
    }
}

void NameGroupTable::GetInitialSelection(int& row, int& column) {
    row = 1;
    column = kNameColumn;
}

bool NameGroupTable::IsSelectable(int row, int column) {
    return row > 0 && (column == kNameColumn || column == kRemarkColumn);
}

void NameGroupTable::Activate(int row, int column, unsigned) {
    if (row < 1 || row > EntryCount()) {
        host().beep(platform::ui::kBeepExclamation);
        return;
    }
    if (column == kNameColumn) {
        ShowStock(row - 1);
    } else if (column == kRemarkColumn) {
        std::string remark = doc.GetRemark(row - 1);
        if (!services.EditRemark(remark)) return;
        doc.SetRemark(row - 1, remark);
        Rect rect;
        // SetRemark asks for no view update, so the changed cell has to be repainted here.
        GetCellRect(rect, row, column);
        host().invalidate(rect);
    }
}

// Shift is tested before the mouse button, so a Shift click shows the stock and starts no drag.
void NameGroupTable::OnSelectionChanged(int row, int) {
    if (services.IsShiftDown())
        ShowStock(row - 1);
    else if (leftButton)
        DragRow(row);
}

void NameGroupTable::OnLButtonDown(unsigned flags, Point point) {
    // Set only while the base class handles the press, so OnSelectionChanged can tell a selection
    // made by the mouse from one made by a key. A drag therefore runs inside the base call.
    leftButton = true;
    SelectionTable::OnLButtonDown(flags, point);
    leftButton = false;
}

// Looks for a date at the start of a remark and gives its calendar position, or -1. The first
// character must be a digit, with '/' or '-' at index 1, 2 or 4, so 12/10 passes this test and a
// remark that starts with 1000 shares does not. The size test keeps index 4 in range.
int NameGroupTable::RemarkCursor(const std::string& remark) const {
    if (remark.size() < 5 || !is_digit(remark[0])) return -1;
    const auto sep = [&](std::size_t i) { return remark[i] == '/' || remark[i] == '-'; };
    if (!(sep(1) || sep(2) || sep(4))) return -1;
    const ledra::Date date(remark.c_str());
    if (!date) return -1;
    const int position = ledra::Stock::calendar.datepos_eq_or_prev(date);
    return position >= 0 ? position : -1;
}

void NameGroupTable::ShowStock(int index) {
    const int n = EntryCount();
    // An empty group has no entry to show, with a chart or without one.
    if (n == 0) {
        host().message_box("銘柄群に銘柄がありません。", "次の銘柄の選択", platform::MbButtons::Ok,
                           platform::MbIcon::Warning);
        return;
    }
    if (index < 0 || index >= n) return;
    const NameGroupEntry& entry = doc.GetEntry(index);
    const int cursor = RemarkCursor(entry.remark);
    if (!chart.HasActiveChart()) {
        if (host().message_box("ローソク足を新規作成します。\n\nチャートを開いた後で銘柄群から銘柄を選ぶと、その"
                               "チャートで選んだ銘柄を表示します。",
                               "新規作成の確認", platform::MbButtons::OkCancel,
                               platform::MbIcon::Information) != platform::MbAnswer::Ok)
            return;
        // Stored before the chart is created, so that next and previous continue from this entry.
        currentIndex = index;
        chart.NewChart(entry, cursor);
        return;
    }
    if (chart.IsTableMaximized()) chart.BringChartToTop();
    // Copied because entry refers into the document's vector, which an edit made during the
    // replacement could move.
    const NameGroupEntry stock = entry;
    const NameGroupEntry old = chart.GetStock();
    if (cursor >= 0) {
        // The cursor position is lent to the chart for this one replacement and the earlier one
        // put back, so a later stock without a date in its remark does not inherit it.
        const int saved = chart.GetPendingCursor();
        chart.SetPendingCursor(cursor);
        chart.ReplaceStock(old, stock);
        chart.SetPendingCursor(saved);
    } else {
        chart.ReplaceStock(old, stock);
    }
    currentIndex = index;
    Select(index + 1, selected_column_, false);
}

void NameGroupTable::ShowNextStock() {
    const int n = EntryCount();
    // An empty group has no end to reach: only its own message.
    if (n == 0) return ShowStock(0);
    // Kept so that a refusal at the end puts the index back. With 5 entries and index 4 the next
    // is 5, which asks first and then wraps to 0.
    const int saved = currentIndex;
    ++currentIndex;
    // After deletions the index may already lie past the end.
    if (currentIndex >= n) {
        if (host().message_box("銘柄群の最後に達しました。先頭の銘柄に置換します。", "銘柄群の最後",
                               platform::MbButtons::OkCancel,
                               platform::MbIcon::Information) != platform::MbAnswer::Ok) {
            currentIndex = saved;
            return;
        }
        currentIndex = 0;
    }
    ShowStock(currentIndex);
}

void NameGroupTable::ShowPreviousStock() {
    const int n = EntryCount();
    if (n == 0) return ShowStock(0);
    // The index is brought down to the count first, so one left too high by deletions goes to the
    // last entry: with 3 entries, 7 becomes 2.
    currentIndex = std::min(currentIndex, n) - 1;
    if (currentIndex < 0) {
        if (host().message_box("銘柄群の先頭に達しました。最後の銘柄に置換します。", "銘柄群の先頭",
                               platform::MbButtons::OkCancel,
                               platform::MbIcon::Information) != platform::MbAnswer::Ok) {
            // A refusal stays on the first entry, since the index is already -1 here.
            currentIndex = 0;
            return;
        }
        currentIndex = n - 1;
    }
    ShowStock(currentIndex);
}

bool NameGroupTable::IsCommandEnabled(int id) {
    const int n = EntryCount();
    const int r = selected_row_;
    switch (id) {
    case CommandCut:
    case CommandCopy:
    case CommandCopyAll:
    case CommandDelete:
        return n > 0;
    case CommandPaste:
        return services.ClipboardHasText();
    case CommandUp:
        // Row 1 has nothing above it, and the hint row of an empty group is no entry; both fail
        // this test.
        return 2 <= r && r <= n;
    case CommandDown:
        return r >= 1 && r < n;
    default:
        return true;
    }
}

bool NameGroupTable::OnCommand(int id) {
    const int r = selected_row_;
    switch (id) {
    case CommandCut:
    case CommandCopy:
    case CommandCopyAll:
    case CommandDelete:
    case CommandPaste:
    case CommandUp:
    case CommandDown:
        // Keys get here without an enabled check, so it is made now. A disabled command still
        // counts as handled and does not fall through to the base class.
        if (!IsCommandEnabled(id)) return true;
        break;
    default:
        break;
    }
    switch (id) {
    case CommandCut:
        // Copied first, because after the deletion the selected row shows another entry or none.
        CopySelectedRow();
        DeleteSelected();
        return true;
    case CommandCopy:
        CopySelectedRow();
        return true;
    case CommandCopyAll:
        OnEditCopy();
        return true;
    case CommandPaste:
        Paste();
        return true;
    case CommandAdd:
        // Rows start at 1, so r as an index is the place just after the selected entry.
        // CommandInsert passes r - 1 and so inserts before it.
        InsertDialog(EntryCount() > 0 ? r : 0, true);
        return true;
    case CommandInsert:
        InsertDialog(r - 1, false);
        return true;
    case CommandDelete:
        DeleteSelected();
        return true;
    case CommandUp:
        // Moving up is done by moving the entry above down: from row 3, indexes 1 and 2 change
        // places and the selection follows to row 2.
        doc.MoveEntryDown(r - 2);
        Select(r - 1, selected_column_, false);
        return true;
    case CommandDown:
        doc.MoveEntryDown(r - 1);
        Select(r + 1, selected_column_, false);
        return true;
    case CommandSort:
        doc.Sort();
        return true;
    case CommandReplace:
        Activate(r, kNameColumn, 0);
        return true;
    case CommandNext:
        ShowNextStock();
        return true;
    case CommandPrevious:
        ShowPreviousStock();
        return true;
    case CommandStockInfo:
        ShowStockInformation();
        return true;
    default:
        return SelectionTable::OnCommand(id);
    }
}

bool NameGroupTable::OnKeyDown(const KeyEvent& key) {
    using namespace platform::ui;
    // The group's accelerators come before the table's own keys.
    int command = 0;
    if (key.key == VkReturn && !key.ctrl && !key.shift)
        command = CommandReplace;
    else if (key.key == VkInsert && !key.ctrl && !key.shift)
        command = CommandInsert;
    else if (key.key == VkDelete && !key.ctrl && !key.shift)
        command = CommandDelete;
    else if (key.ctrl && key.key == 'X' && !key.shift)
        command = CommandCut;
    else if (key.ctrl && key.key == 'C')
        command = key.shift ? CommandCopyAll : CommandCopy;
    else if (key.ctrl && key.key == 'V' && !key.shift)
        command = CommandPaste;
    else if (key.shift && !key.ctrl && key.key == VkDown)
        command = CommandNext;
    else if (key.shift && !key.ctrl && key.key == VkUp)
        command = CommandPrevious;
    // Zero stands for no command, so no command in the list above may have the id 0.
    if (command) return OnCommand(command);
    return SelectionTable::OnKeyDown(key);
}

void NameGroupTable::DeleteSelected() {
    const int r = selected_row_;
    if (r < 1 || r > EntryCount()) return;
    doc.DeleteEntry(r - 1);
    // The row number can stay unless the last row went: with 3 entries and row 3 deleted, row 2 is
    // selected. After a deletion higher up, the next entry slides into the selected row.
    if (EntryCount() < r && r > 1) Select(r - 1, kNameColumn, false);
}

void NameGroupTable::InsertDialog(int index, bool selectAfter) {
    NameGroupEntry entry;
    for (;;) {
        bool exists = false;
        // Each round starts blank, so a choice that was not found leaves nothing behind for the
        // next one.
        entry = NameGroupEntry();
        if (!services.ChooseInstrument(entry, exists)) return;
        if (exists) break;
        host().message_box("銘柄が見つかりません。", "銘柄選択", platform::MbButtons::Ok, platform::MbIcon::Warning);
    }
    // Only the instrument is taken from the page.
    NameGroupEntry fresh;
    // The new entry starts with a zero close, so InsertEntry computes its values afresh.
    CopyInstrument(entry, fresh);
    index = std::clamp(index, 0, EntryCount());
    doc.InsertEntry(index, fresh, true);
    if (selectAfter) Select(index + 1, kNameColumn, false);
}

void NameGroupTable::Paste() {
    const std::optional<std::string> text = services.ClipboardText();
    if (!text) return;
    const std::vector<NameGroupEntry> rows = NameGroupFile::ReadRows(*text, NameGroupCodeExists);
    // Rows go in before the selected one, and the growing index keeps their order. The views are
    // not told of each insert but are updated once after the loop.
    int index = std::clamp(selected_row_ - 1, 0, EntryCount());
    for (const NameGroupEntry& entry : rows)
        doc.InsertEntry(index++, entry, false);
    if (document())
        document()->update_all_views(nullptr, 0);
    else
        update(nullptr, 0);
    const int lastRow = EntryCount();
    // The index now lies just past the pasted rows, so index + 1 is the row of the entry selected
    // before. With 3 entries, row 2 selected and 2 rows pasted, the index ends at 3 and row 4 is
    // selected. After a paste at the end, the last row is taken.
    Select(index + 1 <= lastRow ? index + 1 : index, kNameColumn, false);
}

void NameGroupTable::DragRow(int row) {
    // Only an entry can be dragged: the placeholder row of an empty group is none.
    if (row < 1 || row > EntryCount()) return;
    std::ostringstream text;
    WriteRow(text, row);
    drag = Drag{doc.GetEntry(row - 1), row, false};
    // Must be set before the service call, because OnDrop may run during it and looks here for the
    // dragged entry.
    dragSource = this;
    const int effect = services.DoDragDrop(text.str());
    // Read before the reset below destroys the drag state.
    const bool sameTableAbove = drag->droppedAboveInSource;
    // A later drop from another program must not be taken for this drag.
    dragSource = nullptr;
    drag.reset();
    if (effect == EffectMove) {
        // An insert above pushed the original down by one. Row 4 dropped on row 2 goes in at index
        // 1 and the original moves from index 3 to 4, so index row is deleted instead of row - 1.
        doc.DeleteEntry(sameTableAbove ? row : row - 1);
        if (EntryCount() < row && row > 1) Select(row - 1, kNameColumn, false);
    }
}

int NameGroupTable::RowAt(Point point) const {
    // Guards the division below while the layout has no row height yet. With height 20, y 45 and
    // first row 3, the result is row 5.
    const int height = layout_.rowHeight > 0 ? layout_.rowHeight : 1;
    return point.y / height + first_row_;
}

int NameGroupTable::OnDragOver(Point point, bool ctrl) {
    if (RowAt(point) <= 0) return EffectNone;
    return ctrl ? EffectCopy : EffectMove;
}

bool NameGroupTable::OnDrop(const std::string& text, Point point) {
    const int n = EntryCount();
    const bool fromHere = dragSource == this;
    // A drop from this table can reach the last entry at most, while one from elsewhere may also
    // land one row further, which appends.
    int target = std::clamp(RowAt(point), 1, fromHere ? std::max(n, 1) : n + 1);
    if (RowAt(point) <= 0) return false;
    if (dragSource && dragSource->drag) {
        // A row of a name-group table of this program: the entry itself, as it was.
        Drag& from = *dragSource->drag;
        int index = target - 1;
        // Going down, the entry is inserted after the target, because DragRow then removes the
        // original above it. Row 2 dropped on row 4 goes in at index 4 and ends at index 3, which
        // is row 4.
        if (fromHere && from.row < target) index = target;
        // Tells DragRow, still waiting in its service call, that the original has moved down by
        // one row.
        if (fromHere && from.row >= target) from.droppedAboveInSource = true;
        doc.InsertEntry(index, from.entry, true);
    } else {
        for (const NameGroupEntry& entry : NameGroupFile::ReadRows(text, NameGroupCodeExists))
            doc.InsertEntry(target - 1, entry, true);
    }
    Select(target, kNameColumn, false);
    return true;
}

std::string NameGroupTable::StockInfoUrl(const std::string& urlTemplate, const std::string& code) {
    if (!starts_with_no_case(urlTemplate, "http://") && !starts_with_no_case(urlTemplate, "https://")) return {};
    static const std::string placeholder = "{code}";
    const std::string encoded = percent_encoded(code);
    std::string url;
    std::size_t from = 0;
    // The search goes on in the template, not in the result, so the inserted code is not searched
    // again. For code 1234, a{code}b{code} gives a1234b1234.
    for (std::size_t at; (at = urlTemplate.find(placeholder, from)) != std::string::npos;
         from = at + placeholder.size())
        url += urlTemplate.substr(from, at - from) + encoded;
    url += urlTemplate.substr(from);
    return url;
}

void NameGroupTable::ShowStockInformation() {
    const int index = selected_row_ - 1;
    std::string code;
    if (index >= 0 && index < EntryCount()) code = doc.GetEntry(index).code.c_str();
    // Gives NUL past the end, so a short or empty code fails the tests below without reading
    // outside the string.
    const auto at = [&](std::size_t i) { return i < code.size() ? code[i] : '\0'; };
    const char* key = nullptr;
    // A code that starts with 0 or 1 needs a second character above '0': 1301 and 2001 pass, 1001
    // does not. The fourth character must be a digit.
    if (is_digit(at(0)) && (at(0) >= '2' || at(1) > '0') && is_digit(at(3)))
        key = "StockInfoUrlJP";
    else if (is_letter(at(0)))
        key = "StockInfoUrlUS";
    std::string url;
    if (key) url = StockInfoUrl(services.ProfileString("Preferences", key, ""), code);
    // Covers both a code that fits neither pattern and a template that StockInfoUrl refused.
    if (url.empty()) {
        host().message_box("その銘柄は銘柄情報を利用できません。", "銘柄情報", platform::MbButtons::Ok,
                           platform::MbIcon::Warning);
        return;
    }
    services.OpenUrl(url);
}

} // namespace chart
