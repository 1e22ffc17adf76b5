#pragma once
// What the three search dialogs' windows share: the row of an indicator list with its
// parameters, the open dialog of their browse buttons and their exclamation box.
#include "common/selection/control_builder.h"
#include "selection/indicator_list_adapter.h"

#include <optional>
#include <string>

class wxSizer;

namespace chart {

// A labelled list, the parameter caption, and three parameter edits with their unit labels.
wxSizer* IndicatorRow(common::selection::ControlBuilder& make, const char* label, int list,
                      const selection::ParameterControls& ids);
// An open-file dialog for an existing file, from the current text (code page 932).
std::optional<std::string> BrowseExistingFile(wxWindow* parent, const std::string& current, const char* filter);
// A refused OK: the exclamation box with the program's title.
void ExclaimBox(const std::string& text);

} // namespace chart
