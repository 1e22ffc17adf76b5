/*
 * Builds the dialogs that ask for an analysis's parameters and passes what was typed to the
 * engine's Confirm functions. The base class makes the fields and the two buttons, clears the
 * fields on each load and turns a refusal into a message; each derived class supplies its labels,
 * its places and a confirm(). A confirm() runs the check first, and only an accepted entry unloads
 * the dialog and opens the next window. Entries, analysis type and title travel between windows in
 * the frame's shared state.
 */
#include "parameter_dialogs.h"

#include "control_ids.h"
#include "forms/palette.h"
#include "forms/runtime.h"
#include "frame.h"

#include <engine/over_reaction_texts.h>
#include <engine/route.h>

namespace swellmark {

using namespace forms::palette;

namespace {

// One row of a label table, placed in twips. The text is only pointed to, so the string behind it
// has to live until add_labels has run.
struct LabelDesign {
    int number;
    forms::Twips place;
    const char* text;
    forms::Colorref color;
};

// The table's length is deduced from the array, so a row can be added without a count to keep in
// step.
template <std::size_t N> void add_labels(forms::Form& form, const LabelDesign (&labels)[N]) {
    for (const LabelDesign& label : labels)
        new forms::Label(form, ids::label(label.number), label.place, label.text, label.color);
}

} // namespace

ParameterDialog::ParameterDialog(Frame& frame, const forms::FormDesign& design)
    : Form(frame.forms(), design), frame_(frame) {}

// Fields are numbered from 1 in the order given, and field_text(), accepted() and the control ids
// all rely on that order. The list must not be empty, because the last field gets a key handler of
// its own.
void ParameterDialog::add_fields_and_buttons(const std::vector<forms::Twips>& fields, const forms::Twips& end_place,
                                             const forms::Twips& ok_place, const char* ok_caption,
                                             ButtonIds button_ids) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields_.push_back(new forms::TextField(*this, ids::text(static_cast<int>(i) + 1), fields[i]));
    new forms::CommandButton(*this, button_ids.end, end_place, "終了", [this] { frame_.end(); });
    ok_ = new forms::CommandButton(*this, button_ids.ok, ok_place, ok_caption, [this] { confirm(); });
    // Links each field to its successor and leaves out the last: three fields give two links, 1 to
    // 2 and 2 to 3. Writing i + 1 < size() avoids size() - 1, which would wrap round on an empty
    // list.
    for (std::size_t i = 0; i + 1 < fields_.size(); ++i) {
        forms::TextField* next = fields_[i + 1];
        fields_[i]->on_key([next](int key) {
            // 13 is the carriage return that Enter sends.
            if (key == 13) next->SetFocus();
        });
    }
    fields_.back()->on_key([this](int) { set_default_button(ok_); });
}

// The title must be in the state before the dialog is loaded. Clearing the fields means that an
// earlier entry does not come back with a later load.
void ParameterDialog::on_load() {
    set_caption(frame_.state().AnalysisTitle);
    for (forms::TextField* field : fields_)
        field->set_text("");
}

bool ParameterDialog::accepted(const std::optional<EntryRefusal>& refusal) {
    if (!refusal) return true;
    forms::message_box(refusal->message, platform::MbButtons::Ok, platform::MbIcon::Warning);
    // The refusal counts fields from 1, the vector from 0: a refusal of field 2 selects
    // fields_[1]. Selecting the whole text lets the next key replace the refused entry.
    forms::TextField* field = fields_[refusal->field - 1];
    field->SetFocus();
    field->SelectAll();
    return false;
}

// The title is read from the state at this point, after confirm() has had the entry accepted, so
// the picker's caption shows the title as it stands then.
void ParameterDialog::go_to_picker() {
    unload();
    frame_.show_picker(frame_.state().AnalysisTitle);
}

