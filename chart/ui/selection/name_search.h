#pragma once
// The search of a stock by part of its name (dialog 138) without its window.
#include "common/instrument/dialog_controls.h"

#include <string>

namespace chart::selection {

namespace search_ids {
inline constexpr int Dialog = 138;
inline constexpr int Text = 1027, Matches = 1041, Count = 1032, Code = 1000;
} // namespace search_ids

// Whether name contains part, Latin letters in either case. Both are code page 932: only
// single-byte letters fold, and a match starts only where a character starts, so the trail byte
// of a two-byte character never matches a letter.
bool name_contains(const std::string& name, const std::string& part);

class NameSearch {
public:
    void Attach(common::instrument::DialogControls& controls) { controls_ = &controls; }
    void OnInitDialog();
    void OnTextChanged(int id);
    void OnSelectionChanged(int id);
    // A double click on a match confirms the dialog (true: close with OK).
    bool OnDoubleClick(int id);
    void OnOK();

    std::string codeText;

private:
    common::instrument::DialogControls* controls_ = nullptr;
};

} // namespace chart::selection
