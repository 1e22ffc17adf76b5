#pragma once
// CTextScrollView: a view that scrolls in character cells and text lines rather than pixels.
// Beside the body it keeps a fixed band at the top, which scrolls only horizontally with the
// body, and a fixed band at the left, which scrolls only vertically; the corner between them
// never scrolls. It also frames printing: margins, page count, a header, the body and a footer
// a page. The scroll position is the first visible cell and the first visible line.
#include <platform/ui/view.h>

#include <optional>

namespace morvid {

struct CellRange {
    int first_cell = 0;
    int first_line = 0;
    int right = 0;  // past the last visible cell, with a cell to spare
    int bottom = 0; // past the last visible line, with a line to spare
};

class CTextScrollView : public platform::ui::View {
public:
    // `bar_trim`: how much thinner than the system's the scroll bars are taken (a bordered
    // window's bars).
    explicit CTextScrollView(int bar_trim = 1);

    void OnInitialUpdate() override;
    void OnSize(int cx, int cy) override;
    void OnHScroll(int code, int pos) override;
    void OnVScroll(int code, int pos) override;
    bool OnMouseWheel(int delta) override;
    bool OnPreparePrinting(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnPrint(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;

    // Moves by cells and lines; false when nothing moved. With `scroll` false only whether it
    // would move is answered.
    bool OnScrollBy(int dx, int dy, bool scroll = true);
    // Clamped to the scroll limits, then SetScrollPosition.
    void ScrollTo(int cell, int line);
    // Sets both positions and scrolls the contents.
    void SetScrollPosition(int cell, int line);
    // Fits the frame to the text; with shrink_only the frame only ever shrinks.
    void ResizeParentToFit(bool shrink_only);
    // Scroll bars and pages for the text and the window (none before the first initial update,
    // none while one is being computed).
    void UpdateScrollBars();

    CellRange VisibleRange() const;
    platform::ui::Point CellToClient(int cell, int line) const;
    platform::ui::Point ClientToCell(platform::ui::Point point) const;
    platform::ui::Rect CornerRect() const;
    platform::ui::Rect LeftBandRect() const;
    platform::ui::Rect TopBandRect() const;
    platform::ui::Size TotalSize() const;

    int first_cell() const { return h_pos_; }
    int first_line() const { return v_pos_; }
    int text_width() const { return text_width_; }
    int line_count() const { return line_count_; }
    int page_width() const { return page_width_; }
    int page_height() const { return page_height_; }
    int cell_width() const { return cell_width_; }
    int line_height() const { return line_height_; }
    int left_band() const { return left_band_; }
    int top_band() const { return top_band_; }
    bool bar_shown(platform::ui::ScrollBar bar) const;
    int lines_per_page() const { return lines_per_page_; }
    const platform::ui::Rect& print_rect() const { return print_rect_; }

protected:
    // The parts the text views draw, in slot order.
    virtual void DrawBody(platform::ui::Canvas& dc, const CellRange& range) = 0;
    virtual void DrawCorner(platform::ui::Canvas&) {}
    virtual void DrawTopBand(platform::ui::Canvas&, const CellRange&) {}
    virtual void DrawLeftBand(platform::ui::Canvas&, const CellRange&) {}
    // The printable rectangle: the page less 20 mm on every side.
    virtual platform::ui::Rect ApplyPrintMargins(const platform::ui::PrintInfo& info);
    virtual int PrintLinePitch(const platform::ui::PrintInfo& info);
    virtual int PrintBodyGap(const platform::ui::PrintInfo& info);
    virtual int PrintHeaderHeight(const platform::ui::PrintInfo&) { return 0; }
    virtual int PrintFooterHeight(const platform::ui::PrintInfo&) { return 0; }
    virtual void PrintHeader(platform::ui::Canvas&, const platform::ui::PrintInfo&) {}
    virtual void PrintFooter(platform::ui::Canvas&, const platform::ui::PrintInfo&) {}
    virtual void PrintBody(platform::ui::Canvas& dc, const platform::ui::PrintInfo& info) = 0;
    // The print job's fonts and cell sizes in place of the screen's, and back.
    virtual void BeginPrintPage(platform::ui::Canvas&, const platform::ui::PrintInfo&) {}
    virtual void EndPrintPage() {}

    int ContentWidth() const;
    int ContentHeight() const;
    int TotalWidth() const;
    int TotalHeight() const;
    // The client size with the space of the shown scroll bars added back.
    platform::ui::Size FullClientSize() const;
    void InvalidateExposed(const platform::ui::Rect& rect, int dx, int dy);
    void ScrollContents(int old_cell, int old_line, int new_cell, int new_line);
    // The layout of a print job: printable rectangle, line pitch and lines per page.
    void PlanPrinting(const platform::ui::PrintInfo& info);

    bool initial_update_done_ = false;
    int text_width_ = 0;
    int line_count_ = 0;
    int page_width_ = 8;
    int page_height_ = 1;
    int column_step_ = 1;
    int line_step_ = 1;
    bool auto_page_width_ = false;
    bool auto_page_height_ = true;
    int cell_width_ = 6;
    int line_height_ = 13;
    int left_band_ = 0;
    int top_band_ = 0;
    bool scroll_left_band_ = true;
    bool scroll_top_band_ = true;
    platform::ui::Rect print_rect_;
    int print_pitch_ = 1;
    int lines_per_page_ = 1;
    bool in_update_ = false;
    int bar_trim_;

private:
    int Limit(platform::ui::ScrollBar bar) const;
    void ScrollByCode(platform::ui::ScrollBar bar, int code, int pos);

    int h_pos_ = 0;
    int v_pos_ = 0;
    bool h_shown_ = false;
    bool v_shown_ = false;
    int h_bar_page_ = 0;
    int v_bar_page_ = 0;
};

} // namespace morvid
