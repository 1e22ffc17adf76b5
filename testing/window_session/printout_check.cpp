/*
 * Checks print previews and drawn windows in two ways: by the texts and marks the program's probe
 * reports, and by the pixels of a capture. The probe's answer is parsed into pages of runs and
 * marks, and the fault functions turn these into readable lines, where an empty list means nothing
 * was found. The pixel side finds the white page inside the preview, waits until it has ink and
 * stands still, then cuts it out for comparison with a reference picture. check_print_preview
 * expects a preview that is already open, as open_print_preview returns it.
 */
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

// Gives at least one part, an empty one for an empty text, so callers may read the first field of
// any line without a check. Separators side by side give empty parts between them, which keeps
// later fields at their places.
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
    // The two outermost pixels on each side are left out, so that what remains of the page's
    // border does not count as ink. When preview_page finds no page its rectangle is empty, the
    // loops do not run and the answer is false.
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
    // One colon with a digit on each side is enough, so "1:2" is taken for a time as well, while
    // "12:" and "a:b" are not.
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

// Every text of the pages drawn in a box (a cell, a line of a header), once each. Free labels
// (a date row's, a scale's) are left out where they would crowd each other, and which of them
// give way may change with the rounding of another resolution.
std::set<std::string> all_texts(const Printout& printout) {
    std::set<std::string> texts;
    for (const PrintedPage& page : printout.drawn)
        for (const PrintedRun& run : page.runs)
            if (run.clipped) texts.insert(holds_time(run.text) ? "(time)" : run.text);
    return texts;
}

} // namespace

// Asks the probe to lay out the preview at the given resolution and zoom and parses its answer,
// one record a line with fields parted by tabs. No answer or an empty one gives nothing; records
// of an unknown kind or with too few fields are passed over.
std::optional<Printout> read_printout(WindowProgram& program, const std::string& preview, int dpi, double zoom) {
    std::ostringstream request;
    request << "printout\t" << preview << '\t' << dpi << '\t' << zoom;
    const std::optional<std::string> answer = ask_window_probe(program.pid(), request.str());
    if (!answer || answer->empty()) return std::nullopt;
    Printout printout;
    // A line break at the end of the answer leaves one last empty line, whose first field matches
    // none of the kinds below.
    for (const std::string& line : split(*answer, '\n')) {
        const std::vector<std::string> fields = split(line, '\t');
        if (fields[0] == "pages" && fields.size() >= 3) {
            printout.pages = std::atoi(fields[1].c_str());
            std::istringstream(fields[2]) >> printout.width >> printout.height;
        } else if (fields[0] == "page" && fields.size() >= 2) {
            // Opens a page; the run and mark lines after it belong to it until the next page line.
            // Those that come before the first page have nowhere to go and are dropped.
            printout.drawn.push_back({std::atoi(fields[1].c_str()), {}, {}});
        } else if (fields[0] == "run" && fields.size() >= 5 && !printout.drawn.empty()) {
            PrintedRun run;
            std::istringstream(fields[1]) >> run.left >> run.top >> run.right >> run.bottom;
            std::istringstream(fields[2]) >> run.box_left >> run.box_top >> run.box_right >> run.box_bottom;
            run.clipped = fields[3] == "1";
            // The text may hold tabs no more (the probe made them blanks), but keep what follows.
            run.text = fields[4];
            // The sixth field is optional: without it the run keeps the blank it was constructed
            // with.
            if (fields.size() >= 6) run.blank = std::atoi(fields[5].c_str());
            printout.drawn.back().runs.push_back(std::move(run));
        } else if (fields[0] == "mark" && fields.size() >= 2 && !printout.drawn.empty()) {
            DrawnMark mark;
            std::istringstream(fields[1]) >> mark.left >> mark.top >> mark.right >> mark.bottom;
            printout.drawn.back().marks.push_back(mark);
        }
    }
    return printout;
}

