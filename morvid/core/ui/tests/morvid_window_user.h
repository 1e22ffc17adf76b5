#pragma once
// What the window tests of both editions do as a user: wait for the main window past the splash,
// choose from the menu bar with the keys (testing/user_actions.h), answer boxes and end the program. Each edition's
// fixture derives from MorvidUser with its main window's title.
#include <platform/program_link.h>
#include <platform/text_encoding.h>
#include <testing/pixels.h>
#include <testing/printout_check.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace morvid_window {

using testing_support::MenuItemState;
using testing_support::WindowProgram;
using testing_support::WindowSession;
using testing_support::WindowState;

inline const std::string SPLASH = "Morvid Splash";

// A program just started has shown its splash and taken it down again: before it shows, "gone"
// is true at once, and a splash shown later stays above every window for its time.
inline bool SplashCameAndWent(WindowProgram& program) {
    return program.wait_for_window(SPLASH, 60000) && program.wait_until_gone(SPLASH, 60000);
}

using testing_support::eventually;

// The lines `morvid-drive ARGUMENTS` prints after its "lines: N" line, each without its colour.
inline std::vector<std::string> DriveLines(const std::string& arguments) {
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    FILE* pipe = ::popen((std::string(bin ? bin : ".") + "/morvid-drive " + arguments).c_str(), "r");
    std::string out;
    if (pipe) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    std::vector<std::string> lines;
    bool listed = false;
    for (std::size_t start = 0; start < out.size();) {
        const std::size_t end = std::min(out.find('\n', start), out.size());
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        if (listed) lines.push_back(line.substr(std::min(line.find('\t') + 1, line.size())));
        listed = listed || line.rfind("lines: ", 0) == 0;
    }
    return lines;
}