MovingAveragesDialog::MovingAveragesDialog(Frame& frame)
    : ParameterDialog(frame, forms::FormDesign(window::MovingAverages, 4485, 3120)) {
    static const LabelDesign labels[] = {
        {1, {360, 120, 3735, 255}, "短期と長期の移動日数 および １画面に表示する", DarkRed},
        {2, {480, 360, 3495, 255}, "立会日数を入れ，ＯＫを左クリックしてください", DarkRed},
        {3, {840, 600, 2775, 255}, "適当な立会日数は100～200日です", DarkRed},
        {4, {840, 840, 2895, 255}, "全立会日数をいちどきに表示するなら", Blue},
        {5, {1080, 1080, 2415, 255}, "立会日数に ０ を入れてください", DarkBlue},
        {6, {360, 1320, 3855, 255}, "ＯＫだけ左クリックするとI移動日数は25日と200日，", Green},
        {7, {600, 1560, 3255, 255}, "立会日数は 200日を入れたことになります", Green},
        {8, {600, 1920, 1575, 255}, "短 期  移 動  日 数", Black},
        {9, {600, 2280, 1575, 255}, "長 期  移 動  日 数", Black},
        {10, {600, 2640, 1575, 255}, "１画面表示立会日数", Black},
    };
    add_labels(*this, labels);
    add_fields_and_buttons({{2280, 1920, 855, 270}, {2280, 2280, 855, 270}, {2280, 2640, 855, 270}},
                           {3360, 2280, 735, 255}, {3360, 2640, 735, 300}, "ＯＫ");
}

void MovingAveragesDialog::confirm() {
    // The texts go in by field order (short period, long period, days per screen), and a refusal's
    // field number is used as an index into that same order. Moving a field therefore means
    // changing this call too.
    if (!accepted(ConfirmMovingAverages(frame_.state(), field_text(1), field_text(2), field_text(3)))) return;
    go_to_picker();
}

MovingAverageDialog::MovingAverageDialog(Frame& frame)
    : ParameterDialog(frame, forms::FormDesign(window::MovingAverage, 4680, 2565)) {
    // The rows run from top to bottom of the window; the numbers are control ids and need not
    // ascend.
    static const LabelDesign labels[] = {
        {7, {960, 120, 2775, 255}, "移動日数 および １画面に表示する", DarkRed},
        {1, {600, 360, 3495, 255}, "立会日数を入れ，ＯＫを左クリックしてください", DarkRed},
        {4, {1080, 600, 2775, 255}, "適当な立会日数は100～200日です", Red},
        {5, {840, 840, 2895, 255}, "全立会日数をいちどきに表示するなら", Blue},
        {6, {1080, 1080, 2415, 255}, "立会日数に ０ を入れてください", Blue},
        {2, {720, 1320, 3255, 255}, "ＯＫだけ左クリックするとI移動日数は25日，", Green},
        {8, {720, 1560, 3255, 255}, "立会日数は 200日を入れたことになります", Green},
        {9, {840, 1800, 1695, 255}, "移　　動　　　日　　数", Black},
        {3, {840, 2160, 1695, 255}, "１画面表示立会日数", Black},
    };
    add_labels(*this, labels);
    add_fields_and_buttons({{2640, 1800, 855, 270}, {2640, 2160, 855, 270}}, {3720, 1800, 735, 255},
                           {3720, 2160, 735, 255}, "ＯＫ");
}

void MovingAverageDialog::confirm() {
    if (!accepted(ConfirmMovingAverage(frame_.state(), field_text(1), field_text(2)))) return;
    go_to_picker();
}

