#pragma once
// MainWindowLink: what a single-instance window program keeps from its start to its exit. main
// takes the instance lock before the toolkit starts (lock_or_raise, lock_or_hand_over) and hands
// it to the application object, which keeps it here together with the link that later starts
// reach the program through once its main window exists. Each request finds the main window
// through the program's own pointer, read when the request comes: forget_when_destroyed clears
// that pointer when the window goes, so a late request finds no window rather than a freed one.
#include <platform/program_link.h>

#include <wx/toplevel.h>

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

class MainWindowLink {
public:
    // The program's main window, or null while there is none.
    using MainWindow = std::function<wxTopLevelWindow*()>;

    // `lock`: the instance lock this start holds; none for a further instance (its first did not
    // answer) or when the runtime folder is unusable.
    explicit MainWindowLink(std::unique_ptr<platform::InstanceLock> lock = {});

    // Only the first start holds the instance lock.
    bool holds_lock() const { return lock_ != nullptr; }

    // Registers under `instance_name` with `title` for the later starts of a program that takes no
    // file. Each asks the program to come forward: `raise` runs on the UI thread (without one the
    // main window is restored unless maximized and raised). A request to end ends every modal
    // dialog as its Cancel would, then closes the main window as its close button would.
    void answer_raise(const std::string& instance_name, const std::string& title, MainWindow main_window,
                      std::function<void()> raise = {});
    // The same for a program that takes a file: `open` gets each later start's file (absolute;
    // empty: only come forward).
    void answer_hand_over(const std::string& instance_name, const std::string& title, MainWindow main_window,
                          std::function<void(const std::string& path)> open);

    // Later starts are answered no more.
    void stop_answering();
    // Nor is the lock held: the next start is a first one.
    void release();

private:
    // Declared first so that it goes last: the link unregisters before the lock is let go.
    std::unique_ptr<platform::InstanceLock> lock_;
    std::unique_ptr<platform::ProgramLink> link_;
};

// Sets `main_window` to null once the window it points to is destroyed. The pointer must outlive
// the window: it is the application object's own.
template <class Frame> void forget_when_destroyed(Frame*& main_window) {
    main_window->Bind(wxEVT_DESTROY, [&main_window](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == main_window) main_window = nullptr;
        event.Skip();
    });
}

} // namespace platform::ui
