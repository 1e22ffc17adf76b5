#pragma once
// A plain text (a log, a text file) printed page by page through the views' print path: the
// lines in the face the window shows, at the printer's size and measured there, below the
// application's page header and inside the page's margins. A line wider than the page goes on
// at the start of the next printed line rather than past the page's edge.
#include <platform/ui/view.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class PrintedText : public View {
public:
    // The text (code page 932; LF or CR LF lines) and the font it shows in (none: the default).
    void set_text(std::string text) { text_ = std::move(text); }
    void set_font(std::optional<Font> font) { font_ = std::move(font); }

    // It has no window of its own: the text shows in its own control.
    void OnDraw(Canvas&) override {}
    bool OnPreparePrinting(Canvas& printer, PrintInfo& info) override;
    void OnPrint(Canvas& printer, PrintInfo& info) override;

    // The printed lines, as last laid out for a page.
    const std::vector<std::string>& printed_lines() const { return lines_; }

private:
    // Lines, line height and lines a page for the page of `info`.
    void lay_out(Canvas& printer, const PrintInfo& info);
    const Font* font() const { return font_ ? &*font_ : nullptr; }

    std::string text_;
    std::optional<Font> font_;
    std::vector<std::string> lines_;
    int line_height_ = 1;
    int page_lines_ = 1;
};

} // namespace platform::ui
