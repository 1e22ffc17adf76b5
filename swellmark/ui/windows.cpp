// Every window of the program by its name: the scans still to come are stand-ins.
#include "chart_windows.h"
#include "frame.h"
#include "main_menu.h"
#include "parameter_dialogs.h"
#include "stand_ins.h"
#include "stock_picker.h"

#include <engine/route.h>

namespace swellmark {

void define_windows(Frame& frame) {
    forms::FormSet& forms = frame.forms();
    Frame* f = &frame;
    forms.define(window::Menu, [f] { return new MainMenu(*f); });
    forms.define(window::Picker, [f] { return new StockPicker(*f); });
    forms.define(window::MovingAverages, [f] { return new MovingAveragesDialog(*f); });
    forms.define(window::MovingAverage, [f] { return new MovingAverageDialog(*f); });
    forms.define(window::WaveParameters, [f] { return new WaveParameterDialog(*f); });

    define_chart_windows(frame);

    struct Step {
        const char* name;
        const char* next;
    };
    for (Step step :
         {Step{window::WaveScan, window::ScanHistogram}, Step{window::ReactionParameters, window::ReactionScan},
          Step{window::ReactionScan, window::ReactionChart}, Step{window::ReactionChart, nullptr},
          Step{window::ReactionCalendar, window::ReactionList}, Step{window::ReactionList, nullptr}})
        forms.define(step.name, [f, step] { return new StepStandIn(*f, step.name, step.next); });
}

} // namespace swellmark
