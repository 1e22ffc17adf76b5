#pragma once
// The header line of every printed page: the program's title, the active document's title in
// brackets and the page number, right-aligned in the top text line.
#include <platform/ui/view.h>

#include <optional>
#include <string>

namespace chart {

std::string PageHeaderText(const std::string& program, const std::optional<std::string>& document, int page);
// Drawn with the canvas's current font in the band from the left edge to 31/32 of the page width.
void DrawPageHeader(platform::ui::Canvas& canvas, const platform::ui::PrintInfo& info, const std::string& text);

} // namespace chart
