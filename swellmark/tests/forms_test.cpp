// The forms layer in this process, on a private X server, driven with real pointer and key
// input: windows loaded, shown and unloaded by name, the close box, entry fields and the default
// button, the scroll bar's events, the picture box, the grid, and End from inside a yield.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/picture_box.h"
#include "forms/runtime.h"
#include "forms/scroll_bar.h"
#include "forms/text_fit.h"

#include <platform/message_box.h>
#include <platform/ui/wx_text.h>
#include <testing/message_box_recorder.h>
#include <testing/window_session.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace swellmark::forms {
namespace {

using platform::ui::rgb;

// Shared by the whole Forms suite: SetUpTestSuite makes them in this order and TearDownTestSuite
// undoes it in reverse. A null loop means that the X server or the toolkit did not start, and the
// fixture's tests skip on that.
std::unique_ptr<testing_support::WindowSession> session;
std::unique_ptr<wxEventLoop> loop;
std::unique_ptr<wxEventLoopActivator> active;

// Runs the active event loop by hand on the calling thread, so handlers run inside this call. An
// activator must be in force, or GetActive has no loop to give. It goes on for the full time even
// when nothing is pending, which leaves room for events that the X server sends late.
void pump(int ms = 150) {
    wxEventLoopBase* running = wxEventLoopBase::GetActive();
    wxStopWatch watch;
    while (watch.Time() < ms) {
        while (running->Pending())
            running->Dispatch();
        wxTheApp->ProcessPendingEvents();
        running->ProcessIdle();
        wxMilliSleep(5);
    }
}

// Pumps 50 ms between checks, so 3000 ms gives 60 checks and a last one after the final pump. The
// check may run many times, so it must not change what it tests.
template <class Check> bool eventually(Check check, int ms = 3000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (check()) return true;
        pump(50);
    }
    return check();
}

// The screen as the X server shows it.
testing_support::Image grab(const wxRect& rect) {
    return session->capture({rect.x, rect.y, rect.width, rect.height});
}

wxColour screen_pixel(wxPoint at) {
    testing_support::Image image = grab({at.x, at.y, 1, 1});
    // A capture without data gives an invalid colour, which equals no real one, so a waiting check
    // simply tries again.
    if (image.rgb.size() < 3) return {};
    return wxColour(image.rgb[0], image.rgb[1], image.rgb[2]);
}

// How many pixels of the screen rectangle are pure enough red.
int red_pixels(const wxRect& rect) {
    testing_support::Image image = grab(rect);
    int count = 0;
    // The limits leave room for the softened edges of letters: (200, 60, 60) counts, (180, 0, 0)
    // does not.
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        if (image.rgb[i] > 180 && image.rgb[i + 1] < 90 && image.rgb[i + 2] < 90) ++count;
    return count;
}

// Takes screen coordinates. The move is pumped first, so that the window under the pointer has
// seen it arrive before the button goes down; the longer pump lets the click's handlers finish
// before the caller looks at the results.
void click_at(wxPoint screen) {
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    pump(50);
    sim.MouseClick();
    pump(200);
}

