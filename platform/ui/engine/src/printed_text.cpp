#include <platform/ui/printed_text.h>

#include <platform/text_encoding.h>

#include <algorithm>

namespace platform::ui {
namespace {

constexpr int kTabStop = 8;

// The byte after the character that starts at `at` (a two-byte character is never split).
std::size_t next_character(const std::string& text, std::size_t at) {
    if (platform::text::is_cp932_lead(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) return at + 2;
    return at + 1;
}

// Tabs become blanks to the next stop of eight columns: a tab has no width of its own on the page.
std::string expand_tabs(const std::string& line) {
    std::string out;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t next = next_character(line, at);
        if (line[at] == '\t')
            out.append(kTabStop - out.size() % kTabStop, ' ');
        else
            out.append(line, at, next - at);
        at = next;
    }
    return out;
}

// The text's lines, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(expand_tabs(line));
        start = end + 1;
    }
    return lines;
}

// The longest start of `line` no wider than `room` on the canvas, at least one character.
std::size_t fitting_bytes(Canvas& canvas, const std::string& line, int room) {
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < line.size(); at = next_character(line, at))
        ends.push_back(next_character(line, at));
    std::size_t low = 0, high = ends.size(); // ends[low - 1] fits; ends[high] does not
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (canvas.text_extent(std::string_view(line).substr(0, ends[middle - 1])).cx <= room)
            low = middle;
        else
            high = middle - 1;
    }
    return ends[std::max<std::size_t>(low, 1) - 1];
}

} // namespace

void PrintedText::lay_out(Canvas& printer, const PrintInfo& info) {
    printer.set_font(font());
    line_height_ = std::max(1, printer.text_extent("0").cy);
    const int room = std::max(1, info.page_pixels.cx - 2 * (info.page_pixels.cx / 16));
    lines_.clear();
    for (const std::string& line : lines_of(text_)) {
        if (line.empty() || printer.text_extent(line).cx <= room) {
            lines_.push_back(line);
            continue;
        }
        for (std::size_t at = 0; at < line.size();) {
            const std::string rest = line.substr(at);
            const std::size_t taken = fitting_bytes(printer, rest, room);
            lines_.push_back(rest.substr(0, taken));
            at += taken;
        }
    }
    // Two lines' room above the text for the page header and the same below it.
    page_lines_ = std::max(1, (info.page_pixels.cy - 4 * line_height_) / line_height_);
}

bool PrintedText::OnPreparePrinting(Canvas& printer, PrintInfo& info) {
    lay_out(printer, info);
    // An empty text still prints its page, with the header only.
    info.max_page = std::max<int>(1, static_cast<int>((lines_.size() + page_lines_ - 1) / page_lines_));
    return true;
}

void PrintedText::OnPrint(Canvas& printer, PrintInfo& info) {
    lay_out(printer, info);
    set_printing(true);
    print_page_header(printer, info);
    printer.set_font(font());
    const int left = info.page_pixels.cx / 16;
    const int right = info.page_pixels.cx - left;
    const std::size_t first = static_cast<std::size_t>(std::max(info.current_page - 1, 0)) * page_lines_;
    int top = 2 * line_height_;
    for (std::size_t i = first; i < lines_.size() && i < first + page_lines_; ++i, top += line_height_) {
        if (!lines_[i].empty())
            printer.draw_text({left, top, right, top + line_height_}, lines_[i], DtLeft | DtSingleLine);
    }
    set_printing(false);
}

} // namespace platform::ui
