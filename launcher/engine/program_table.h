#pragma once
// The launcher's table of the suite's programs: which it started and still run, the start
// rule that keeps the data manager (entry 0) apart from the others, launching a program and
// bringing a running one to the front.
#include <platform/process.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

struct ProgramEntry {
    std::string exe;       // text before the first LF of the entry text
    std::string title;     // text after it: the title (prefix) of the program's windows
    std::string menu_text; // string FirstMenuText + i
    std::optional<platform::Process> process;
};

class ProgramTable {
public:
    // Built from the string table: entries while the menu texts (string_ids::FirstMenuText on)
    // exist and do not begin with LF.
    ProgramTable();
    // Built from given entry and menu texts (tests).
    ProgramTable(const std::vector<std::string>& entry_texts, const std::vector<std::string>& menu_texts);

    int size() const { return static_cast<int>(entries_.size()); }
    const ProgramEntry& entry(int i) const { return entries_[static_cast<std::size_t>(i)]; }
    // The process started for entry i, if any.
    platform::Process* process(int i) {
        auto& p = entries_[static_cast<std::size_t>(i)].process;
        return p ? &*p : nullptr;
    }

    // False for an index outside the table or an entry without a process; a process found
    // ended is reaped and the entry cleared.
    bool running(int i);
    int running_count();
    // Bit i set while entry i runs.
    unsigned running_mask();
    std::vector<bool> running_states();
    // Entry 0 only when nothing runs; entry i > 0 when neither entry 0 nor entry i runs.
    bool may_start(int i);

    // The launch command of entry i (its button, tray item and system item): starts the program (from the suite's
    // program folder, by absolute path, keeping our environment and current directory) unless it runs, else or when
    // that fails brings its windows to the front; reports a failure of both in a message box. `started` runs after a
    // successful start (the timer refresh).
    void launch(int i, const std::function<void()>& started);

    // Reaps processes of entries started again without keeping them (entries without a title).
    void reap();

private:
    bool activate(int i);
    std::vector<ProgramEntry> entries_;
};

} // namespace launcher