// Compares each pair of texts once and each text with the marks, and returns one line for each
// fault, begun with the prefix. Edges are half-open: a text ending at 100 and another starting at
// 100 touch but do not overlap. Texts that are empty or all spaces are left out, since nothing of
// them can be seen.
std::vector<std::string> drawn_text_faults(const std::vector<PrintedRun>& runs, const std::vector<DrawnMark>& marks,
                                           const std::string& prefix) {
    std::vector<std::string> faults;
    const auto blank_text = [](const PrintedRun& run) { return run.text.find_first_not_of(' ') == std::string::npos; };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const PrintedRun& run = runs[i];
        if (blank_text(run)) continue;
        for (std::size_t j = i + 1; j < runs.size(); ++j) {
            const PrintedRun& other = runs[j];
            if (blank_text(other)) continue;
            // Only texts with some height in common can collide, so different rows are dropped
            // before the sideways comparison.
            const bool share_rows = run.top < other.bottom && other.top < run.bottom;
            if (!share_rows) continue;
            if (run.left < other.right && other.left < run.right)
                faults.push_back(prefix + where(run) + " overlaps " + where(other));
            else if (!run.clipped && !other.clipped) {
                // The smaller blank of the two is the least distance wanted. With a gap of 5, a
                // text ending at 100 runs into one starting at 103, as 103 < 105, but not into one
                // starting at 105. Clipped texts are spared this test, and for them only a true
                // overlap is a fault.
                const int gap = std::min(run.blank, other.blank);
                // A text drawn with a blank on the side it meets the other keeps that blank as
                // its gap ("出来高" then "  呼値" in one row of a sheet).
                const PrintedRun& left = run.left <= other.left ? run : other;
                const PrintedRun& right = run.left <= other.left ? other : run;
                // back() and front() need a text that is not empty, which the blank_text tests
                // above ensure for both.
                const bool blank_between = left.text.back() == ' ' || right.text.front() == ' ';
                if (!blank_between && run.left < other.right + gap && other.left < run.right + gap)
                    faults.push_back(prefix + where(run) + " runs into " + where(other));
            }
        }
        for (const DrawnMark& m : marks) {
            // A mark without width or height covers nothing.
            if (m.right <= m.left || m.bottom <= m.top) continue;
            if (!(run.left < m.right && m.left < run.right && run.top < m.bottom && m.top < run.bottom)) continue;
            // A mark that encloses the whole text is taken as its background, such as a filled
            // cell. Only one that crosses the text's edge or lies within it is reported.
            if (m.left <= run.left && m.top <= run.top && run.right <= m.right && run.bottom <= m.bottom) continue;
            std::ostringstream line;
            line << prefix << where(run) << " is over a mark at " << m.left << ',' << m.top << '-' << m.right << ','
                 << m.bottom;
            faults.push_back(line.str());
            // One mark is enough to report a text; further ones would repeat the same fault.
            break;
        }
    }
    return faults;
}

// Reads what the views of a window have drawn, in the page form the printouts use, so that
// drawn_text_faults serves both. The first run of each view is no text but its client area, with
// the width in right and the height in bottom; callers must take it off before they check the
// texts.
std::optional<std::vector<PrintedPage>> read_drawn_views(WindowProgram& program, const std::string& title) {
    const std::optional<std::string> answer = ask_window_probe(program.pid(), "drawn\t" + title);
    // An answer that does not begin with the window line gives nothing, whereas a window found
    // without views gives an empty list.
    if (!answer || answer->rfind("window\n", 0) != 0) return std::nullopt;
    std::vector<PrintedPage> views;
    for (const std::string& line : split(*answer, '\n')) {
        const std::vector<std::string> fields = split(line, '\t');
        if (fields[0] == "view" && fields.size() >= 2) {
            // Views are numbered from 1 in the order of the answer, and that number appears in the
            // fault lines.
            views.push_back({static_cast<int>(views.size()) + 1, {}, {}});
            PrintedRun size; // the view's client area, kept as a run without text
            std::istringstream(fields[1]) >> size.right >> size.bottom;
            views.back().runs.push_back(size);
        } else if (fields[0] == "run" && fields.size() >= 6 && !views.empty()) {
            PrintedRun run;
            std::istringstream(fields[1]) >> run.left >> run.top >> run.right >> run.bottom;
            std::istringstream(fields[2]) >> run.box_left >> run.box_top >> run.box_right >> run.box_bottom;
            run.clipped = fields[3] == "1";
            run.text = fields[4];
            run.blank = std::atoi(fields[5].c_str());
            views.back().runs.push_back(std::move(run));
        } else if (fields[0] == "mark" && fields.size() >= 2 && !views.empty()) {
            DrawnMark mark;
            std::istringstream(fields[1]) >> mark.left >> mark.top >> mark.right >> mark.bottom;
            views.back().marks.push_back(mark);
        }
    }
    return views;
}

