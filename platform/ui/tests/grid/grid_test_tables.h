#pragma once
// Small concrete tables for the grid tests: cells "row,column" unless a test sets its own.
#include <platform/ui/grid/selection_table.h>
#include <platform/ui/grid/table_editor.h>
#include <testing/fake_view_host.h>

#include <functional>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

namespace grid_test {

using namespace platform::ui;
using Cell = std::pair<int, int>;

// Gives a table the cells, size and layout a test sets, and records what the base asks.
template <class Base> class Scripted : public Base {
public:
    int rowCount = 3;
    int columnCount = 3;
    std::function<std::string(int, int)> text = [](int r, int c) {
        return std::to_string(r) + "," + std::to_string(c);
    };
    std::map<Cell, Colorref> colors;
    std::vector<Cell> written;
    std::vector<std::pair<Cell, unsigned>> clicks, doubleClicks;
    std::optional<std::array<int, 4>> exportRange;
    std::function<void(TableLayout&, Size, int)> layoutRule;
    int wrappedColumn = -1;  // the column whose printed values wrap
    int repeatedColumns = 0; // the leading columns each page across prints again

    using Base::first_row_;
    using Base::horizontal_offset_;
    using Base::page_rows_;
    using Base::page_width_;

    void GetSize(int& r, int& c) override {
        r = rowCount;
        c = columnCount;
    }
    void GetLayout(TableLayout& layout, Size unit, int columns) override {
        Base::GetLayout(layout, unit, columns);
        if (layoutRule) layoutRule(layout, unit, columns);
    }
    void WriteCell(std::ostream& out, Colorref& color, int row, int column) override {
        written.push_back({row, column});
        out << text(row, column);
        auto it = colors.find({row, column});
        if (it != colors.end()) color = it->second;
    }
    void GetExportRange(int& fr, int& er, int& fc, int& ec) override {
        Base::GetExportRange(fr, er, fc, ec);
        if (exportRange)
            std::tie(fr, er, fc, ec) =
                std::tie((*exportRange)[0], (*exportRange)[1], (*exportRange)[2], (*exportRange)[3]);
    }
    void OnClick(unsigned flags, int row, int column) override {
        clicks.push_back({{row, column}, flags});
        Base::OnClick(flags, row, column);
    }
    void OnDoubleClick(unsigned flags, int row, int column) override {
        doubleClicks.push_back({{row, column}, flags});
        Base::OnDoubleClick(flags, row, column);
    }
    bool WrapsWhenPrinted(int column) const override { return column == wrappedColumn; }
    int RepeatedPrintColumns() const override { return repeatedColumns; }
    bool wrote(int row) const {
        for (const Cell& c : written)
            if (c.first == row) return true;
        return false;
    }
};

// A document that records the updates it was asked for.
class FakeDocument : public ViewDocument {
public:
    std::vector<std::pair<View*, long>> updates;
    void update_all_views(View* sender, long hint) override { updates.push_back({sender, hint}); }
    std::string title() const override { return "doc"; }
};

// Attaches a view to a host whose text measures 56 x 13 for "00000000" (row height 14, columns
// 57 wide) and runs its initial update.
template <class View> void open(View& view, testing_support::FakeViewHost& host, ViewDocument* doc = nullptr) {
    view.attach(&host, doc);
    view.initial_update();
}

} // namespace grid_test
