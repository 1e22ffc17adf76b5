#include <testing/pixels.h>
#include <testing/printout_check.h>
#include <testing/user_actions.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

namespace testing_support {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

std::string where(const PrintedRun& run) {
    std::ostringstream out;
    out << '"' << run.text << "\" at " << run.left << ',' << run.top << '-' << run.right << ',' << run.bottom;
    return out.str();
}

bool page_has_ink(const Image& shot) {
    const Rect page = preview_page(shot);
    for (int y = page.y + 2; y < page.y + page.height - 2; ++y)
        for (int x = page.x + 2; x < page.x + page.width - 2; ++x) {
            const Rgb p = pixel(shot, x, y);
            if (p.r < 200 || p.g < 200 || p.b < 200) return true;
        }
    return false;
}

// A clock time ("12:34:56") in the text: a footer's time of printing, which moves on between two
// printouts.
bool holds_time(const std::string& text) {
    for (std::size_t at = text.find(':'); at != std::string::npos; at = text.find(':', at + 1))
        if (at > 0 && at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at - 1])) &&
            std::isdigit(static_cast<unsigned char>(text[at + 1])))
            return true;
    return false;
}

// The texts of each page, in the order drawn.
std::vector<std::vector<std::string>> texts_of(const Printout& printout) {
    std::vector<std::vector<std::string>> pages;
    for (const PrintedPage& page : printout.drawn) {
        pages.emplace_back();
        for (const PrintedRun& run : page.runs)
            pages.back().push_back(holds_time(run.text) ? "(time)" : run.text);
    }
    return pages;
}

// Every text of the pages drawn, once each.
std::set<std::string> all_texts(const Printout& printout) {
    std::set<std::string> texts;
    for (const std::vector<std::string>& page : texts_of(printout))
        texts.insert(page.begin(), page.end());
    return texts;
}

} // namespace

std::optional<Printout> read_printout(WindowProgram& program, const std::string& preview, int dpi, double zoom) {
    std::ostringstream request;
    request << "printout\t" << preview << '\t' << dpi << '\t' << zoom;
    const std::optional<std::string> answer = ask_window_probe(program.pid(), request.str());
    if (!answer || answer->empty()) return std::nullopt;
    Printout printout;
    for (const std::string& line : split(*answer, '\n')) {
        const std::vector<std::string> fields = split(line, '\t');
        if (fields[0] == "pages" && fields.size() >= 3) {
            printout.pages = std::atoi(fields[1].c_str());
            std::istringstream(fields[2]) >> printout.width >> printout.height;
        } else if (fields[0] == "page" && fields.size() >= 2) {
            printout.drawn.push_back({std::atoi(fields[1].c_str()), {}});
        } else if (fields[0] == "run" && fields.size() >= 5 && !printout.drawn.empty()) {
            PrintedRun run;
            std::istringstream(fields[1]) >> run.left >> run.top >> run.right >> run.bottom;
            std::istringstream(fields[2]) >> run.box_left >> run.box_top >> run.box_right >> run.box_bottom;
            run.clipped = fields[3] == "1";
            // The text may hold tabs no more (the probe made them blanks), but keep what follows.
            run.text = fields[4];
            printout.drawn.back().runs.push_back(std::move(run));
        }
    }
    return printout;
}

std::vector<std::string> printout_faults(const Printout& printout, const PageMark& mark) {
    std::vector<std::string> faults;
    if (printout.pages < 1) faults.push_back("no pages");
    if (printout.drawn.empty()) faults.push_back("no page drawn");
    for (const PrintedPage& page : printout.drawn) {
        const std::string prefix = "page " + std::to_string(page.number) + ": ";
        const std::string number = mark ? mark(page.number, printout.pages) : std::string();
        bool numbered = number.empty();
        for (std::size_t i = 0; i < page.runs.size(); ++i) {
            const PrintedRun& run = page.runs[i];
            if (run.text.find(number) != std::string::npos) numbered = true;
            // A cell's value wider than its cell is cut where the cell ends.
            if (run.clipped && (run.left < run.box_left || run.right > run.box_right))
                faults.push_back(prefix + where(run) + " is wider than its box " + std::to_string(run.box_left) +
                                 "-" + std::to_string(run.box_right));
            if (run.left < 0 || run.top < 0 || run.right > printout.width || run.bottom > printout.height)
                faults.push_back(prefix + where(run) + " runs out of the printable area");
            // Blank texts draw nothing to overlap with.
            if (run.text.find_first_not_of(' ') == std::string::npos) continue;
            for (std::size_t j = i + 1; j < page.runs.size(); ++j) {
                const PrintedRun& other = page.runs[j];
                if (other.text.find_first_not_of(' ') == std::string::npos) continue;
                if (run.left < other.right && other.left < run.right && run.top < other.bottom &&
                    other.top < run.bottom)
                    faults.push_back(prefix + where(run) + " overlaps " + where(other));
            }
        }
        if (!numbered) faults.push_back(prefix + "no \"" + number + "\" on the page");
    }
    return faults;
}

int font_height_on_paper(int tenths_of_point, int dpi) {
    return static_cast<int>(static_cast<long long>(tenths_of_point) * dpi / 720);
}

std::vector<std::string> small_text_faults(const Printout& printout, int least_height) {
    std::vector<std::string> faults;
    for (const PrintedPage& page : printout.drawn)
        for (const PrintedRun& run : page.runs) {
            // Blank texts have no size to read.
            if (run.text.find_first_not_of(' ') == std::string::npos) continue;
            if (run.bottom - run.top < least_height)
                faults.push_back("page " + std::to_string(page.number) + ": " + where(run) + " is " +
                                 std::to_string(run.bottom - run.top) + " dots high, less than " +
                                 std::to_string(least_height));
        }
    return faults;
}

