#pragma once
// The file name a save dialog hands back, completed as the original platform's dialog did: a
// name without an extension gets the default one, and when that names an existing file the
// overwrite question is asked again (the toolkit's dialog asked only about the typed name).
#include <functional>
#include <optional>
#include <string>

namespace platform::ui {

// `confirm_overwrite` asks whether an existing file may be replaced; nothing when declined.
std::optional<std::string> complete_save_name(std::string path, const std::string& default_extension,
                                              bool overwrite_prompt,
                                              const std::function<bool(const std::string&)>& confirm_overwrite);

} // namespace platform::ui
