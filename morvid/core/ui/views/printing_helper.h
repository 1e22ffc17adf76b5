#pragma once
// The page text of printed views: the title and "page/pages" along the top edge of an area,
// the product line and the time of printing along its bottom edge. CPrintingHelper puts them
// on the whole page of a printed chart; the text views put them on their printable rectangle.
#include <platform/ui/canvas.h>
#include <platform/ui/view.h>

#include <ctime>
#include <string>

namespace morvid {

// The title at the top-left corner, "%d/%d ページ" right-aligned at the top-right corner.
void DrawPageHeader(platform::ui::Canvas& dc, const platform::ui::Rect& area, const std::string& title, int page,
                    int pages);
// The product line at the bottom-left corner and the local time right-aligned at the
// bottom-right corner, the bottoms of the texts on the area's bottom edge.
void DrawPageFooter(platform::ui::Canvas& dc, const platform::ui::Rect& area, const std::string& product);
// The local time of a moment as printed pages show it ("%Y/%m/%d %H:%M:%S").
std::string PrintTimeText(std::time_t moment);

class CPrintingHelper {
public:
    explicit CPrintingHelper(std::string product) : product_(std::move(product)) {}
    virtual ~CPrintingHelper() = default;

    // Header and footer over the whole printable page of the print job.
    virtual void DrawHeaderFooter(platform::ui::Canvas& dc, const platform::ui::PrintInfo& info,
                                  const std::string& title);

private:
    std::string product_;
};

} // namespace morvid
