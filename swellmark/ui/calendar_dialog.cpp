/*
 * Drives a month calendar form: day clicks, the year buttons and the month bar go to the calendar
 * model, and the controls are then repainted from it. The model is built on the frame's
 * SwellState, which the rest of the dialog works on too; there a ChosenDate of 0 means that no
 * date is picked yet. Loading puts the reference stock's prices into that state before the model
 * opens. Once a date is confirmed the prompt lines appear, and the two rates must be accepted
 * before the list window opens.
 */
#include "calendar_dialog.h"

#include "control_ids.h"
#include "forms/palette.h"
#include "forms/runtime.h"
#include "frame.h"

#include <engine/over_reaction_texts.h>
#include <engine/parameter_entry.h>
#include <engine/route.h>

#include <array>

namespace swellmark {

using namespace forms::palette;

namespace {

// The lines asking for the rates once a date is chosen.
std::array<std::string, 6> prompt_texts(const std::string& trend) {
    // The trend word goes into the first and fifth lines only; the order here is the order on
    // screen from top to bottom.
    return {"ＴＷ波動率とＴＷ" + trend + "率を", "入力してください", "入力しなければ",
            "ＴＷ波動率は25％",                 "ＴＷ" + trend + "率は60％", "になります"};
}

forms::Twips cell_place(int c) {
    // A cell is as tall as its week's row (240), not the 255 it was drawn at: cells reaching into
    // the next row made the rows grow by different amounts for the installed face, and the weeks
    // stood unevenly apart. Each row now grows by the same amount.
    // The last cell sits one place to the left of its column, as the calendar was drawn.
    if (c == 36) return {600, 3240, 255, 240};
    // Seven cells make a row: cell 10 is column 3 of row 1, so it lies at 360 + 1080 = 1440 and
    // 2040 + 240 = 2280. By this formula cell 36 would lie at 720, 3240; the case above changes
    // only its left.
    return {360 + 360 * (c % 7), 2040 + 240 * (c / 7), 255, 240};
}

} // namespace

CalendarDialog::CalendarDialog(Frame& frame)
    : Form(frame.forms(), forms::FormDesign(window::ReactionCalendar, 5895, 5040)), frame_(frame),
      model_(frame.state(), [](const std::string& text, const std::string& title) {
          forms::message_box(text, platform::MbButtons::Ok, platform::MbIcon::None, title);
      }) {
    const std::string trend = direction_words(frame.state().AnalysisType).trend;
    new forms::Label(*this, ids::label(14), {240, 120, 5415, 255}, "カレンダーで検索する年月日を指定してください", Red);
    label1_ = new forms::Label(*this, ids::label(1), {240, 420, 5415, 255}, "", Green);
    new forms::Label(*this, ids::label(3), {240, 810, 1095, 255}, "指定年月日");
    text2_ = new forms::Label(*this, ids::text(2), {1320, 780, 1335, 285}, "");
    new forms::CommandButton(*this, ids::command(1), {2880, 735, 1215, 375}, "日付ＯＫ", [this] { date_confirmed(); });
    new forms::Label(*this, ids::label(2), {240, 1200, 5415, 255}, "注意：赤色の日付の　立会はありません", Green);

    new forms::Label(*this, ids::label(15), {240, 1500, 735, 255}, "←前月");
    month_bar_ = new forms::ScrollBar(*this, ids::scroll(1), {960, 1500, 2040, 255});
    month_bar_->set_min(MonthBarMin);
    month_bar_->set_max(MonthBarMax);
    month_bar_->set_small_change(1);
    month_bar_->set_large_change(1);
    month_bar_->set_value(1);
    // Attached after the range and first value are set, so that a change raised by them cannot
    // reach month_bar_changed while cells_ still holds null pointers.
    month_bar_->on_change([this] { month_bar_changed(); });
    new forms::Label(*this, ids::label(16), {3060, 1500, 735, 255}, "次月→");
    new forms::CommandButton(*this, ids::PreviousYear, {3840, 1455, 855, 345}, "前年", [this] {
        model_.previous_year();
        show_model();
    });
    new forms::CommandButton(*this, ids::NextYear, {4800, 1455, 855, 345}, "次年", [this] {
        model_.next_year();
        show_model();
    });

    static const char* const weekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int n = 0; n < 7; ++n)
        new forms::Label(*this, ids::weekday_head(n), {360 + 360 * n, 1800, 255, 255}, weekdays[n],
                         n == 0 ? Red : Black, forms::Alignment::Right);
    for (int c = 0; c < CalendarCells; ++c) {
        cells_[c] = new forms::Label(*this, ids::day_cell(c), cell_place(c), "", Red, forms::Alignment::Right);
        // The cell number is captured by value, since the loop variable is gone when the click
        // comes.
        cells_[c]->Bind(wxEVT_LEFT_DOWN, [this, c](wxMouseEvent&) {
            model_.day_clicked(c);
            show_model();
        });
    }

