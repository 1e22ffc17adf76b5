#pragma once
// What the receiver shows the user: its three dialogs and its boxes, behind one interface. The
// window program's dialogs run on its UI thread however the receiver calls them; without a
// toolkit (a command-line host) the texts go to standard error and every question takes the
// answer that loses nothing the user did not agree to lose.
#include <platform/handles.h>
#include <platform/message_box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cormoji {

class MojiUi {
public:
    virtual ~MojiUi() = default;
    // The settings dialog (103) over the window; the settings file it reads and writes.
    virtual void edit_settings(platform::Handle parent, const std::string& settings_file) = 0;
    // The name registration dialog (104) for a name the name table lacks: the code the user
    // gave, nothing when the user chose not to register it.
    virtual std::optional<int> ask_code(platform::Handle owner, const std::string& name) = 0;
    // The error dialog (109).
    virtual void show_error(platform::Handle owner, const std::string& message) = 0;
    // Boxes and questions (the platform's message boxes by default).
    virtual platform::MbAnswer message_box(platform::Handle owner, const platform::MessageBoxRequest& request);
    // The wait cursor, while the name table is read and the pages are read.
    virtual void set_busy(bool busy) { (void)busy; }
};

// Standard error only.
class ConsoleMojiUi : public MojiUi {
public:
    void edit_settings(platform::Handle parent, const std::string& settings_file) override;
    std::optional<int> ask_code(platform::Handle owner, const std::string& name) override;
    void show_error(platform::Handle owner, const std::string& message) override;
};

#ifdef CORVANE_TEST_HOOKS
// Test build only: answers from a script and records every call. The script is lines of
// "code=NNNN" (dialog 104 gives that code), "code=none" (the user refuses the name) and
// "answer=yes|no|ok|cancel" (the next box), taken in order per kind; without one the default
// answer stands. The log gets a line per call: "settings FILE", "name NAME", "error TEXT",
// "box CAPTION|TEXT", texts with "\r" dropped and "\n" written as "\\n".
class ScriptedMojiUi : public MojiUi {
public:
    ScriptedMojiUi(const std::string& script_file, std::string log_file);
    void edit_settings(platform::Handle parent, const std::string& settings_file) override;
    std::optional<int> ask_code(platform::Handle owner, const std::string& name) override;
    void show_error(platform::Handle owner, const std::string& message) override;
    platform::MbAnswer message_box(platform::Handle owner, const platform::MessageBoxRequest& request) override;

private:
    void log(const std::string& line);

    std::string log_file_;
    std::vector<std::string> codes_, answers_;
    std::size_t next_code_ = 0, next_answer_ = 0;
};

// The scripted one when CORVANE_MOJI_UI_SCRIPT names a script (log: CORVANE_MOJI_UI_LOG), else
// nothing.
std::unique_ptr<MojiUi> scripted_ui_from_environment();
#endif

} // namespace cormoji
