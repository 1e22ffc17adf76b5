#pragma once
// APPTO1, the stock picker: every listed stock in a grid of eight a row, the chosen one in red.
// "指定ＯＫ" loads the chosen stock and opens the analysis's result window over the picker,
// which stays loaded underneath until its own "パラメタ変更" or "解 析  変更" unloads it.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/grid.h"

namespace swellmark {

class Frame;

class StockPicker : public forms::Form {
public:
    explicit StockPicker(Frame& frame);

    // The red cell moves from GridRow, GridCol to the cell of ChosenIndex.
    void highlight_chosen();
    void set_chosen_text(const std::string& cp932) { text1_->set_text(cp932); }

protected:
    void on_load() override;

private:
    void fill_grid();
    void cell_clicked(int row, int column);
    void confirm();
    void change_parameters();
    void move_red(int row, int column);

    Frame& frame_;
    forms::Label* label1_;
    forms::Label* label2_;
    forms::TextField* text1_;
    forms::Grid* grid_;
};

} // namespace swellmark
