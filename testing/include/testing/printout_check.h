#pragma once
// The one check of the suite's printouts, for every program's window test: with a print preview
// opened from the program's menu as a user opens it, its pages as the view draws them at the
// printer's resolution (through the window probe's "printout" request) and as the preview shows
// them on the screen.
//
//   auto preview = testing_support::open_print_preview(session, program, *main, "f", "印刷プレビュー");
//   ASSERT_TRUE(preview);
//   testing_support::check_print_preview(session, program, *preview, testing_support::page_of_pages);
#include <testing/window_session.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A text drawn on a printed page: where its measured extent stands and the box it was drawn in,
// in printer dots from the printable area's top left corner.
struct PrintedRun {
    int left = 0, top = 0, right = 0, bottom = 0;
    int box_left = 0, box_top = 0, box_right = 0, box_bottom = 0;
    bool clipped = true; // drawn clipped to its box (a cell), not free (DT_NOCLIP)
    std::string text;
    int blank = 0; // a blank's width in the text's font
};

// A shape drawn on a page or a view that no text may cover (a signal's triangle, a bar, a block).
struct DrawnMark {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct PrintedPage {
    int number = 0;
    std::vector<PrintedRun> runs;
    std::vector<DrawnMark> marks;
};

struct Printout {
    int pages = 0;
    int width = 0, height = 0; // the printable area in dots
    std::vector<PrintedPage> drawn; // the first pages
};

// The text of a page that carries its number (a footer's "n/m ページ", a header's page number).
using PageMark = std::function<std::string(int page, int pages)>;
// The suite's usual mark: "n/m ページ".
std::string page_of_pages(int page, int pages);

// The pages of the open print preview titled `preview` as its view draws them at `dpi`, text
// measured as on a preview page at `zoom`; nothing when the program has no such preview.
std::optional<Printout> read_printout(WindowProgram& program, const std::string& preview, int dpi, double zoom);

// What does not read on the pages, one line each: a value wider than its cell, a text outside
// the printable area, two texts on top of each other, a page without its number.
std::vector<std::string> printout_faults(const Printout& printout, const PageMark& mark);

// The texts of the pages that lie in a margin of `millimetres` at each edge of the printable area
// (read at `dpi`), one line each: for the pages of a program that keeps its header, footer and
// body inside such margins.
std::vector<std::string> margin_faults(const Printout& printout, int dpi, double millimetres);

// What does not read among drawn texts and marks, one line each (`where` opens each line): two
// texts on top of each other, two free labels (drawn without a box to clip them) closer than a
// blank's width side by side ("05/0405/05"), a text over a mark. A mark that holds the whole text
// is the ground it is written on.
std::vector<std::string> drawn_text_faults(const std::vector<PrintedRun>& runs, const std::vector<DrawnMark>& marks,
                                           const std::string& where);

// The chart views of the shown window titled `title` as they draw on the screen now; one page
// a view, its size the view's client size. Nothing when the program has no such window.
std::optional<std::vector<PrintedPage>> read_drawn_views(WindowProgram& program, const std::string& title);
// The drawn-text check of a window's views: every text reads (drawn_text_faults) and stands
// whole inside its view. Failures are reported as test failures; false when the window has no
// view to check.
bool expect_drawn_texts_read(WindowProgram& program, const std::string& title);

// The height on paper, in dots at `dpi`, of a font of `tenths_of_point` tenths of a point.
int font_height_on_paper(int tenths_of_point, int dpi);
// The texts printed lower than `least_height` dots (a table shrunk to fit a page is unreadable),
// one line each; an optional check beside printout_faults for a printout that must keep its size.
std::vector<std::string> small_text_faults(const Printout& printout, int least_height);

// The page of a print preview's picture: inside its dark frame on the preview's grey ground.
Rect preview_page(const Image& shot);

// Opens the print preview with the menu of the window's menu bar (alt+key, then the item that
// reads `label`) as a user does; the preview's window once it shows, nothing when none came. A command that asks
// something first (a question box) has it answered by `answer`, which returns once the question
// has gone.
std::optional<WindowState> open_print_preview(WindowSession& session, WindowProgram& program,
                                              const WindowState& window, const std::string& key, const std::string& label,
                                              const std::function<void()>& answer = {});

// Programs started after this print their pages at one fixed moment (2025/03/07 12:34:56 UTC),
// so that the dates and times of footers, and pictures of the pages, are the same on every run.
void fix_print_time();

// The picture of an open preview once its page is drawn and the picture has settled.
Image settled_preview(WindowSession& session, const WindowState& preview);
// The page alone in a preview's picture: what a reference picture of a printout holds.
Image page_picture(const Image& shot);
// The open preview's page, once drawn, against a reference picture of it (compare_with_reference:
// empty when alike).
std::string compare_page_with_reference(WindowSession& session, const WindowState& preview,
                                        const std::string& reference_png);

// Closes the preview with Escape, as a user does; whether it went.
bool close_print_preview(WindowSession& session, WindowProgram& program, const WindowState& preview);

// The check every printing window's test runs on its open preview: the preview has drawn its
// page; the pages at 600 dots an inch read (printout_faults); the same pages at another zoom of
// the preview and at 300 dots an inch. Failures are reported as test failures.
void check_print_preview(WindowSession& session, WindowProgram& program, const WindowState& preview,
                         const PageMark& mark);

} // namespace testing_support
