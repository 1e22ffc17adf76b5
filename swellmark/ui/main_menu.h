#pragma once
// dkbMENU1, the menu of the twelve analyses: each button sets the analysis and its title and
// leads to the analysis's first window; button 0 ends the program. It cannot be closed by its
// title bar.
#include "forms/form.h"

namespace swellmark {

class Frame;

class MainMenu : public forms::Form {
public:
    explicit MainMenu(Frame& frame);

private:
    void choose(int type);

    Frame& frame_;
};

} // namespace swellmark
