/*
 * Implements the interface for hosts without dialogs. The console variant prints what a dialog
 * would show and registers no name, while its boxes go through the platform's default. The
 * scripted variant, in test builds, takes codes and box answers from two separate queues filled
 * once by the constructor, and logs each call before answering it.
 */
#include "moji_ui.h"

#include "moji_texts.h"

#include <platform/text_encoding.h>

#include <cstdlib>
#include <fstream>

namespace cormoji {

namespace {

void to_stderr(const std::string& caption, const std::string& text) {
    platform::text::write_console(2, caption + ": " + text + "\n");
}

} // namespace

// The default passes on the request alone and ignores the owner; ConsoleMojiUi inherits it.
platform::MbAnswer MojiUi::message_box(platform::Handle, const platform::MessageBoxRequest& request) {
    return platform::message_box(request);
}

void ConsoleMojiUi::edit_settings(platform::Handle, const std::string& settings_file) {
    to_stderr(texts::SettingsCaption, settings_file);
}

std::optional<int> ConsoleMojiUi::ask_code(platform::Handle, const std::string& name) {
    // Nobody can answer: the name stays unregistered and its line is left out this time.
    to_stderr(texts::NameCaption, name);
    return std::nullopt;
}

void ConsoleMojiUi::show_error(platform::Handle, const std::string& message) {
    to_stderr(texts::ErrorCaption, message);
}

#ifdef CORVANE_TEST_HOOKS

ScriptedMojiUi::ScriptedMojiUi(const std::string& script_file, std::string log_file) : log_file_(std::move(log_file)) {
    // A script that cannot be opened leaves both queues empty, so the default answers apply. Lines
    // with neither prefix are ignored.
    std::ifstream in(script_file);
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only "\n", so a script with "\r\n" line ends would otherwise yield
        // "yes\r", which matches no answer.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("code=", 0) == 0) codes_.push_back(line.substr(5));
        if (line.rfind("answer=", 0) == 0) answers_.push_back(line.substr(7));
    }
}

void ScriptedMojiUi::log(const std::string& line) {
    // The temporary stream opens, appends and closes within this statement, so each line has been
    // handed to the file before the caller goes on. An empty file name turns logging off.
    if (!log_file_.empty()) std::ofstream(log_file_, std::ios::app | std::ios::binary) << line << "\n";
}

void ScriptedMojiUi::edit_settings(platform::Handle, const std::string& settings_file) {
    log("settings " + settings_file);
}

std::optional<int> ScriptedMojiUi::ask_code(platform::Handle, const std::string& name) {
    log("name " + name);
    // A used-up queue acts like "none": the name stays unregistered.
    if (next_code_ >= codes_.size()) return std::nullopt;
    const std::string& code = codes_[next_code_++];
    if (code == "none") return std::nullopt;
    // The number is not checked against the range of parse_code(), so a script can hand over a
    // code outside it.
    return std::atoi(code.c_str());
}

void ScriptedMojiUi::show_error(platform::Handle, const std::string& message) {
    log("error " + platform::log_line_text(message));
}

platform::MbAnswer ScriptedMojiUi::message_box(platform::Handle, const platform::MessageBoxRequest& request) {
    log("box " + request.caption + "|" + platform::log_line_text(request.text));
    if (next_answer_ >= answers_.size()) return platform::default_answer(request);
    const std::string& answer = answers_[next_answer_++];
    if (answer == "yes") return platform::MbAnswer::Yes;
    if (answer == "no") return platform::MbAnswer::No;
    if (answer == "cancel") return platform::MbAnswer::Cancel;
    // Every other word, not just "ok", counts as Ok.
    return platform::MbAnswer::Ok;
}

std::unique_ptr<MojiUi> scripted_ui_from_environment() {
    const char* script = std::getenv("CORVANE_MOJI_UI_SCRIPT");
    if (!script || !*script) return nullptr;
    const char* log = std::getenv("CORVANE_MOJI_UI_LOG");
    // A std::string must not be built from a null pointer, so an unset log variable becomes "",
    // which means no log.
    return std::make_unique<ScriptedMojiUi>(script, log ? log : "");
}

#endif

} // namespace cormoji
