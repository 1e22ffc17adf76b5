// The window-test helper's own checks that need no program: the screenshot comparison, and the
// help layer's wx viewer reading a book built by the helper, run in this process (whose wx
// assertions fail the test).
#include <platform/paths.h>
#include <platform/ui/html_help.h>
#include <testing/message_box_recorder.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>

namespace {

using testing_support::Image;
using testing_support::WindowSession;

// Lines of "words" (thin dark stems) on a light ground, like a dialog's labels.
Image page(int width, int height, int shift = 0) {
    Image image{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width * height * 3), 236)};
    for (int y = 10; y + 10 < height; y += 20)
        for (int x = 8; x + 8 < width; ++x)
            if ((x + shift) % 40 < 28 && (x + shift) % 4 == 0)
                for (int dy = 0; dy < 10; ++dy)
                    for (int c = 0; c < 3; ++c)
                        image.rgb[static_cast<std::size_t>(((y + dy) * width + x) * 3 + c)] = 30;
    return image;
}

TEST(MenuLabels, ReadAsTheUserReadsThem) {
    struct Case {
        const char* shown;
        const char* read;
    };
    for (const Case& c :
         {Case{"開く(&O)...\tCtrl+O", "開く"}, Case{"開く(&O)... Ctrl+O", "開く"},
          Case{"名前の変更(&M) F2", "名前の変更"}, Case{"設定(&P)... Enter", "設定"}, Case{"削除(&D) Del", "削除"},
          Case{"ﾌﾞﾛｯｸ(&B)  (Enter)", "ﾌﾞﾛｯｸ"}, Case{"&2銘柄サヤチャート...", "2銘柄サヤチャート"},
          Case{"パージョン情報...(&V)", "パージョン情報"},
          // A name's last word is no key.
          Case{"581  581 futures 標準モード", "581  581 futures 標準モード"}, Case{"ツール バー(&T)", "ツール バー"},
          Case{"Morvid(&M)", "Morvid"}})
        EXPECT_EQ(testing_support::read_label(c.shown), c.read) << c.shown;
}

TEST(ButtonLabels, ReadAsTheScreenShowsThem) {
    struct Case {
        const char* label; // wx's
        const char* drawn; // what the toolkit draws
        const char* tooltip;
        const char* read;
    };
    for (const Case& c : {Case{"実行(&R)...", "実行(R)...", "", "実行"}, Case{"はい(&Y)", "はい(Y)", "", "はい"},
                          Case{"&OK", "OK", "", "OK"}, Case{"日足(&D)", "日足(D)", "日足を表示", "日足"},
                          // A framework button: the toolkit draws the suite's text, not wx's label.
                          Case{"&Cancel", "キャンセル", "", "キャンセル"}, Case{"", "OK", "", "OK"},
                          // A picture button, a field: the tool tip is what says what they are.
                          Case{"", "", "銘柄を検索", "銘柄を検索"}, Case{"", "", "", ""}}) {
        testing_support::LabelledControl control;
        control.state.label = c.label;
        control.state.tooltip = c.tooltip;
        control.drawn = c.drawn;
        EXPECT_EQ(testing_support::reading_of(control), c.read) << c.label << " / " << c.drawn;
    }
}

TEST(ButtonLabels, EveryControlReadingTheLabelIsFound) {
    const auto labelled = [](int command, const char* label, const char* drawn) {
        testing_support::LabelledControl control;
        control.command = command;
        control.state.label = label;
        control.drawn = drawn;
        return control;
    };
    const std::vector<testing_support::LabelledControl> controls{
        labelled(1, "&Cancel", "キャンセル"), labelled(2, "OK", "OK"), labelled(3, "キャンセル(&C)", "キャンセル(C)")};
    struct Case {
        const char* label;
        std::vector<int> found;
    };
    for (const Case& c : {Case{"OK", {2}}, Case{"キャンセル", {1, 3}}, Case{"Cancel", {}}, Case{"", {}}}) {
        std::vector<int> found;
        for (const auto& control : testing_support::controls_reading(controls, c.label))
            found.push_back(control.command);
        EXPECT_EQ(found, c.found) << c.label;
    }
}

TEST(ScreenshotComparison, ToleratesHintingButNotMissingParts) {
    std::string reference = platform::paths::temp_dir() + "/reference.png";
    Image original = page(240, 120);
    ASSERT_TRUE(testing_support::write_png(reference, testing_support::shrink(original, 120, 60)));
    auto read = testing_support::read_png(reference);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 120);

    Image blanked = original;
    for (int y = 20; y < 90; ++y)
        for (int x = 20; x < 140; ++x)
            for (int c = 0; c < 3; ++c)
                blanked.rgb[static_cast<std::size_t>((y * 240 + x) * 3 + c)] = 236;
    struct Case {
        const char* what;
        Image capture;
        bool alike;
    } cases[] = {
        {"the same", original, true},
        {"strokes a pixel over", page(240, 120, 1), true},
        {"a part missing", blanked, false},
        {"another size", page(320, 120), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testing_support::compare_with_reference(c.capture, reference).empty(), c.alike)
            << c.what << ": " << testing_support::compare_with_reference(c.capture, reference);
}