void click_on(wxWindow* window) {
    click_at(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
}

// A window that counts its loads and says what a close by its close box does.
class Probe : public Form {
public:
    Probe(FormSet& forms, const std::string& name, FormDesign design) : Form(forms, design.titled(name)) { (void)name; }
    // Called on each load, after the count went up, and free to unload this window or show others.
    std::function<void(Probe&)> load;
    // Read at each close request, so a test can change it on a window that is already open.
    bool keep_on_close = false;
    int loads = 0;

protected:
    void on_load() override {
        ++loads;
        if (load) load(*this);
    }
    bool on_close_box() override { return !keep_on_close; }
};

class Forms : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The X server must be up before the toolkit starts, as that connects to its display. Each
        // early return leaves loop null.
        session = std::make_unique<testing_support::WindowSession>();
        if (!session->ready()) return;
        testing_support::start_wx_in_process("swellmark_forms_tests");
        if (!testing_support::wx_in_process_running()) return;
        loop = std::make_unique<wxEventLoop>();
        active = std::make_unique<wxEventLoopActivator>(loop.get());
        set_application_title("TW波動法");
    }
    static void TearDownTestSuite() {
        if (loop) {
            pump(100);
            // The activator goes before the loop it refers to, and the X server goes last, since
            // the toolkit needs its display until it has ended.
            active.reset();
            loop.reset();
            testing_support::end_wx_in_process();
        }
        session.reset();
    }
    void SetUp() override {
        if (!loop) GTEST_SKIP() << "no X server for this test";
    }
    void TearDown() override {
        // The windows go while the toolkit still runs, and the pump lets events left over from
        // them run out before the next test.
        forms.reset();
        if (loop) pump(100);
    }

    // Defines a probe window by name; `made` gets every instance made.
    void define(const std::string& name, FormDesign design, std::function<void(Probe&)> made = {}) {
        // The captures are copies because the form set calls this later, and again after an
        // unload. The made callback runs before the probe is handed back, so a load handler set
        // there is in place for the first load.
        forms->define(name, [this, name, design, made] {
            auto* probe = new Probe(*forms, name, design);
            if (made) made(*probe);
            return probe;
        });
    }

    std::unique_ptr<FormSet> forms = std::make_unique<FormSet>();
};

TEST_F(Forms, SettingACaptionLoadsHiddenAndShowingDoesNotLoadAgain) {
    define("A", FormDesign("A", 3000, 2000));
    Form* a = forms->load("A");
    ASSERT_NE(a, nullptr);
    a->set_caption("題");
    auto* probe = dynamic_cast<Probe*>(a);
    EXPECT_EQ(probe->loads, 1);
    EXPECT_FALSE(a->IsShown());
    EXPECT_EQ(a->caption(), "題");
    EXPECT_EQ(forms->show("A"), a);
    EXPECT_TRUE(a->IsShown());
    EXPECT_EQ(probe->loads, 1);
    EXPECT_EQ(forms->load("A"), a);

    // Unloaded, its state goes with it: the next show loads a new window.
    forms->unload("A");
    EXPECT_EQ(forms->loaded("A"), nullptr);
    // The old pointer is read straight after the unload, with no pump between: the check relies on
    // the window being hidden at once while its object still exists.
    EXPECT_FALSE(a->IsShown());
    Form* again = forms->show("A");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(dynamic_cast<Probe*>(again)->loads, 1);
    EXPECT_EQ(again->caption(), "A");
    EXPECT_EQ(forms->load("nothing"), nullptr);
}

TEST_F(Forms, ALoadHandlerThatUnloadsItsWindowCancelsTheAccess) {
    define("Result", FormDesign("Result", 3000, 2000));
    // The handler is set on each instance made, so the show at the end of the test is cancelled in
    // the same way as the load.
    define("Picker", FormDesign("Picker", 3000, 2000), [this](Probe& picker) {
        picker.load = [this](Probe& self) {
            self.unload();
            forms->show("Result");
        };
    });
    EXPECT_EQ(forms->load("Picker"), nullptr);
    EXPECT_EQ(forms->loaded("Picker"), nullptr);
    ASSERT_NE(forms->loaded("Result"), nullptr);
    EXPECT_TRUE(forms->loaded("Result")->IsShown());
    EXPECT_EQ(forms->show("Picker"), nullptr);
}

TEST_F(Forms, PlacesAndSizesInTwips) {
    // 15 twips make a pixel here: 11880 x 8595 becomes 792 x 573, and 4545 x 2580 becomes 303 x
    // 172. The label's 120, 240, 2415, 255 become 8, 16, 161, 17.
    define("Corner", FormDesign("Corner", 11880, 8595).at_top_left());
    define("Middle", FormDesign("Middle", 4545, 2580));
    Form* corner = forms->show("Corner");
    Form* middle = forms->show("Middle");
    pump();
    EXPECT_EQ(corner->GetClientSize(), wxSize(792, 573));
    EXPECT_EQ(corner->GetScreenPosition(), wxPoint(0, 0));
    EXPECT_EQ(middle->GetClientSize(), wxSize(303, 172));
    // A design without at_top_left is centred on the 1280 x 1024 screen, here at (488, 426).
    EXPECT_EQ(middle->GetScreenPosition(), wxPoint((1280 - 303) / 2, (1024 - 172) / 2));
    auto* label = new Label(*middle, 1101, {120, 240, 2415, 255}, "ラベル", 0x000000FF);
    EXPECT_EQ(label->GetRect(), wxRect(8, 16, 161, 17));
    // The colour number holds red in its lowest byte, so 0xFF is pure red and not blue.
    EXPECT_EQ(label->GetForegroundColour(), wxColour(255, 0, 0));
    EXPECT_EQ(label->text(), "ラベル");
}

