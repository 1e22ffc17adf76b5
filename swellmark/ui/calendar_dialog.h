#pragma once
// CALEND, the trading-date calendar of analyses 10 and 12: the user picks a trading date of the
// reference stock "1301" in a month calendar (the year buttons and the month bar move it), then
// "日付ＯＫ" asks for the wave and over-reaction rates, and "ＯＫ" goes on to the list for that
// date (MAKLST). The month, its cells and the moves are the headless CalendarModel.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/scroll_bar.h"

#include <engine/calendar_model.h>

#include <array>
#include <memory>

namespace swellmark {

class Frame;

class CalendarDialog : public forms::Form {
public:
    explicit CalendarDialog(Frame& frame);

protected:
    void on_load() override;
    bool on_close_box() override;

private:
    // The month bar, the cells and the date label as the model has them; the bar is set
    // without raising its change.
    void show_model();
    void month_bar_changed();
    void date_confirmed();
    void confirm();
    void back_to_menu();

    Frame& frame_;
    CalendarModel model_;
    bool showing_ = false;
    forms::Label* label1_;
    forms::Label* text2_;
    std::array<forms::Label*, CalendarCells> cells_{};
    forms::ScrollBar* month_bar_;
    forms::TextField* text1_;
    forms::TextField* text3_;
    std::array<forms::Label*, 6> prompts_{}; // Label8 .. Label13
    forms::CommandButton* command3_;
};

} // namespace swellmark
