#include <platform/ui/main_window_link.h>

#include <platform/ui/app.h>
#include <platform/ui/instance_hand_over.h>

namespace platform::ui {

namespace {

// A window must not be destroyed under a modal loop still running over it: the dialogs end
// first, and the window closes once control is back in the main loop.
std::function<void()> close_after_modal_dialogs(MainWindowLink::MainWindow main_window) {
    return [main_window = std::move(main_window)] {
        end_modal_dialogs([main_window] {
            if (wxTopLevelWindow* window = main_window()) window->Close();
        });
    };
}

} // namespace

MainWindowLink::MainWindowLink(std::unique_ptr<platform::InstanceLock> lock) : lock_(std::move(lock)) {}

void MainWindowLink::answer_raise(const std::string& instance_name, const std::string& title, MainWindow main_window,
                                  std::function<void()> raise) {
    if (!raise) raise = [main_window] { restore_and_raise(main_window()); };
    link_ = open_raise_link(instance_name, title, std::move(raise), close_after_modal_dialogs(std::move(main_window)),
                            ui_thread_executor());
}

void MainWindowLink::answer_hand_over(const std::string& instance_name, const std::string& title,
                                      MainWindow main_window, std::function<void(const std::string& path)> open) {
    link_ = open_hand_over_link(instance_name, title, std::move(open),
                                close_after_modal_dialogs(std::move(main_window)), ui_thread_executor());
}

void MainWindowLink::stop_answering() {
    link_.reset();
}

void MainWindowLink::release() {
    link_.reset();
    lock_.reset();
}

} // namespace platform::ui