TEST(TextFit, EdgesMoveOnByWhatTheBoxesEndingThereNeed) {
    // Two rows sharing a column edge at 100: the first row's box needs 30 more, so the second
    // row's box after the edge moves on with it; a box with room to spare changes nothing.
    std::map<int, int> moved = stretched_edges({{0, 100, 130}, {100, 160, 0}, {0, 50, 40}, {50, 100, 0}}, {0, 200});
    // Each box is left, right and width needed; the second list adds edges of its own. An edge
    // keeps its old distance from the one before it unless a box ending there needs more: 100
    // becomes 0 + 130, then 160 becomes 130 + 60 = 190 and 200 becomes 230. The box from 0 to 50
    // needs 40 and has 50, so 50 stays.
    EXPECT_EQ(moved, (std::map<int, int>{{0, 0}, {50, 50}, {100, 130}, {160, 190}, {200, 230}}));
    // A box ending on an edge that a wider box already pushed needs nothing more; an edge first
    // in the row keeps its place, even left of the window.
    moved = stretched_edges({{-8, 20, 0}, {20, 60, 70}, {60, 90, 20}}, {0, 100});
    // The box from 20 needs 70, so 60 becomes 90. The next one needs 20 but keeps its old width of
    // 30, which puts 90 at 120, and 100 follows 10 later at 130.
    EXPECT_EQ(moved, (std::map<int, int>{{-8, -8}, {0, 0}, {20, 20}, {60, 90}, {90, 120}, {100, 130}}));
}

TEST_F(Forms, BoxesGrowToTheirMeasuredTextsAndTheWindowRoundThem) {
    const std::string wide = "立会日数を入れ，ＯＫを左クリックしてください";
    Label* label = nullptr;
    Label* below = nullptr;
    CommandButton* button = nullptr;
    TextField* field = nullptr;
    // The boxes are made in the factory, before the window is shown, so the first layout can
    // measure them. The show below fills in the pointers captured here.
    define("Fit", FormDesign("Fit", 4485, 1500), [&](Probe& form) {
        label = new Label(form, 1101, {240, 120, 1500, 255}, wide);
        // Starts at 1800 / 15 = 120 pixels, 4 after the label's designed end at (240 + 1500) / 15
        // = 116. That gap of 4 has to survive the stretching.
        button = new CommandButton(form, 1001, {1800, 120, 735, 255}, "ＯＫ", {});
        below = new Label(form, 1102, {240, 600, 1500, 255}, "短期");
        // Shares both column edges with the label above and reserves a longer text, so this row
        // decides how far the column grows, although it shows a short text now.
        below->reserve(wide + "長");
        field = new TextField(form, 1201, {1800, 600, 735, 270});
        field->reserve("32767");
    });
    Form* form = forms->show("Fit");
    pump();
    wxSize text = label->GetTextExtent(platform::ui::to_wx(wide));
    EXPECT_GE(label->GetSize().x, text.x);
    EXPECT_GE(label->GetSize().y, text.y);
    // The button keeps its distance after the label, the row below keeps its column edges.
    EXPECT_EQ(button->GetPosition().x - (label->GetPosition().x + label->GetSize().x), 4);
    EXPECT_GE(button->GetSize().x, button->GetBestSize().x);
    EXPECT_EQ(below->GetPosition().x, label->GetPosition().x);
    // A text shown later has its room beforehand.
    EXPECT_GE(below->GetSize().x, below->GetTextExtent(platform::ui::to_wx(wide + "長")).x);
    EXPECT_EQ(field->GetPosition().x, button->GetPosition().x);
    EXPECT_GT(field->GetSize().y, field->GetCharHeight());
    EXPECT_GE(field->GetSize().x, field->GetTextExtent("32767").x);
    EXPECT_GT(below->GetPosition().y, label->GetRect().GetBottom());
    // The window holds every box.
    for (wxWindow* control : {static_cast<wxWindow*>(label), static_cast<wxWindow*>(button),
                              static_cast<wxWindow*>(below), static_cast<wxWindow*>(field)})
        EXPECT_TRUE(wxRect(form->client()->GetClientSize()).Contains(control->GetRect()));
}