// Adds a test failure for each fault and returns true only if there was none. A window without any
// view fails too, as otherwise a check that read nothing would pass.
bool expect_drawn_texts_read(WindowProgram& program, const std::string& title) {
    const auto views = read_drawn_views(program, title);
    if (!views || views->empty()) {
        ADD_FAILURE() << "no view in \"" << title << "\" to check its drawn texts";
        return false;
    }
    std::vector<std::string> faults;
    for (const PrintedPage& view : *views) {
        const std::string prefix = "\"" + title + "\" view " + std::to_string(view.number) + ": ";
        // The front run exists for each view, because read_drawn_views stores the client size
        // before anything else. The texts are copied from the second run on, so the size is not
        // checked as a text.
        const int width = view.runs.front().right, height = view.runs.front().bottom;
        const std::vector<PrintedRun> runs(view.runs.begin() + 1, view.runs.end());
        for (const PrintedRun& run : runs) {
            if (run.text.find_first_not_of(' ') == std::string::npos) continue;
            // A text partly outside the window is cut by its edge; one wholly outside is not seen.
            const bool outside = run.right <= 0 || run.bottom <= 0 || run.left >= width || run.top >= height;
            if (!outside && (run.left < 0 || run.top < 0 || run.right > width || run.bottom > height))
                faults.push_back(prefix + where(run) + " is cut by the window's edge");
        }
        const auto more = drawn_text_faults(runs, view.marks, prefix);
        faults.insert(faults.end(), more.begin(), more.end());
    }
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    return faults.empty();
}

// Collects the faults of the pages drawn: texts wider than their box, outside the printable area,
// colliding with each other or with marks, and a missing page number. The mark function gives the
// text expected on each page; without one, or when it returns an empty text, no number is asked
// for.
std::vector<std::string> printout_faults(const Printout& printout, const PageMark& mark) {
    std::vector<std::string> faults;
    if (printout.pages < 1) faults.push_back("no pages");
    if (printout.drawn.empty()) faults.push_back("no page drawn");
    for (const PrintedPage& page : printout.drawn) {
        const std::string prefix = "page " + std::to_string(page.number) + ": ";
        const std::string number = mark ? mark(page.number, printout.pages) : std::string();
        // Starts true when no number is wanted; otherwise one run holding the number somewhere in
        // its text is enough.
        bool numbered = number.empty();
        for (std::size_t i = 0; i < page.runs.size(); ++i) {
            const PrintedRun& run = page.runs[i];
            if (run.text.find(number) != std::string::npos) numbered = true;
            // A cell's value wider than its cell is cut where the cell ends.
            if (run.clipped && (run.left < run.box_left || run.right > run.box_right))
                faults.push_back(prefix + where(run) + " is wider than its box " + std::to_string(run.box_left) +
                                 "-" + std::to_string(run.box_right));
            // Coordinates count from the printable area's top left corner, so a right edge equal
            // to the width still fits.
            if (run.left < 0 || run.top < 0 || run.right > printout.width || run.bottom > printout.height)
                faults.push_back(prefix + where(run) + " runs out of the printable area");
        }
        // Texts over each other, labels run together, texts over the page's marks.
        const auto drawn = drawn_text_faults(page.runs, page.marks, prefix);
        faults.insert(faults.end(), drawn.begin(), drawn.end());
        if (!numbered) faults.push_back(prefix + "no \"" + number + "\" on the page");
    }
    return faults;
}

// Faults the texts that come nearer than the given millimetres to an edge of the area measured by
// the printout's width and height. At 600 dpi, 10 mm are 236.2 dots, cut to 236 and less one 235,
// so a text starting at 235 passes and one at 234 does not.
std::vector<std::string> margin_faults(const Printout& printout, int dpi, double millimetres) {
    // One dot of rounding either way.
    const int margin = static_cast<int>(dpi / 25.4 * millimetres) - 1;
    std::vector<std::string> faults;
    for (const PrintedPage& page : printout.drawn)
        for (const PrintedRun& run : page.runs)
            if (run.text.find_first_not_of(' ') != std::string::npos &&
                (run.left < margin || run.top < margin || run.right > printout.width - margin ||
                 run.bottom > printout.height - margin))
                faults.push_back("page " + std::to_string(page.number) + ": " + where(run) + " lies in the margin");
    return faults;
}