template <const std::string& Main> class MorvidUser : public ::testing::Test {
protected:
    void TearDown() override {
        ::unsetenv("CORVANE_TEST_SPLASH_MS");
        testing_support::end_other_programs();
    }

    // The main window whose title starts with `prefix`, once shown.
    static std::optional<WindowState> MainWindow(WindowProgram& program, const std::string& prefix = Main) {
        std::optional<WindowState> found;
        eventually([&] {
            for (const WindowState& w : program.windows())
                if (w.shown && w.title.rfind(prefix, 0) == 0 && w.title != SPLASH) found = w;
            return found.has_value();
        });
        return found;
    }

    // The main window's title as it is now (it names the active document); empty when none shows.
    static std::string ActiveTitle(WindowProgram& program) {
        const auto window = MainWindow(program);
        return window ? window->title : std::string();
    }

    // The main window's tabs once there are `count`, asked of the active document as it is at
    // each look.
    static std::vector<testing_support::TabState> Tabs(WindowProgram& program, std::size_t count) {
        return testing_support::wait_for_tabs(
            program, [&] { return ActiveTitle(program); }, count);
    }

    // The text-fit check of the main window as it shows now (its title follows the active
    // document: a chart, a signal list, a daily sheet).
    static void ExpectMainTextsFit(WindowProgram& program) {
        // Its title as it has settled: a document being opened is named a moment later.
        std::string title;
        ASSERT_TRUE(eventually([&] {
            auto main = MainWindow(program);
            if (main) title = main->title;
            return main && program.cut_texts(title).has_value();
        }));
        testing_support::expect_texts_fit(program, title);
        ExpectChartTextsRead(program, title);
    }

    // The drawn-text check of the chart the window shows (testing/printout_check.h): none of its
    // date and value labels over another, run into it, over a mark or cut by the window. Whether
    // the window showed a chart. A text view is not checked here: a sheet draws its lines in
    // their cells, which a chart never does, and a text list writes every line from one left edge
    // (the last one cut by the window's bottom as it scrolls), where a chart's labels stand apart.
    static bool ExpectChartTextsRead(WindowProgram& program, const std::string& title) {
        const auto views = testing_support::read_drawn_views(program, title);
        if (!views) return false;
        const bool chart = std::any_of(views->begin(), views->end(), [](const testing_support::PrintedPage& view) {
            // The first run is the view's size.
            if (view.runs.size() < 3) return false;
            const auto first = view.runs.begin() + 1;
            return std::none_of(first, view.runs.end(), [](const auto& run) { return run.clipped; }) &&
                   std::any_of(first, view.runs.end(), [&](const auto& run) { return run.left != first->left; });
        });
        if (!chart) return false;
        EXPECT_TRUE(testing_support::expect_drawn_texts_read(program, title));
        return true;
    }

    // The print preview of the active window, opened as a user opens it: the File menu's item
    // "印刷プレビュー". Its pages checked as every printout is (testing/printout_check.h), inside
    // the 20 mm margins of the program's pages; their number, and the preview closed again.
    static int CheckPrintPreview(WindowSession& session, WindowProgram& program) {
        const auto window = MainWindow(program);
        if (!window) return 0;
        const auto preview = testing_support::open_print_preview(session, program, *window, "f", "印刷プレビュー");
        if (!preview) {
            ADD_FAILURE() << "no print preview: " << program.errors().substr(0, 3000);
            return 0;
        }
        testing_support::check_print_preview(session, program, *preview, testing_support::page_of_pages);
        const auto pages = testing_support::read_printout(program, preview->title, 600, 1.0);
        EXPECT_TRUE(pages);
        if (pages) {
            EXPECT_EQ(testing_support::margin_faults(*pages, 600, 20), std::vector<std::string>{});
        }
        EXPECT_TRUE(testing_support::close_print_preview(session, program, *preview));
        return pages ? pages->pages : 0;
    }

    // The active chart over the shortest period and over the whole history: its labels read on
    // the screen and on every printed page; the whole history prints on more pages.
    static void ReadsOverBothSpans(WindowSession& session, WindowProgram& program) {
        int pages[2] = {0, 0};
        int k = 0;
        const std::string title = MainWindow(program)->title;
        for (const char* period : {"３ヶ月表示", "全体表示"}) {
            SCOPED_TRACE(period);
            ChooseByLabel(session, program, "v", period);
            ASSERT_TRUE(program.wait_until_idle());
            const auto main = MainWindow(program);
            ASSERT_TRUE(main);
            EXPECT_TRUE(ExpectChartTextsRead(program, main->title)) << main->title << " shows no chart";
            // In a low window the value labels have little room: those that would touch are left out.
            ASSERT_TRUE(session.resize_window(main->title, main->rect.width, 220));
            ASSERT_TRUE(program.wait_until_idle());
            EXPECT_TRUE(testing_support::expect_drawn_texts_read(program, main->title)) << "in a low window";
            ASSERT_TRUE(session.resize_window(main->title, main->rect.width, main->rect.height));
            ASSERT_TRUE(program.wait_until_idle());
            pages[k++] = CheckPrintPreview(session, program);
        }
        EXPECT_GT(pages[1], pages[0]) << title;
    }

    // Opens a menu of the main window's menu bar with its mnemonic; its items as shown.
    static std::vector<MenuItemState> OpenMenu(WindowSession& session, WindowProgram& program, const std::string& key) {
        auto main = MainWindow(program);
        if (!main) return {};
        return testing_support::open_menu(session, program, *main, key);
    }

    // The labels of a menu of the main window's menu bar from its `after`-th separator on, as the
    // user reads them; the menu is closed again.
    static std::vector<std::string> MenuLabels(WindowSession& session, WindowProgram& program, const std::string& key,
                                               int after) {
        std::vector<std::string> labels;
        int separators = 0;
        for (const MenuItemState& item : OpenMenu(session, program, key)) {
            if (item.separator)
                ++separators;
            else if (separators >= after)
                labels.push_back(testing_support::read_label(item.label));
        }
        session.press_keys("Escape Escape");
        program.wait_until_idle();
        return labels;
    }

    // Chooses the item of a menu of the main window's menu bar that reads `label`, with the keys.
    static void ChooseByLabel(WindowSession& session, WindowProgram& program, const std::string& key,
                              const std::string& label) {
        const auto main = MainWindow(program);
        ASSERT_TRUE(main);
        ASSERT_TRUE(testing_support::choose_from_menu(session, program, *main, key, label));
    }

    // Chooses the favourite `code` from the favourites menu, by its item that begins with the code
    // ("7203  トヨタ自動車").
    static void ChooseFavourite(WindowSession& session, WindowProgram& program, const std::string& code) {
        // A window the last choice opens may still come up under the pointer the keys go to.
        program.wait_until_idle();
        const std::vector<MenuItemState> items = OpenMenu(session, program, "a");
        const auto item = std::find_if(items.begin(), items.end(), [&](const MenuItemState& shown) {
            return !shown.separator && shown.label.rfind(code + " ", 0) == 0;
        });
        if (item == items.end()) {
            session.press_keys("Escape Escape");
            std::string listed;
            for (const MenuItemState& shown : items)
                listed += " [" + platform::text::cp932_to_utf8(shown.label) + "]";
            FAIL() << "the favourites menu lists no " << code << "; the menu that opened lists" << listed;
        }
        ASSERT_TRUE(session.choose_menu_item(program, testing_support::read_label(item->label)));
    }

    // Chooses the item of the context menu that has just opened that reads `label`, with the keys.
    static void ChooseFromContextMenu(WindowSession& session, WindowProgram& program, const std::string& label) {
        ASSERT_FALSE(program.wait_for_menu().empty()) << "no context menu";
        ASSERT_TRUE(session.choose_menu_item(program, label));
    }

    // Answers a box with OK after checking its text.
    static void Answer(WindowSession& session, WindowProgram& program, const std::string& caption,
                       const std::string& text) {
        ASSERT_TRUE(program.wait_for_window(caption)) << caption;
        EXPECT_NE(program.text(caption).find(text), std::string::npos) << program.text(caption);
        testing_support::expect_texts_fit(program, caption);
        ASSERT_TRUE(session.click_button(program, caption, "OK"));
        EXPECT_TRUE(program.wait_until_gone(caption));
    }

    // The lines of the active text window, as the user saves them with the file menu's
    // "テキストファイルへ出力" into `path` (the title line the file begins with left out).
    static std::vector<std::string> SavedLines(WindowSession& session, WindowProgram& program,
                                               const std::string& path) {
        std::filesystem::remove(path);
        ChooseByLabel(session, program, "f", "テキストファイルへ出力");
        if (!eventually([&] { return session.raise_window("名前を付けて保存"); })) {
            ADD_FAILURE() << "no save dialog";
            return {};
        }
        const auto written = [&](std::string& text) {
            if (program.wait_for_window("名前を付けて保存", 0)) return false;
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
            return text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
        };
        std::string text;
        bool saved = false;
        // The dialog takes the keyboard once it is drawn: its picture settles first. On a loaded
        // machine the keys may still come too early; the name is then typed again.
        for (int attempt = 0; attempt < 3 && !saved; ++attempt) {
            if (!session.raise_window("名前を付けて保存")) break;
            testing_support::settled_capture(session, {0, 0, 1280, 1024});
            session.press_keys("ctrl+a");
            session.type_text(path);
            session.press_keys("Return");
            saved = eventually([&] { return written(text); }, 8000);
        }
        EXPECT_TRUE(saved) << path;
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find("\r\n", start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        if (!lines.empty()) lines.erase(lines.begin());
        return lines;
    }

    // Whether the splash's picture fills its window on the screen: its warm gradient (red
    // above green and blue) in nearly every pixel of the rectangle.
    static bool SplashShown(WindowSession& session, const testing_support::Rect& rect) {
        return eventually(
            [&] {
                const testing_support::Image image = session.capture(rect);
                std::size_t warm = 0;
                for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
                    warm += image.rgb[i] >= 80 && image.rgb[i] > image.rgb[i + 1] + 40 &&
                            image.rgb[i] > image.rgb[i + 2] + 40;
                return image.width == rect.width && image.height == rect.height &&
                       warm * 10 >= static_cast<std::size_t>(rect.width) * rect.height * 7;
            },
            2000);
    }

    // The splash watched from its first picture on the screen until it goes: how many looks were
    // taken while it was there, how many of them saw its picture whole (nothing over it), and for
    // how long it was seen.
    struct SplashWatch {
        int looks = 0;
        int on_top = 0;
        std::chrono::milliseconds seen{0};
    };
    static SplashWatch WatchSplash(WindowSession& session, WindowProgram& program) {
        SplashWatch watch;
        const auto splash = program.wait_for_window(SPLASH, 60000);
        if (!splash) {
            ADD_FAILURE() << "no splash: " << program.errors().substr(0, 3000);
            return watch;
        }
        if (!SplashShown(session, splash->rect)) {
            ADD_FAILURE() << "the splash's picture never showed";
            return watch;
        }
        const auto first = std::chrono::steady_clock::now();
        const auto whole = [&](const testing_support::Image& image) {
            std::size_t warm = 0;
            for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
                warm +=
                    image.rgb[i] >= 80 && image.rgb[i] > image.rgb[i + 1] + 40 && image.rgb[i] > image.rgb[i + 2] + 40;
            return warm * 10 >= static_cast<std::size_t>(splash->rect.width) * splash->rect.height * 7;
        };
        // Looked at straight from the screen (a program busy starting answers no questions) until
        // its picture is no longer there; then the program says whether the splash went or was
        // covered.
        for (;;) {
            const testing_support::Image image = session.capture(splash->rect);
            const auto now = std::chrono::steady_clock::now();
            if (!whole(image)) break;
            ++watch.looks;
            ++watch.on_top;
            watch.seen = std::chrono::duration_cast<std::chrono::milliseconds>(now - first);
            if (now - first > std::chrono::seconds(60)) {
                ADD_FAILURE() << "the splash stays";
                return watch;
            }
            testing_support::pause(50);
        }
        std::vector<WindowState> shown;
        eventually([&] { return !program.process().running() || !(shown = program.windows()).empty(); });
        for (const WindowState& w : shown)
            if (w.title == SPLASH && w.shown) {
                ++watch.looks;
                ADD_FAILURE() << "covered " << watch.seen.count() << " ms after it showed";
            }
        return watch;
    }

    static void Exit(WindowSession& session, WindowProgram& program) {
        auto main = MainWindow(program);
        ASSERT_TRUE(main);
        // The chart a test ends on reads, whether or not the test looked at its labels.
        ExpectChartTextsRead(program, main->title);
        session.focus_at(main->rect.centre_x(), main->rect.centre_y());
        session.press_keys("ctrl+q");
        EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    }
};

} // namespace morvid_window