TEST_F(Forms, TheCloseBoxUnloadsAndTheLastShownWindowEndsTheRun) {
    int ended = 0;
    forms->on_last_closed([&] { ++ended; });
    define("Menu", FormDesign("Menu", 3000, 2000).without_close_box());
    define("Busy", FormDesign("Busy", 3000, 2000), [](Probe& busy) { busy.keep_on_close = true; });
    define("Chart", FormDesign("Chart", 3000, 2000));
    define("Hidden", FormDesign("Hidden", 3000, 2000));
    for (const char* name : {"Menu", "Busy", "Chart"})
        forms->show(name);
    // Loaded but not shown, so it must not count among the windows that keep the run going.
    forms->load("Hidden");
    pump();
    struct Step {
        const char* closed;
        bool still_loaded;
        int ended;
    } steps[] = {{"Menu", true, 0}, {"Busy", true, 0}, {"Chart", false, 0}};
    // The steps build on each other. Menu has no close box and Busy answers no, so both stay;
    // Chart goes, but the run does not end because the other two are still shown.
    for (const auto& step : steps) {
        EXPECT_TRUE(session->close_window(step.closed)) << step.closed;
        ASSERT_TRUE(eventually([&] { return (forms->loaded(step.closed) != nullptr) == step.still_loaded; }))
            << step.closed;
        EXPECT_EQ(ended, step.ended) << step.closed;
    }
    // The last shown window goes; a hidden one alone does not keep the run going.
    forms->unload("Menu");
    EXPECT_TRUE(session->close_window("Busy"));
    pump();
    // Busy is the last shown window by now, but it refused the close, and a refused close must not
    // end the run.
    EXPECT_EQ(ended, 0);
    dynamic_cast<Probe*>(forms->loaded("Busy"))->keep_on_close = false;
    EXPECT_TRUE(session->close_window("Busy"));
    EXPECT_TRUE(eventually([&] { return ended == 1; }));
    EXPECT_NE(forms->loaded("Hidden"), nullptr);
}

TEST_F(Forms, EnterMovesOnAndAKeyInTheLastFieldMakesOkTheDefault) {
    define("Dialog", FormDesign("Dialog", 4680, 2565));
    Form* dialog = forms->show("Dialog");
    auto* first = new TextField(*dialog, 1201, {2640, 1680, 855, 270});
    auto* last = new TextField(*dialog, 1202, {2640, 2040, 855, 270});
    int pressed = 0;
    std::vector<int> keys;
    auto* ok = new CommandButton(*dialog, 1001, {3720, 2040, 735, 255}, "OK", [&] { ++pressed; });
    first->on_key([&](int key) {
        keys.push_back(key);
        // Enter arrives here as 13, and the handler itself moves the focus on.
        if (key == 13) last->SetFocus();
    });
    // Until a key reaches this field there is no default button, which is why the Enter typed in
    // the first field presses nothing.
    last->on_key([&](int) { dialog->set_default_button(ok); });
    pump();
    click_on(first);
    // Simulated keys go to whichever window has the focus, so typing must wait for it.
    ASSERT_TRUE(eventually([&] { return wxWindow::FindFocus() == first; }));
    wxUIActionSimulator sim;
    sim.Text("12");
    sim.Char(WXK_RETURN);
    pump();
    EXPECT_EQ(keys, (std::vector<int>{'1', '2', 13}));
    EXPECT_EQ(wxWindow::FindFocus(), last);
    EXPECT_EQ(pressed, 0);
    sim.Text("7");
    pump();
    EXPECT_EQ(dialog->default_button(), ok);
    sim.Char(WXK_RETURN);
    pump();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(first->text(), "12");
    EXPECT_EQ(last->text(), "7");
    // Enter in any field presses the default button now.
    click_on(first);
    sim.Char(WXK_RETURN);
    pump();
    EXPECT_EQ(pressed, 2);
}

