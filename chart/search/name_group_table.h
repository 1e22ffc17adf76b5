#pragma once
// The grid of a name group: a header row and one row per instrument (code, delivery, strike,
// name, last close, change, remark). Only the name and remark columns are selectable. From it
// the user steps the active chart through the group, edits the group, copies, pastes and drags
// rows, and opens a stock-information page.
#include "search/name_group_doc.h"
#include "search/name_group_table_services.h"

#include <platform/ui/grid/selection_table.h>

#include <optional>
#include <string>

namespace chart {

class NameGroupTable : public platform::ui::SelectionTable {
public:
    enum Command {
        CommandCut = 57635,
        CommandCopy = 57634,
        CommandCopyAll = 32846,
        CommandPaste = 57637,
        CommandAdd = 32773,
        CommandInsert = 32774,
        CommandDelete = 32772,
        CommandUp = 32789,
        CommandDown = 32790,
        CommandSort = 32856,
        CommandReplace = 32845,
        CommandNext = 32821,
        CommandPrevious = 32822,
        CommandStockInfo = 32848,
    };
    // Drop effects.
    enum Effect { EffectNone = 0, EffectCopy = 1, EffectMove = 2 };

    NameGroupTable(NameGroupDoc& doc, NameGroupChart& chart, NameGroupTableServices& services);
    ~NameGroupTable() override;

    void ShowStock(int index);
    void ShowNextStock();
    void ShowPreviousStock();
    bool IsCommandEnabled(int id);
    bool OnCommand(int id) override;
    bool OnKeyDown(const platform::ui::KeyEvent& key) override;
    void OnLButtonDown(unsigned flags, platform::ui::Point point) override;

    // Drag and drop onto this table, the point in client pixels.
    int OnDragOver(platform::ui::Point point, bool ctrl);
    bool OnDrop(const std::string& text, platform::ui::Point point);

    int GetCurrentIndex() const { return currentIndex; }
    platform::ui::Colorref GetNegativeColor() const { return negativeColor; }
    // The page for a code from a URL template, empty when there is none.
    static std::string StockInfoUrl(const std::string& urlTemplate, const std::string& code);

protected:
    void GetSize(int& rows, int& columns) override;
    void GetLayout(platform::ui::TableLayout& layout, platform::ui::Size unit, int columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;
    void GetInitialSelection(int& row, int& column) override;
    bool IsSelectable(int row, int column) override;
    void Activate(int row, int column, unsigned flags) override;
    void OnSelectionChanged(int row, int column) override;

private:
    int EntryCount() const { return doc.GetEntryCount(); }
    void InsertDialog(int index, bool selectAfter);
    void Paste();
    void DeleteSelected();
    void DragRow(int row);
    void ShowStockInformation();
    int RowAt(platform::ui::Point point) const;
    int RemarkCursor(const std::string& remark) const;

    // A drag from this table while it runs: the entry it carries and its row; set by a drop into
    // this table itself above that row (the dragged entry then moved down).
    struct Drag {
        NameGroupEntry entry;
        int row = 0;
        bool droppedAboveInSource = false;
    };

    NameGroupDoc& doc;
    NameGroupChart& chart;
    NameGroupTableServices& services;
    int currentIndex = 0;
    bool leftButton = false;
    platform::ui::Colorref negativeColor = 255;
    std::optional<Drag> drag;
    // The table a drag in this program started from, since a drag spans two windows: a drop from
    // it inserts the entry itself rather than re-reading its display text.
    static NameGroupTable* dragSource;
};

} // namespace chart
