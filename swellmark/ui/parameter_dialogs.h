#pragma once
// The parameter dialogs before the stock picker: CNDRO1 (short and long moving-average periods,
// days per screen), CNDROS (one period, days per screen) and CNDTWR (wave rate, days per
// screen). Enter in a field moves to the next; a key in the last field makes OK the default
// button, so that Enter there presses it. OK refuses an entry the charts cannot work with
// (a box, the focus back in the field, nothing changed); otherwise it rebuilds the title and
// hands over to the picker (to the all-stock scan for analysis 8).
#include "control_ids.h"
#include "forms/controls.h"
#include "forms/form.h"

#include <engine/parameter_entry.h>

#include <optional>
#include <vector>

namespace swellmark {

class Frame;

class ParameterDialog : public forms::Form {
protected:
    ParameterDialog(Frame& frame, const forms::FormDesign& design);

    // The fields in order, with "終了" and "ＯＫ" at their places (Command2 and Command1 unless
    // the window names them otherwise).
    struct ButtonIds {
        int ok;
        int end;
    };
    void add_fields_and_buttons(const std::vector<forms::Twips>& fields, const forms::Twips& end_place,
                                const forms::Twips& ok_place, const char* ok_caption,
                                ButtonIds button_ids = {ids::command(1), ids::command(2)});
    std::string field_text(int field) const { return fields_[field - 1]->text(); }
    // False, with the box shown and the field focused, for a refusal.
    bool accepted(const std::optional<EntryRefusal>& refusal);
    // OK: the dialog goes and the picker comes with the new title.
    void go_to_picker();

    void on_load() override;
    virtual void confirm() = 0;

    Frame& frame_;

private:
    std::vector<forms::TextField*> fields_;
    forms::CommandButton* ok_ = nullptr;
};

// CNDRO1: analyses 1 and 2.
class MovingAveragesDialog : public ParameterDialog {
public:
    explicit MovingAveragesDialog(Frame& frame);

private:
    void confirm() override;
};

// CNDROS: analyses 3 and 4.
class MovingAverageDialog : public ParameterDialog {
public:
    explicit MovingAverageDialog(Frame& frame);

private:
    void confirm() override;
};

// CNDTWR: analyses 5 to 8.
class WaveParameterDialog : public ParameterDialog {
public:
    explicit WaveParameterDialog(Frame& frame);

private:
    void confirm() override;
};

// CNDAPP: analyses 9 and 11, the wave rate and the over-reaction rate before the scan by trading
// day; closing it by its close box is its OK.
class ReactionParameterDialog : public ParameterDialog {
public:
    explicit ReactionParameterDialog(Frame& frame);

protected:
    bool on_close_box() override;

private:
    void confirm() override;
};

} // namespace swellmark