WaveParameterDialog::WaveParameterDialog(Frame& frame)
    : ParameterDialog(frame, forms::FormDesign(window::WaveParameters, 4680, 2565)) {
    static const LabelDesign labels[] = {
        {1, {720, 240, 3015, 255}, "ＴＷ波動率　および　１画面に表示する", DarkRed},
        {4, {480, 480, 3495, 255}, "立会日数を入れ，ＯＫを左クリックしてください", Red},
        {5, {720, 720, 2895, 255}, "全立会日数をいちどきに表示するなら", Blue},
        {6, {960, 960, 2415, 255}, "立会日数に ０ を入れてください", Blue},
        {7, {600, 1200, 3375, 255}, "ＯＫだけ左クリックするとＴＷ波動率は25％，", Green},
        {8, {840, 1440, 2895, 255}, "立会日数は０を入れたことになります", Green},
        {2, {840, 1680, 1695, 255}, "Ｔ Ｗ 波 動 率 （％）", Black},
        {3, {840, 2040, 1695, 255}, "１画面表示立会日数", Black},
    };
    add_labels(*this, labels);
    add_fields_and_buttons({{2640, 1680, 855, 270}, {2640, 2040, 855, 270}}, {3720, 1680, 735, 255},
                           {3720, 2040, 735, 255}, "OK");
}

void WaveParameterDialog::confirm() {
    if (!accepted(ConfirmWaveParameters(frame_.state(), field_text(1), field_text(2)))) return;
    // Analysis 8 covers all stocks, so it goes straight to its scan; the other types using this
    // dialog go on to the picker.
    if (frame_.state().AnalysisType == 8) {
        unload();
        frame_.forms().show(window::WaveScan);
        return;
    }
    go_to_picker();
}

ReactionParameterDialog::ReactionParameterDialog(Frame& frame)
    : ParameterDialog(frame, forms::FormDesign(window::ReactionParameters, 4230, 2970)) {
    // The wording is fixed at construction, so AnalysisType must already be set when the window is
    // created.
    DirectionWords words = direction_words(frame.state().AnalysisType);
    const std::string trend = words.trend, move = words.move;
    const std::string texts[] = {
        "ＴＷ波動率とＴＷ" + trend + "率を入力してください",
        "上場全銘柄における",
        "直近約10年の" + move + "過剰反応",
        "発生状況を棒グラフで示します",
        "何も入力しないでＯＫボタンをクリックすると",
        "ＴＷ波動率は２５％、ＴＷ" + trend + "率は６０％になります",
        "ＴＷ波動率（％）",
        "ＴＷ" + trend + "率（％）",
    };
    // These rows point into the strings of texts, which must stay alive and unchanged until
    // add_labels has returned.
    const LabelDesign labels[] = {
        {1, {240, 120, 3855, 255}, texts[0].c_str(), Red},   {2, {600, 420, 3255, 255}, texts[1].c_str(), Green},
        {3, {600, 660, 3255, 255}, texts[2].c_str(), Green}, {4, {600, 900, 3255, 255}, texts[3].c_str(), Green},
        {5, {240, 1200, 3855, 255}, texts[4].c_str(), Blue}, {8, {240, 1440, 3855, 255}, texts[5].c_str(), Blue},
        {6, {360, 1860, 1695, 255}, texts[6].c_str(), Black}, {7, {360, 2280, 1695, 255}, texts[7].c_str(), Black},
    };
    add_labels(*this, labels);
    // ButtonIds lists OK first, then end: here OK is Command2 and the end button Command1, the
    // reverse of the default.
    add_fields_and_buttons({{2160, 1860, 855, 270}, {2160, 2280, 855, 270}}, {3240, 1860, 735, 270},
                           {3240, 2280, 735, 300}, "ＯＫ", {ids::command(2), ids::command(1)});
}

void ReactionParameterDialog::confirm() {
    SwellState& state = frame_.state();
    if (!accepted(ConfirmReactionRates(state, field_text(1), field_text(2)))) return;
    // Built only after the rates are accepted, since the title is made from the state, and before
    // the scan window loads, because that window takes its caption from it.
    state.AnalysisTitle = over_reaction_title(state);
    unload();
    frame_.forms().show(window::ReactionScan);
}

// Returning false leaves the closing to confirm(): an accepted entry has already unloaded the
// dialog, and a refused one keeps it open with the field focused.
bool ReactionParameterDialog::on_close_box() {
    confirm();
    return false;
}

} // namespace swellmark