TEST(ToolkitFaults, GtkCriticalLinesAreTold) {
    struct Case {
        const char* line;
        bool critical;
    } cases[] = {
        {"(lumet:4711): Gtk-CRITICAL **: 10:11:12.345: gtk_widget_set_size_request: assertion failed", true},
        {"(lumet:4711): GLib-GObject-CRITICAL **: 10:11:12.345: g_object_ref: assertion failed", true},
        {"(lumet:4711): Gtk-WARNING **: 10:11:12.345: Negative content width", false},
        {"CRITICAL section entered", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testing_support::is_gtk_critical(c.line), c.critical) << c.line;
}

TEST(ToolkitFaults, GtkWarningLinesAreTold) {
    struct Case {
        const char* line;
        bool warning;
    } cases[] = {
        {"(lumet:4711): Gtk-WARNING **: 10:11:12.345: Drawing a gadget with negative dimensions", true},
        {"(corspr:12): Gdk-WARNING **: 10:11:12.345: losing last window", true},
        {"(lumet:4711): Gtk-CRITICAL **: 10:11:12.345: gtk_widget_set_size_request: assertion failed", false},
        {"Gtk-WARNING without GLib's mark", false},
        {"a WARNING of the program's own", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testing_support::is_toolkit_warning(c.line), c.warning) << c.line;
}

// A warning of GTK fails the test as a critical does.
TEST(ToolkitFaults, AProgramsGtkWarningFailsTheTest) {
    auto run = [] {
        testing_support::WindowSession session;
        ASSERT_TRUE(session.ready());
        auto& program = session.start("/bin/sh", {"-c", "echo '(x:1): Gtk-WARNING **: a tab with no room' >&2"});
        program.wait_exit();
        EXPECT_EQ(session.toolkit_faults().size(), 1u);
    };
    EXPECT_NONFATAL_FAILURE(run(), "Gtk-WARNING **: a tab with no room");
}

// A program's GTK critical fails the test when the session ends, unless the session was told
// to only tell it.
TEST(ToolkitFaults, AProgramsGtkCriticalFailsTheTest) {
    auto run = [](bool fail) {
        testing_support::WindowSession::Options options;
        options.gtk_criticals_fail = fail;
        testing_support::WindowSession session(options);
        ASSERT_TRUE(session.ready());
        auto& program = session.start("/bin/sh", {"-c", "echo '(x:1): Gtk-CRITICAL **: boom' >&2"});
        program.wait_exit();
        EXPECT_EQ(session.toolkit_faults().size(), 1u);
        EXPECT_TRUE(session.wx_assertions().empty());
    };
    EXPECT_NONFATAL_FAILURE(run(true), "Gtk-CRITICAL **: boom");
    run(false);
}

// The idle mark: work a click starts, in steps posted to each other and run at idle time, is done
// when the program is idle, so a window it ends in is there at the first look, and a window
// never opened is known as such without a wait.
TEST(IdleMark, TheWorkAClickStartsIsDoneOnceTheProgramIsIdle) {
    WindowSession session;
    auto [demo, main] = testing_support::start_shown(session, "corvane-idle-demo", "Idle demo");
    ASSERT_TRUE(main);
    EXPECT_TRUE(testing_support::shows_no_window_once_idle(demo, "Idle demo done"));
    session.click(main->rect.centre_x(), main->rect.centre_y());
    ASSERT_TRUE(demo.wait_until_idle());
    const auto windows = demo.windows();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(), [](const testing_support::WindowState& window) {
        return window.shown && window.title == "Idle demo done";
    }));
    EXPECT_FALSE(testing_support::shows_no_window_once_idle(demo, "Idle demo done"));
}

TEST(HelpBook, ContextContentsAndFinderOpenTheBookAMissingTopicIsReported) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (the test command runs this under Xvfb)";
    std::string book = platform::paths::temp_dir() + "/Program.htb";
    ASSERT_TRUE(
        testing_support::write_help_book(book, {{1, "Contents", "All topics."}, {0x20082, "Start", "Starting."}}));

    testing_support::fail_on_wx_assertions();
    wxApp::SetInstance(new wxApp);
    int argc = 1;
    char name[] = "window_session_tests";
    char* argv[] = {name, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv));
    wxTheApp->CallOnInit();
    {
        testing_support::MessageBoxRecorder boxes;
        platform::ui::HtmlHelp help(platform::ui::make_wx_help_viewer(), book);
        EXPECT_TRUE(help.request(platform::ui::HelpContext, 0x20082));
        EXPECT_TRUE(help.request(platform::ui::HelpContents, 0));
        EXPECT_TRUE(help.request(platform::ui::HelpFinder, 0));
        EXPECT_FALSE(help.request(platform::ui::HelpContext, 0x200B4));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].caption, "ヘルプの不備");

        platform::ui::HtmlHelp missing(platform::ui::make_wx_help_viewer(), book + ".none");
        EXPECT_FALSE(missing.request(platform::ui::HelpContents, 0));
        EXPECT_EQ(boxes.boxes().size(), 2u);
    }
    // A GTK critical in the test's own process fails the test, as a wx assertion does.
    using Log = void (*)(const char* domain, int level, const char* format, ...);
    auto log = reinterpret_cast<Log>(::dlsym(RTLD_DEFAULT, "g_log"));
    ASSERT_TRUE(log);
    EXPECT_NONFATAL_FAILURE(log("Gtk", 1 << 3, "%s", "a negative size"), "Gtk-CRITICAL **: a negative size");
    wxTheApp->OnExit();
    wxEntryCleanup();
}

} // namespace