// A point is 1/72 inch, so tenths of a point are divided by 720. 105 tenths at 600 dpi give 63000
// / 720 = 87.5, cut to 87. The product is taken in long long so that it cannot overflow an int.
int font_height_on_paper(int tenths_of_point, int dpi) {
    return static_cast<int>(static_cast<long long>(tenths_of_point) * dpi / 720);
}

// The height is that of the run's rectangle in the printout's own dots, so least_height must be
// worked out for the same dpi the printout was read at.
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

// Finds the page by walking inwards along the middle row, first over the ground and then over the
// dark border. With ground up to 99, black at 100, white from 101 to 399, black to 402 and ground
// again, left ends at 101 and right at 399, a width of 299. The capture must show ground at its
// left edge at half height.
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
    // The border is taken off after the ground on each side, so that neither it nor a dark shadow
    // is part of the page.
    while (right > left && dark(right, middle))
        --right;
    while (left < right && dark(left, middle))
        ++left;
    // Nothing but the grey ground across the middle: no page drawn yet.
    if (left >= right) return {0, 0, 0, 0};
    int top = middle, bottom = middle;
    // The height is measured along the page's leftmost column, up and down from the middle until
    // the next pixel is dark. Without a dark edge the walk ends at the edge of the capture.
    while (top > 0 && !dark(left, top - 1))
        --top;
    while (bottom + 1 < shot.height && !dark(left, bottom + 1))
        ++bottom;
    // Both ends are inclusive, hence the added one.
    return {left, top, right - left + 1, bottom - top + 1};
}

std::optional<WindowState> open_print_preview(WindowSession& session, WindowProgram& program,
                                              const WindowState& window, const std::string& key, const std::string& label,
                                              const std::function<void()>& answer) {
    // The preview may share its title with a window already shown (a document's own window):
    // it is the shown window that was not there before, by title and place.
    auto same = [](const WindowState& a, const WindowState& b) {
        return a.title == b.title && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.width == b.rect.width &&
               a.rect.height == b.rect.height;
    };
    // Must be taken before the menu is used, or the preview itself would count as an old window.
    std::vector<WindowState> before;
    for (const WindowState& shown : program.windows())
        if (shown.shown) before.push_back(shown);
    if (!choose_from_menu(session, program, window, key, label)) return std::nullopt;
    // The answer deals with whatever the menu choice opens before the preview. It has to leave no
    // other new window shown, since the wait below takes any new one for the preview, the last in
    // the list if there are several.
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

// Sets the environment of this process, which a program receives when it is started. One that is
// already running keeps its old values, so this has to come before the start.
void fix_print_time() {
    ::setenv("CORVANE_PRINT_TIME", "1741350896", 1);
    ::setenv("TZ", "UTC", 1);
}

Image settled_preview(WindowSession& session, const WindowState& preview) {
    // The pointer rests on the preview's grey ground, left of the page: a tool bar button under
    // it would show its tip over the page.
    session.move_pointer(preview.rect.x + 4, preview.rect.centre_y());
    // Ink is awaited first because a page still blank also stays the same from one capture to the
    // next and would pass for settled.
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

// Gives the preview the keyboard and presses Escape, then waits until no shown window has both its
// title and its place. The title alone would not do, as the document's own window may share it.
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

// Reads the printout three times, as printed at 600 dpi, zoomed out, and at 300 dpi, and compares
// the later two with the first. A failed ASSERT leaves this function only; the calling test goes
// on unless it looks for failures itself.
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
    // Compared page by page and in drawing order, with clock times replaced, because the two
    // readings are made one after the other.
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

// Fits as the page mark for printout_faults where the footer has this form: page 2 of 5 gives "2/5
// ページ".
std::string page_of_pages(int page, int pages) {
    return std::to_string(page) + "/" + std::to_string(pages) + " ページ";
}

} // namespace testing_support
