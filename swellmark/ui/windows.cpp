// Every window of the program by its name.
#include "calendar_dialog.h"
#include "chart_windows.h"
#include "frame.h"
#include "main_menu.h"
#include "parameter_dialogs.h"
#include "reaction_chart_window.h"
#include "reaction_list_window.h"
#include "reaction_scan_window.h"
#include "stock_picker.h"
#include "wave_scan_window.h"

#include <engine/route.h>

namespace swellmark {

// Registers a maker for each window name and builds no window itself. A maker creates its window
// when it is called, so a window reads the frame's state as it is then, not as it was at
// registration.
void define_windows(Frame& frame) {
    forms::FormSet& forms = frame.forms();
    // Each maker keeps a copy of this pointer, so the frame must outlive every later call to a
    // maker.
    Frame* f = &frame;
    forms.define(window::Menu, [f] { return new MainMenu(*f); });
    forms.define(window::Picker, [f] { return new StockPicker(*f); });
    forms.define(window::MovingAverages, [f] { return new MovingAveragesDialog(*f); });
    forms.define(window::MovingAverage, [f] { return new MovingAverageDialog(*f); });
    forms.define(window::WaveParameters, [f] { return new WaveParameterDialog(*f); });
    forms.define(window::WaveScan, [f] { return new WaveScanWindow(*f); });
    forms.define(window::ReactionParameters, [f] { return new ReactionParameterDialog(*f); });
    forms.define(window::ReactionScan, [f] { return new ReactionScanWindow(*f); });
    forms.define(window::ReactionChart, [f] { return new ReactionChartWindow(*f); });
    forms.define(window::ReactionCalendar, [f] { return new CalendarDialog(*f); });
    forms.define(window::ReactionList, [f] { return new ReactionListWindow(*f); });

    // The chart windows are registered by their own function; a new one belongs there, and other
    // windows in the list above.
    define_chart_windows(frame);
}

} // namespace swellmark