TEST_F(Forms, ScrollBarRaisesChangeForEveryMoveOfItsValue) {
    define("Chart", FormDesign("Chart", 6000, 3000));
    Form* chart = forms->show("Chart");
    auto* bar = new ScrollBar(*chart, 1501, {120, 1200, 5400, 255});
    int changes = 0, scrolls = 0;
    bar->on_change([&] { ++changes; });
    bar->on_scroll([&] { ++scrolls; });
    // The steps run in order on one bar that starts at 0. Min may lie above max, and the range
    // then runs downwards: after "max 100" it goes from 200 to 100, so 150 is inside, while 50 is
    // outside and becomes the nearer end, 100. A step that leaves the value as it was raises no
    // change.
    struct Step {
        const char* what;
        std::function<void()> set;
        int value;
        int changes;
    } steps[] = {
        {"max 300", [&] { bar->set_max(300); }, 0, 0},
        {"value 120", [&] { bar->set_value(120); }, 120, 1},
        {"value 120 again", [&] { bar->set_value(120); }, 120, 1},
        {"min 200 moves the value", [&] { bar->set_min(200); }, 200, 2},
        {"max 100 below min keeps it", [&] { bar->set_max(100); }, 200, 2},
        {"value 150 between", [&] { bar->set_value(150); }, 150, 3},
        {"value 50 outside", [&] { bar->set_value(50); }, 100, 4},
        {"min 0 again", [&] { bar->set_min(0); }, 100, 4},
        {"max 40 moves it", [&] { bar->set_max(40); }, 40, 5},
    };
    for (const auto& step : steps) {
        step.set();
        EXPECT_EQ(bar->value(), step.value) << step.what;
        EXPECT_EQ(changes, step.changes) << step.what;
        // The thumb counts from min in either direction: with min 200 and value 150 it stands at
        // 50.
        EXPECT_EQ(bar->GetThumbPosition(), std::abs(bar->value() - bar->min())) << step.what;
    }
    // Moves made from code raise change but not scroll.
    EXPECT_EQ(scrolls, 0);

    // A bar from 300 down to 0: a click in the track pages towards it by LargeChange, a drag of
    // the thumb follows the pointer.
    bar->set_max(0);
    bar->set_min(300);
    bar->set_value(300);
    // Setting up the new range moved the value too, so the count starts again here.
    changes = 0;
    pump();
    wxRect track = bar->GetScreenRect();
    // Three quarters along lies well past the thumb, which is at the left end, so one page takes
    // the value from 300 down to 250.
    click_at({track.x + track.width * 3 / 4, track.y + track.height / 2});
    pump();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar->value(), 250);
    int clicked = bar->value();

    wxUIActionSimulator sim;
    // At 250 the thumb stands at 50 of 300, which is 60 of the bar's 360 pixels. The 2 added below
    // puts the pointer on the thumb and not on its edge.
    int thumb = track.x + track.width * bar->GetThumbPosition() / 300;
    sim.MouseMove(thumb + 2, track.y + track.height / 2);
    pump(50);
    sim.MouseDown();
    pump(50);
    for (int x = thumb + 2; x < track.x + track.width * 3 / 4; x += 10) {
        sim.MouseMove(x, track.y + track.height / 2);
        pump(30);
    }
    EXPECT_GT(scrolls, 0);
    // While the button is down the drag raises scroll alone; the one change comes with the
    // release.
    EXPECT_EQ(changes, 1);
    sim.MouseUp();
    pump();
    EXPECT_EQ(changes, 2);
    EXPECT_LT(bar->value(), clicked);
}

