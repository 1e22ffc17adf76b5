#pragma once
// PositioningView: the table of a signal search. It grows while the search's worker finds rows;
// what the worker finds reaches it on the window thread (ShowRowsFound, RepaintRow,
// ShowSearchEnded), never from the worker itself. Enter, a double click or 32794 on a row opens
// the pair's two-name chart; on the header it beeps.
#include "engine/positioning_searcher.h"
#include "views/spread_commands.h"
#include "views/spread_tables.h"

#include <platform/ui/grid/selection_table.h>

namespace corspr {

class PositioningView : public platform::ui::RowSelectionTable, public CommandTable {
public:
    PositioningView(const PositioningSearcher& searcher, SpreadWindows& windows);

    // True once the first display is done.
    bool IsReady() const { return ready_; }

    // The table holds every row found so far (at least 50): a change of the font meanwhile, which
    // asks GetSize again, adds no empty rows.
    void ShowRowsFound();
    // A row the worker has just published.
    void RepaintRow(int row);
    // The header now reads that the search has ended.
    void ShowSearchEnded();
    // The box of the 300-row limit, owned by this view.
    void ShowTooManyRows();

    bool Serves(int command) const override { return command == CmdSpreadChart; }
    bool OnCommand(int id) override;
    void OnInitialUpdate() override;

protected:
    void GetSize(int& rows, int& columns) override;
    void GetLayout(platform::ui::TableLayout& layout, platform::ui::Size unit, int columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;
    void GetInitialRow(int& row) override { row = 0; }
    bool IsRowSelectable(int row) override;
    void ActivateRow(int row, unsigned flags) override;

private:
    const PositioningSearcher& searcher_;
    SpreadWindows& windows_;
    bool ready_ = false;
};

} // namespace corspr
