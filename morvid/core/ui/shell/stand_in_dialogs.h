#pragma once
// The dialogs of the program-wide commands until the program's own exist: each shows a window
// titled as its dialog that the user can only cancel, and answers as cancelled.
#include "rules/program_dialogs.h"

class wxWindow;

namespace morvid {

class StandInDialogs : public ProgramDialogs {
public:
    explicit StandInDialogs(std::function<wxWindow*()> owner) : owner_(std::move(owner)) {}

    void EditFont() override;
    void EditOptions(int command) override;
    void EditFavourites() override;
    void EditCodeProperties() override;
    OpenKey ChooseFavourite() override;
    OpenKey AskOpenValue() override;
    int BatchDialog() override;

private:
    void Show(const char* title);
    std::function<wxWindow*()> owner_;
};

} // namespace morvid