TEST_F(Forms, PictureBoxShowsWhatWasDrawnAndTellsTheMouseInUserUnits) {
    define("Chart", FormDesign("Chart", 6000, 4500));
    Form* chart = forms->show("Chart");
    auto* box = new PictureBox(*chart, 1401, {120, 120, 4500, 3000}, Border::None);
    ASSERT_EQ(box->pixels(), (platform::ui::Size{300, 200}));
    Picture& picture = box->picture();
    // Left, top, right and bottom in user units: 300 x 200 pixels hold 30 units across and 100
    // upwards, so a unit is 10 pixels wide and 2 high. The box below then covers pixels 100 to 200
    // across and 100 to 150 down, which holds (150, 125) but not (50, 125).
    picture.scale(0, 100, 30, 0);
    picture.filled_box(10, 50, 20, 25, rgb(255, 0, 0));
    std::vector<UserPoint> moves;
    box->on_mouse_move([&](UserPoint at, int) { moves.push_back(at); });
    box->set_pointer(Pointer::SizeNS);
    EXPECT_EQ(box->pointer(), Pointer::SizeNS);
    pump(300);
    wxPoint inside = box->ClientToScreen(wxPoint(150, 125));
    EXPECT_TRUE(eventually([&] { return screen_pixel(inside) == wxColour(255, 0, 0); }));
    EXPECT_NE(screen_pixel(box->ClientToScreen(wxPoint(50, 125))), wxColour(255, 0, 0));
    wxUIActionSimulator sim;
    sim.MouseMove(box->ClientToScreen(wxPoint(150, 50)));
    ASSERT_TRUE(eventually([&] { return !moves.empty(); }));
    // Pixel (150, 50) is 150 / 10 = 15 across and 100 - 50 / 2 = 75 up. Both tolerances amount to
    // 2 pixels.
    EXPECT_NEAR(moves.back().x, 15, 0.2);
    EXPECT_NEAR(moves.back().y, 75, 1);
}

TEST_F(Forms, GridSelectsAStockCellBeforeItReportsTheClick) {
    define("Picker", FormDesign("Picker", 11880, 8595).at_top_left());
    Form* picker = forms->show("Picker");
    pump(200);
    auto* grid = new Grid(*picker, 1301, {0, 600, 11535, 7335});
    grid->set_size(3, 9);
    grid->set_column_width(0, 5);
    for (int c = 1; c < 9; ++c)
        grid->set_column_width(c, 1400);
    // The cells lie row by row, nine to a row, so 9 + 1 is row 1, column 1.
    std::vector<std::string> cells(27);
    cells[1] = "1";
    cells[9 + 1] = "1301 極洋";
    cells[18 + 1] = "2001 日本製粉";
    grid->set_texts(cells);
    // Allows a full row 1 and a single cell in row 2, the shape of a list of nine stocks.
    grid->set_selectable([](int row, int column) { return row == 1 || column == 1; });
    grid->set_text_color(1, 1, rgb(255, 0, 0));
    grid->select(1, 1);
    std::vector<std::pair<int, int>> clicks;
    grid->on_click([&](int row, int column) { clicks.emplace_back(row, column); });
    pump(300);
    EXPECT_TRUE(eventually([&] { return red_pixels(grid->cell_screen_rect(1, 1)) > 10; }));
    EXPECT_EQ(red_pixels(grid->cell_screen_rect(2, 1)), 0);

    // Each click is reported with the cell it hit, but the selection moves just to selectable
    // cells: (2, 3) and (0, 4) leave it at (2, 1).
    struct Click {
        int row, column;
        int selected_row, selected_column;
    } steps[] = {{2, 1, 2, 1}, {2, 3, 2, 1}, {0, 4, 2, 1}, {1, 5, 1, 5}};
    for (const auto& step : steps) {
        wxRect cell = grid->cell_screen_rect(step.row, step.column);
        click_at({cell.x + cell.width / 2, cell.y + cell.height / 2});
        ASSERT_FALSE(clicks.empty());
        EXPECT_EQ(clicks.back(), (std::pair<int, int>{step.row, step.column}));
        EXPECT_EQ(grid->row(), step.selected_row) << step.row << "," << step.column;
        EXPECT_EQ(grid->column(), step.selected_column) << step.row << "," << step.column;
    }
    EXPECT_EQ(clicks.size(), 4u);
    EXPECT_EQ(grid->text(2, 1), "2001 日本製粉");
}