Rect preview_page(const Image& shot) {
    const int middle = shot.height / 2;
    const Rgb ground = pixel(shot, 2, middle);
    auto dark = [&](int x, int y) { return near(pixel(shot, x, y), {0, 0, 0}, 80); };
    int left = 0;
    while (left < shot.width && near(pixel(shot, left, middle), ground, 6))
        ++left;
    int right = shot.width - 1;
    while (right > left && near(pixel(shot, right, middle), ground, 6))
        --right;
    while (right > left && dark(right, middle))
        --right;
    while (left < right && dark(left, middle))
        ++left;
    int top = middle, bottom = middle;
    while (top > 0 && !dark(left, top - 1))
        --top;
    while (bottom + 1 < shot.height && !dark(left, bottom + 1))
        ++bottom;
    return {left, top, right - left + 1, bottom - top + 1};
}

std::optional<WindowState> open_print_preview(WindowSession& session, WindowProgram& program,
                                              const WindowState& window, const std::string& key, int command,
                                              const std::function<void()>& answer) {
    // The preview may share its title with a window already shown (a document's own window):
    // it is the shown window that was not there before, by title and place.
    auto same = [](const WindowState& a, const WindowState& b) {
        return a.title == b.title && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.width == b.rect.width &&
               a.rect.height == b.rect.height;
    };
    std::vector<WindowState> before;
    for (const WindowState& shown : program.windows())
        if (shown.shown) before.push_back(shown);
    if (!choose_from_menu(session, program, window, key, command)) return std::nullopt;
    if (answer) answer();
    std::optional<WindowState> preview;
    eventually([&] {
        for (const WindowState& shown : program.windows())
            if (shown.shown && std::none_of(before.begin(), before.end(),
                                            [&](const WindowState& old) { return same(old, shown); }))
                preview = shown;
        return preview.has_value();
    });
    return preview;
}

void fix_print_time() {
    ::setenv("CORVANE_PRINT_TIME", "1741350896", 1);
    ::setenv("TZ", "UTC", 1);
}

Image settled_preview(WindowSession& session, const WindowState& preview) {
    // The pointer rests on the preview's grey ground, left of the page: a tool bar button under
    // it would show its tip over the page.
    session.move_pointer(preview.rect.x + 4, preview.rect.centre_y());
    EXPECT_TRUE(eventually([&] { return page_has_ink(session.capture(preview.rect)); }))
        << "the preview's page is blank";
    return settled_capture(session, preview.rect);
}

Image page_picture(const Image& shot) {
    return crop(shot, preview_page(shot));
}

std::string compare_page_with_reference(WindowSession& session, const WindowState& preview,
                                        const std::string& reference_png) {
    return compare_with_reference(page_picture(settled_preview(session, preview)), reference_png);
}

bool close_print_preview(WindowSession& session, WindowProgram& program, const WindowState& preview) {
    session.focus_at(preview.rect.centre_x(), preview.rect.centre_y());
    session.press_keys("Escape");
    return eventually([&] {
        for (const WindowState& shown : program.windows())
            if (shown.shown && shown.title == preview.title && shown.rect.x == preview.rect.x &&
                shown.rect.y == preview.rect.y && shown.rect.width == preview.rect.width &&
                shown.rect.height == preview.rect.height)
                return false;
        return true;
    });
}

void check_print_preview(WindowSession& session, WindowProgram& program, const WindowState& window,
                         const PageMark& mark) {
    const std::string& preview = window.title;
    // The preview shows a blank page first and draws it when idle.
    EXPECT_TRUE(eventually([&] { return page_has_ink(session.capture(window.rect)); })) << "the preview's page is blank";

    const std::optional<Printout> printed = read_printout(program, preview, 600, 1.0);
    ASSERT_TRUE(printed) << "the probe has no printout of " << preview;
    std::ostringstream faults;
    for (const std::string& fault : printout_faults(*printed, mark))
        faults << fault << '\n';
    EXPECT_EQ(faults.str(), "") << preview << " at 600 dpi";

    // A preview zoomed out measures its text as the whole page does.
    const std::optional<Printout> zoomed = read_printout(program, preview, 600, 0.15);
    ASSERT_TRUE(zoomed);
    EXPECT_EQ(zoomed->pages, printed->pages) << "the page count changes with the zoom";
    EXPECT_EQ(texts_of(*zoomed), texts_of(*printed)) << "the pages change with the zoom";

    // Another printer, the same pages.
    const std::optional<Printout> coarse = read_printout(program, preview, 300, 1.0);
    ASSERT_TRUE(coarse);
    EXPECT_EQ(coarse->pages, printed->pages) << "the page count changes with the printer's resolution";
    // Whole dots round otherwise at another resolution, and a page break may move by a row; every
    // text is printed all the same.
    if (printed->pages == static_cast<int>(printed->drawn.size())) {
        EXPECT_EQ(all_texts(*coarse), all_texts(*printed)) << "the printout changes with the printer's resolution";
    }
    std::ostringstream coarse_faults;
    for (const std::string& fault : printout_faults(*coarse, mark))
        coarse_faults << fault << '\n';
    EXPECT_EQ(coarse_faults.str(), "") << preview << " at 300 dpi";
}

std::string page_of_pages(int page, int pages) {
    return std::to_string(page) + "/" + std::to_string(pages) + " ページ";
}

} // namespace testing_support
