#pragma once
// The condition list of a search-condition document: one row per condition, then the row that
// invites adding one. Editing goes through the condition dialog; F5 searches, F8 verifies and
// Shift+F5 stops a run, whose progress the document shows in the frame title.
#include "search/searcher_doc.h"

#include <platform/ui/grid/selection_table.h>

#include <optional>
#include <string>

namespace chart {

// What the condition list needs of its dialogs and its window beyond the grid.
class SearcherTableHost {
public:
    virtual ~SearcherTableHost() = default;
    // The condition dialog at chart step 0, filled from a condition (null: empty); the dialog's
    // condition on OK.
    virtual std::optional<SearchCondition> EditConditionDialog(const SearchCondition* from) = 0;
    virtual std::optional<SearchSettings> SearchDialog() = 0;
    virtual std::optional<InspectSettings> InspectDialog() = 0;
    virtual bool IsDocumentModified() = 0;
    // OK/Cancel with the information icon; true for OK.
    virtual bool AskOkCancel(const std::string& text) = 0;
    // The file-save command of the view's document.
    virtual void SaveDocument() = 0;
    // (Re)starts the view's 600 ms polling timer; never a second one.
    virtual void RestartPollTimer() = 0;
    // Context menu 151 at a client point.
    virtual void ShowContextMenu(platform::ui::Point client) = 0;
};

class SearcherTable : public platform::ui::RowSelectionTable {
public:
    // The condition list's menus: the edit menu and the context menu.
    static constexpr int EditMenu = 149;
    static constexpr int ContextMenu = 151;
    static constexpr int CommandProperties = 32784;
    static constexpr int CommandAdd = 32773;
    static constexpr int CommandInsert = 32774;
    static constexpr int CommandDelete = 32772;
    static constexpr int CommandUp = 32789;
    static constexpr int CommandDown = 32790;
    static constexpr int CommandSearch = 32825;
    static constexpr int CommandVerify = 32850;
    static constexpr int CommandStop = 32830;
    static constexpr int MinimumRows = 11;

    SearcherTable(SearcherDoc& doc, SearcherTableHost& host) : doc_(doc), host_(host) {}

    // edit: the condition the dialog starts from, or -1; insert: where the result goes, or -1 to
    // replace the edited one.
    void EditCondition(int edit, int insert);

    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id);
    // Every timer message polls the run, whatever its id.
    void OnTimer(int id);
    // A right press selects like a left one first.
    void OnRButtonDown(unsigned flags, platform::ui::Point point);
    // (-1, -1): asked from the keyboard.
    void OnContextMenu(platform::ui::Point client);

protected:
    void GetSize(int& rows, int& columns) override;
    void GetLayout(platform::ui::TableLayout& layout, platform::ui::Size unit, int columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;
    void GetInitialRow(int& row) override;
    bool IsRowSelectable(int row) override;
    void ActivateRow(int row, unsigned flags) override;

private:
    bool SaveFirst();
    void SearchCommand();
    void VerifyCommand();

    SearcherDoc& doc_;
    SearcherTableHost& host_;
};

} // namespace chart
