/*
 * Cuts the launcher's texts into program entries, starts those programs and brings running ones
 * forward. The state queries go through running(), which also forgets a process that has ended, so
 * even counting or building a mask can change the entries. launch() starts a program that is not
 * running, and turns to activate() when it runs already or cannot be started. The user gets a
 * message only when both ways fail.
 */
#include "program_table.h"

#include "launcher_ids.h"
#include "launcher_strings.h"

#include <platform/message_box.h>
#include <platform/program_link.h>

namespace launcher {
namespace {

constexpr int kRaiseTimeoutMs = 3000;

ProgramEntry make_entry(const std::string& text, const std::string& menu) {
    ProgramEntry e;
    // Without an LF the position is npos, so substr takes the whole text as exe and the title
    // stays empty; activate() then has no window to look for.
    auto lf = text.find('\n');
    e.exe = text.substr(0, lf);
    if (lf != std::string::npos) e.title = text.substr(lf + 1);
    e.menu_text = menu;
    return e;
}

} // namespace

ProgramTable::ProgramTable() {
    for (int i = 0;; ++i) {
        std::string menu = launcher_string(string_ids::FirstMenuText + i);
        if (menu.empty() || menu.front() == '\n') break;
        entries_.push_back(make_entry(launcher_string(string_ids::FirstEntryText + i), menu));
    }
}

ProgramTable::ProgramTable(const std::vector<std::string>& entry_texts, const std::vector<std::string>& menu_texts) {
    for (std::size_t i = 0; i < entry_texts.size(); ++i)
        entries_.push_back(make_entry(entry_texts[i], i < menu_texts.size() ? menu_texts[i] : std::string()));
}

bool ProgramTable::running(int i) {
    if (i < 0 || i >= size()) return false;
    auto& process = entries_[static_cast<std::size_t>(i)].process;
    if (!process) return false;
    if (process->running()) return true;
    process.reset();
    return false;
}

int ProgramTable::running_count() {
    int count = 0;
    for (int i = 0; i < size(); ++i)
        count += running(i) ? 1 : 0;
    return count;
}

unsigned ProgramTable::running_mask() {
    unsigned mask = 0;
    // The limit of 32 keeps the shift within the bits of unsigned; entries 1 and 4 running give
    // 0b10010.
    for (int i = 0; i < size() && i < 32; ++i)
        if (running(i)) mask |= 1u << i;
    return mask;
}

std::vector<bool> ProgramTable::running_states() {
    std::vector<bool> states;
    for (int i = 0; i < size(); ++i)
        states.push_back(running(i));
    return states;
}

bool ProgramTable::may_start(int i) {
    // The count includes entry 0 itself, so a running data manager blocks its own second start
    // too.
    if (i == program_ids::DataManager) return running_count() == 0;
    return !running(program_ids::DataManager) && !running(i);
}

void ProgramTable::launch(int i, const std::function<void()>& started) {
    if (i < 0 || i >= size()) return;
    auto& e = entries_[static_cast<std::size_t>(i)];
    if (!running(i)) {
        std::string path = platform::suite_program(e.exe);
        e.process = platform::Process::start(path, {path});
        // A failed start leaves the entry without a process and falls through to activate(), which
        // may still find a copy that this table did not start.
        if (e.process) {
            if (started) started();
            return;
        }
    }
    if (!activate(i))
        platform::message_box(kLaunchFailed, kAppTitle, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

bool ProgramTable::activate(int i) {
    auto& e = entries_[static_cast<std::size_t>(i)];
    if (e.title.empty()) {
        // Nothing to look for: start another copy, without keeping it as the entry's.
        std::string path = platform::suite_program(e.exe);
        return platform::Process::start(path, {path}).has_value();
    }
    auto peer = platform::find_program_by_title(e.title, true);
    return peer && platform::raise_program(*peer, kRaiseTimeoutMs);
}

void ProgramTable::reap() {
    platform::reap_released_children();
}

} // namespace launcher
