#pragma once
// The page text of printed views: the title and "page/pages" along the top edge of an area,
// the product line and the time of printing along its bottom edge. Charts and text views alike
// put them inside the page's 20 mm margins.
#include <platform/ui/canvas.h>
#include <platform/ui/view.h>

#include <ctime>
#include <string>

namespace morvid {

// The area of a printed page its header, body and footer keep to: the page less 20 mm at each
// side, the margins of every printed page of the program.
platform::ui::Rect PrintedArea(const platform::ui::PrintInfo& info);

// The title at the top-left corner, "%d/%d ページ" right-aligned at the top-right corner.
void DrawPageHeader(platform::ui::Canvas& dc, const platform::ui::Rect& area, const std::string& title, int page,
                    int pages);
// The product line at the bottom-left corner and the local time of `printed_at` right-aligned at
// the bottom-right corner, the bottoms of the texts on the area's bottom edge.
void DrawPageFooter(platform::ui::Canvas& dc, const platform::ui::Rect& area, const std::string& product,
                    std::time_t printed_at);
// The local time of a moment as printed pages show it ("%Y/%m/%d %H:%M:%S").
std::string PrintTimeText(std::time_t moment);

class CPrintingHelper {
public:
    // `printed_at`: the moment the print job (or the preview) began, which every page shows
    // however often it is drawn again.
    CPrintingHelper(std::string product, std::time_t printed_at)
        : product_(std::move(product)), printed_at_(printed_at) {}
    virtual ~CPrintingHelper() = default;

    // Header and footer inside the printed area of the page (PrintedArea).
    virtual void DrawHeaderFooter(platform::ui::Canvas& dc, const platform::ui::PrintInfo& info,
                                  const std::string& title);
    // The height the header (or the footer) takes with a gap of one text line below (above) it,
    // in the canvas's current font.
    static int BandHeight(platform::ui::Canvas& dc);

private:
    std::string product_;
    std::time_t printed_at_;
};

} // namespace morvid