TEST(FormsRuntime, BoxesWithoutACaptionCarryTheApplicationTitle) {
    testing_support::MessageBoxRecorder boxes;
    // Set again because this test does not use the Forms fixture and may run alone.
    set_application_title("TW波動法");
    message_box("データが無いため表示できません。", platform::MbButtons::Ok, platform::MbIcon::Warning);
    message_box("日付を選択してください", platform::MbButtons::Ok, platform::MbIcon::Warning, "指定のし直しです");
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].caption, "TW波動法");
    EXPECT_EQ(boxes.boxes()[0].icon, platform::MbIcon::Warning);
    EXPECT_EQ(boxes.boxes()[1].caption, "指定のし直しです");
}

// End pressed while a long loop yields: the releases run, the process ends with exit code 0 and
// nothing after the yield runs. In a process of its own, with its own X server and toolkit.
TEST(FormsEnd, EndFromInsideAYieldLeavesAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The X server is the test's, made before the process that ends runs this test again (its
    // DISPLAY inherited): that one must leave nothing running behind it.
    std::optional<testing_support::WindowSession> screen;
    // The threadsafe style starts the test program again and runs this test up to EXPECT_EXIT, so
    // these lines run in both processes. The variable tells the second one to use the inherited
    // display and leave screen empty.
    if (!std::getenv("SWELLMARK_FORMS_SCREEN")) {
        screen.emplace();
        if (!screen->ready()) GTEST_SKIP() << "no X server for this test";
        ::setenv("SWELLMARK_FORMS_SCREEN", "1", 1);
    }
    auto run = [] {
        testing_support::start_wx_in_process("swellmark_forms_tests");
        if (!testing_support::wx_in_process_running()) std::exit(4);
        wxEventLoop running;
        wxEventLoopActivator activator(&running);
        FormSet forms;
        forms.define("Scan", [&forms] { return new Form(forms, FormDesign("Scan", 4545, 2580)); });
        Form* scan = forms.show("Scan");
        auto* stop = new CommandButton(*scan, 1001, {240, 1680, 1215, 375}, "終了", [] { End(0); });
        // EXPECT_EXIT matches what the ending process writes to stderr, so the release leaves its
        // mark there.
        at_end([] { std::fputs("released\n", stderr); });
        pump(300);
        wxUIActionSimulator sim;
        sim.MouseMove(stop->GetScreenRect().GetPosition() + stop->GetSize() / 2);
        pump(50);
        // The click is not pumped here, so it is a yield in the loop below that delivers it and
        // runs End from inside.
        sim.MouseClick();
        // A thousand turns of 5 ms give End at least five seconds. Coming out of the loop fails
        // the test twice over, by the text and by exit code 3.
        for (int i = 0; i < 1000; ++i) {
            yield();
            wxMilliSleep(5);
        }
        std::fputs("the loop went on\n", stderr);
        std::exit(3);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
                ::testing::AllOf(::testing::HasSubstr("released"), ::testing::Not(::testing::HasSubstr("went on"))));
    ::unsetenv("SWELLMARK_FORMS_SCREEN");
}

TEST(FormsEnd, AFailureNobodyHandlesEndsWithTheRuntimeBox) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto fail = [] {
        set_application_title("TW波動法");
        // Installed in the process that ends, so the tests in this one keep their handler. The
        // bars part caption, text and icon, which lets one match pin all three.
        platform::set_message_box_handler([](const platform::MessageBoxRequest& r) {
            std::fprintf(stderr, "[%s|%s|%d]", r.caption.c_str(), r.text.c_str(), static_cast<int>(r.icon));
            return platform::MbAnswer::Ok;
        });
        fail_at_runtime(0xC1010008, "価格が読み込まれていません。");
    };
    EXPECT_EXIT(fail(), ::testing::ExitedWithCode(1),
                ::testing::HasSubstr("[TW波動法|実行時エラー 0xC1010008\n\n価格が読み込まれていません。|1]"));
}

} // namespace
} // namespace swellmark::forms
