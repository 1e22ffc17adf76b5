#pragma once
// CTextView: a text view over TextLines (signal reports, batch results). It draws the lines in
// their colours in the display font, lets the user select them with the mouse and the keys,
// hands the selected lines to its document (open, status text, context menu), copies them to
// the clipboard, saves the whole text and prints it with a title, page numbers and a time
// stamp.
#include "display_font.h"
#include "text_lines.h"
#include "text_scroll_view.h"
#include "view_frame.h"

#include "core/data/app_profile.h"

#include <ctime>
#include <memory>
#include <optional>

namespace morvid {

class CBaseDocument;

class CTextView : public CTextScrollView, protected TextLinesListener {
public:
    // The update hint of Refresh.
    static constexpr long REFRESH_HINT = 1023;

    // The document may be none (its hooks are then skipped); the view gives it its lines as the
    // document's first view.
    CTextView(PAppProfile& profile, ViewFrame& frame, CBaseDocument* document,
              std::unique_ptr<TextLines> lines = nullptr);
    ~CTextView() override;

    TextLines& lines() { return *lines_; }
    const TextLines& lines() const { return *lines_; }
    CBaseDocument* document() const { return document_; }

    void OnInitialUpdate() override;
    void OnUpdate(platform::ui::View* sender, long hint) override;
    void OnDraw(platform::ui::Canvas& canvas) override;
    bool OnMouseWheel(int delta) override;
    bool OnKeyDown(const platform::ui::KeyEvent& key) override;
    void OnKeyUp(const platform::ui::KeyEvent& key) override;
    void OnLButtonDown(unsigned flags, platform::ui::Point point) override;
    void OnLButtonDblClk(unsigned flags, platform::ui::Point point) override;
    void OnRButtonDown(unsigned flags, platform::ui::Point point) override;
    bool OnCommand(int id) override;

    // The view's own say on the state of a menu command; nothing when it has none.
    std::optional<bool> CommandEnabled(int id) const;

    // The cell size from the display font; every change recomputes the scroll bars.
    virtual void SetCellSize();
    int LineAtPoint(platform::ui::Point point) const;
    platform::ui::Rect LinesRect(int first, int last) const;
    void InvalidateLines(int first, int last);
    int LineWidthPixels(int line) const;
    void ShowLineStatus(int line);
    // The selected lines to the clipboard ("コピー"); all lines, deselected again afterwards
    // ("すべてコピー").
    void Copy();
    void CopyAll();
    // "テキストファイルへ出力": the save dialog, then SaveToFile.
    void SaveAsText();
    // The document's title, then every line, each with CR LF.
    bool SaveToFile(const std::string& path);
    // The colour a line value is drawn in (the state colours resolved from the line pens).
    platform::ui::Colorref LineColour(std::uint32_t value, bool printing);

    // The moment of the print job (or preview) is kept for its footers.
    bool OnPreparePrinting(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;

protected:
    virtual void DrawLine(platform::ui::Canvas& dc, int line, int x, int y);
    // How far a line's text reaches from its start as drawn in the canvas's font: its cells, or
    // further where the face draws it wider.
    virtual int DrawnLineWidth(platform::ui::Canvas& dc, int line);
    void DrawBody(platform::ui::Canvas& dc, const CellRange& range) override;
    int PrintLinePitch(const platform::ui::PrintInfo& info) override;
    int PrintBodyGap(const platform::ui::PrintInfo&) override { return 0; }
    int PrintHeaderHeight(const platform::ui::PrintInfo& info) override { return 2 * PrintLinePitch(info); }
    int PrintFooterHeight(const platform::ui::PrintInfo& info) override { return 2 * PrintLinePitch(info); }
    void PrintHeader(platform::ui::Canvas& dc, const platform::ui::PrintInfo& info) override;
    void PrintFooter(platform::ui::Canvas& dc, const platform::ui::PrintInfo& info) override;
    void PrintBody(platform::ui::Canvas& dc, const platform::ui::PrintInfo& info) override;
    void BeginPrintPage(platform::ui::Canvas& dc, const platform::ui::PrintInfo& info) override;
    void EndPrintPage() override;
    // The width of the widest printed line, in cells.
    virtual int PrintWidthCells() const;

    // TextLinesListener
    void LinesChanged(int first, int last) override { InvalidateLines(first, last); }
    void TextReplaced() override { OnUpdate(nullptr, REFRESH_HINT); }
    void OpenLines() override;

    // Text drawn from a point, unclipped (TextOut).
    static void TextOut(platform::ui::Canvas& dc, int x, int y, const std::string& text);

    PAppProfile& profile_;
    ViewFrame& frame_;
    CBaseDocument* document_;
    std::unique_ptr<TextLines> lines_;
    std::optional<platform::ui::Font> print_font_;
    std::time_t printed_at_ = 0;

private:
    void KeySelect(int target, bool shift, bool ctrl);
    // Scrolls so that a line moved to with the keys is in view.
    void ScrollToKeyTarget(int target);
    void DrawFocus(platform::ui::Canvas& dc);

    int screen_cell_width_ = 0;
    int screen_line_height_ = 0;
    bool shift_held_ = false;
    bool ctrl_held_ = false;
};

} // namespace morvid
