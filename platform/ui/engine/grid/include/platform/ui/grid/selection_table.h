#pragma once
// A table with one selected cell, framed in the highlight colour, moved by keys and clicks
// and activated by Enter or a double click. The derived class says which cells may be
// selected and what activation does.
#include <platform/ui/grid/table_window.h>

namespace platform::ui {

class SelectionTable : public TableWindow {
public:
    int GetSelectedRow() const { return selected_row_; }
    int GetSelectedColumn() const { return selected_column_; }

    void Select(int row, int column, bool notify);
    bool IsValidCell(int row, int column);
    // Without a canvas the frame's rectangle is invalidated and painting draws it (GTK draws
    // only while painting).
    void DrawSelectionFrame(int row, int column, bool highlight, Canvas* canvas);
    // Each selects with notification the first valid cell in its direction; none: the beep.
    bool SelectNext();
    bool SelectPrevious();
    bool MoveDown();
    bool MoveUp();
    void CopySelectedRow();

    void OnInitialUpdate() override;
    void OnUpdate(View* sender, long hint) override;
    void OnDraw(Canvas& canvas) override;
    bool OnKeyDown(const KeyEvent& key) override;

protected:
    virtual void GetSelectionRect(Rect& rect, int row, int column);
    virtual void GetInitialSelection(int& row, int& column) = 0;
    virtual bool IsSelectable(int row, int column) = 0;
    virtual void Activate(int row, int column, unsigned flags) = 0;
    virtual void OnSelectionChanged(int row, int column);

    void OnClick(unsigned flags, int row, int column) override;
    void OnDoubleClick(unsigned flags, int row, int column) override;

    int selected_row_ = -1;
    int selected_column_ = -1;

private:
    bool Move(CellStep step);
};

// A selection table choosing whole rows: the frame spans the row and the derived class answers
// per row. Left, Right and Ctrl keys scroll; Tab steps the column through the row (each step
// reported) before it reaches the next row; Copy copies the selected row.
class RowSelectionTable : public SelectionTable {
public:
    bool OnKeyDown(const KeyEvent& key) override;
    bool OnCommand(int id) override;

protected:
    virtual void GetInitialRow(int& row) = 0;
    virtual bool IsRowSelectable(int row) = 0;
    virtual void ActivateRow(int row, unsigned flags) = 0;
    virtual void OnRowChanged(int row);

    void GetSelectionRect(Rect& rect, int row, int column) override;
    void GetInitialSelection(int& row, int& column) override;
    bool IsSelectable(int row, int column) override;
    void Activate(int row, int column, unsigned flags) override;
    void OnSelectionChanged(int row, int column) override;
};

} // namespace platform::ui