    new forms::Label(*this, ids::label(6), {3240, 1920, 1575, 255}, "ＴＷ波動率（％）");
    text1_ = new forms::TextField(*this, ids::text(1), {4800, 1905, 855, 270});
    new forms::Label(*this, ids::label(7), {3240, 2280, 1575, 255}, "ＴＷ" + trend + "率（％）");
    text3_ = new forms::TextField(*this, ids::text(3), {4800, 2265, 855, 270});
    for (int n = 0; n < 6; ++n)
        prompts_[n] = new forms::Label(*this, ids::label(8 + n), {3240, 2700 + 240 * n, 2415, 255}, "", Blue);
    for (int n = 0; n < 6; ++n)
        prompts_[n]->reserve(prompt_texts(trend)[n]);
    text2_->reserve("00/00/00");
    for (forms::Label* cell : cells_)
        cell->reserve("31");

    new forms::CommandButton(*this, ids::command(4), {240, 4440, 1335, 375}, "解析変更", [this] { back_to_menu(); });
    new forms::CommandButton(*this, ids::command(2), {1680, 4440, 1335, 375}, "終了", [this] { frame_.end(); });
    command3_ = new forms::CommandButton(*this, ids::command(3), {4320, 4440, 1335, 375}, "ＯＫ", [this] { confirm(); });

    text1_->on_key([this](int key) {
        if (key == 13) text3_->SetFocus();
    });
    // Any key in the second rate field makes ＯＫ the default button, so that Enter can then
    // confirm.
    text3_->on_key([this](int) { set_default_button(command3_); });
}

void CalendarDialog::on_load() {
    SwellState& state = frame_.state();
    set_caption(state.AnalysisTitle);
    // LoadPrices is given only the state, so the code must be in it before the call; a code chosen
    // earlier is overwritten.
    state.ChosenCode = ReferenceCode;
    frame_.db().LoadPrices(state);
    // Without data the menu takes this window's place, and the return keeps show_model from
    // running on an unloaded form.
    if (!model_.open()) {
        forms::message_box("データが無いため表示できません。", platform::MbButtons::Ok, platform::MbIcon::Warning);
        unload();
        frame_.forms().show(window::Menu);
        return;
    }
    label1_->set_text(model_.data_range_text());
    show_model();
}

// Setting the bar can raise its change, which would lead through month_bar_changed to the model
// and back into this method. showing_ breaks that circle, so it must enclose set_value.
void CalendarDialog::show_model() {
    showing_ = true;
    month_bar_->set_value(model_.month_value());
    showing_ = false;
    for (int c = 0; c < CalendarCells; ++c) {
        const DayCell& cell = model_.cells()[c];
        cells_[c]->set_text(cell.text);
        cells_[c]->set_fore_color(cell.color);
    }
    text2_->set_text(model_.date_label());
}

void CalendarDialog::month_bar_changed() {
    if (showing_) return;
    model_.month_changed(month_bar_->value());
    show_model();
}

// Only this step fills the prompts; the rates themselves are not looked at until confirm.
void CalendarDialog::date_confirmed() {
    if (frame_.state().ChosenDate == 0) {
        // Nothing picked yet: the calendar starts afresh.
        unload();
        frame_.forms().show(window::ReactionCalendar);
        return;
    }
    const std::array<std::string, 6> texts = prompt_texts(direction_words(frame_.state().AnalysisType).trend);
    for (int n = 0; n < 6; ++n)
        prompts_[n]->set_text(texts[n]);
    text1_->SetFocus();
}

void CalendarDialog::confirm() {
    SwellState& state = frame_.state();
    if (state.ChosenDate == 0) {
        forms::message_box("日付を選択してからOKを押してください。", platform::MbButtons::Ok, platform::MbIcon::Warning);
        return;
    }
    // The rates go in as typed text, and an empty result means that they were accepted. After a
    // refusal the focus returns to the first field, whichever rate caused it.
    if (std::optional<EntryRefusal> refusal = ConfirmReactionRates(state, text1_->text(), text3_->text())) {
        forms::message_box(refusal->message, platform::MbButtons::Ok, platform::MbIcon::Warning);
        text1_->SetFocus();
        text1_->SelectAll();
        return;
    }
    forms::set_hourglass(true);
    unload();
    frame_.forms().show(window::ReactionList);
    forms::set_hourglass(false);
}

void CalendarDialog::back_to_menu() {
    unload();
    frame_.forms().show(window::Menu);
}

// The close box leads back to the menu like 解析変更, not out of the program like 終了. The form has
// already been unloaded here, hence the false.
bool CalendarDialog::on_close_box() {
    back_to_menu();
    return false;
}

} // namespace swellmark
