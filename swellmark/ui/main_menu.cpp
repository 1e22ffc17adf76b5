/*
 * Lays out one button per analysis from a table of places, with captions from the route table, and
 * sends each press through choose(). That writes the analysis number and title into the shared
 * state, unloads the menu and shows the route's first window, so whatever opens next finds its
 * analysis already set.
 */
#include "main_menu.h"

#include "control_ids.h"
#include "forms/controls.h"
#include "forms/palette.h"
#include "frame.h"

#include <engine/route.h>

#include <platform/ui/app.h>

namespace swellmark {

namespace {

struct ButtonPlace {
    int left;
    int top;
};

// Menu button n (0 to 12) is the control Command(n + 1).
constexpr ButtonPlace ButtonPlaces[] = {
    {2160, 960},                                                                       // 0
    {240, 1440},  {240, 1920},  {240, 2400},  {240, 2880},  {240, 3360},  {240, 3840}, // 1 to 6
    {240, 4320},                                                                       // 7
    {3960, 1440}, {3960, 1920}, {3960, 2400}, {3960, 2880}, {3960, 3360},              // 8 to 12
};

// In twips like the places: 3255 by 375 is 217 by 25 pixels at 96 dpi. Rows lie 480 twips (32
// pixels) apart, which leaves 7 pixels between buttons.
constexpr int ButtonWidth = 3255;
constexpr int ButtonHeight = 375;

} // namespace

MainMenu::MainMenu(Frame& frame)
    : Form(frame.forms(),
           forms::FormDesign(window::Menu, 7590, 5010).titled("日足株価分析メニュー（１）").without_close_box()),
      frame_(frame) {
    new forms::Label(*this, ids::label(1), {1200, 240, 5175, 255}, "次  の  ど  れ  を  行  い  ま  す  か",
                     forms::palette::Red, forms::Alignment::Centre);
    new forms::Label(*this, ids::label(2), {1200, 600, 5175, 255}, "左 ク リ ッ ク し て く だ さ い",
                     forms::palette::Green, forms::Alignment::Centre);
    new forms::CommandButton(*this, ids::command(1),
                             {ButtonPlaces[0].left, ButtonPlaces[0].top, ButtonWidth, ButtonHeight},
                             "0) 終　　　　　 　　　　　　　　　 　　　了", [this] { frame_.end(); });
    for (int type = 1; type <= AnalysisCount; ++type) {
        // The analysis number is the table index, so AnalysisCount may not pass 12 without a new
        // place. Command1 belongs to button 0, hence analysis 12 is Command13.
        const ButtonPlace& at = ButtonPlaces[type];
        new forms::CommandButton(*this, ids::command(type + 1), {at.left, at.top, ButtonWidth, ButtonHeight},
                                 route_of(type)->menu_caption, [this, type] { choose(type); });
    }
    // GTK offers no title bar without its close button: the close is refused, nothing else
    // offered in its place.
    platform::ui::attach_system_menu(
        this, [] { return platform::ui::CommandMenu(); }, [](int) {});
}

void MainMenu::choose(int type) {
    SwellState& state = frame_.state();
    const AnalysisRoute* route = route_of(type);
    // Set before any window is loaded: the dialogs take their caption from the title, and
    // ReactionParameterDialog chooses its wording by the type while it is built.
    state.AnalysisType = static_cast<std::int16_t>(type);
    state.AnalysisTitle = route->title;
    unload();
    // The over-reaction analyses need the picker loaded (its load reads the name list), never shown.
    if (menu_sets_picker_caption(type)) {
        // Without a picker only the caption is skipped; the first window is shown either way.
        if (forms::Form* picker = frame_.forms().load(window::Picker)) picker->set_caption(state.AnalysisTitle);
    }
    frame_.forms().show(route->first_window);
}

} // namespace swellmark
