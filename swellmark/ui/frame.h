#pragma once
// The program's frame: the public state every window reads and writes, the way to the prices,
// the set of named windows, and the moves between them that several windows share (the start,
// the picker's highlight, the result windows' buttons).
#include "forms/form.h"

#include <engine/db_io.h>
#include <engine/swell_state.h>

#include <memory>
#include <string>

namespace swellmark {

class Frame {
public:
    explicit Frame(std::unique_ptr<ServerFactory> factory);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    SwellState& state() { return *state_; }
    DbIo& db() { return db_; }
    forms::FormSet& forms() { return forms_; }

    // Start-up: the first stock preselected, and the menu as the only window.
    void Main();

    // Moves the picker's red cell to ChosenIndex, loading the picker when it is not. False when
    // the picker's load went elsewhere instead (the all-stock analysis needs no stock).
    bool HighlightChosen();
    // Sets the picker's caption (loading it hidden when needed) and shows it.
    void show_picker(const std::string& caption);
    // The result window of AnalysisType, after the picker has loaded the stock.
    void show_result_window();

    // The result windows' buttons: "銘柄変更" (the next stock, or the first), "パラメタ変更"
    // (the analysis's dialog), "解 析 変 更" (the menu) and "終了".
    void other_stock(forms::Form& from, bool back_to_first = false);
    void change_parameters(forms::Form& from);
    void change_analysis(forms::Form& from);
    [[noreturn]] void end();

private:
    std::unique_ptr<SwellState> state_;
    DbIo db_;
    forms::FormSet forms_;
};

// Every window the program has, by name (windows.cpp).
void define_windows(Frame& frame);

} // namespace swellmark
