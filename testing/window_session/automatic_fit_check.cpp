// The text-fit check every window test runs by itself on the windows it meets, so that a window
// a test only passes through (a dialog it opens to reach another) is read as a user reads it.
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

namespace testing_support {

void WindowProgram::skip_fit_check(const std::string& title, const std::string& reason) {
    EXPECT_FALSE(reason.empty()) << "a window left out of the fit check needs its reason: " << title;
    fit_skipped_[title] = reason;
}

void WindowProgram::skip_fit_checks(const std::string& reason) {
    skip_fit_check(std::string(), reason);
}

void WindowProgram::check_fit_of(const std::string& title) {
    if (fit_checking_ || title.empty() || fit_skipped_.count(title) || fit_skipped_.count(std::string())) return;
    // The probe's answers come while the check runs: a window list asked for meanwhile must not
    // start a check of its own.
    fit_checking_ = true;
    // A window gone or retitled by now (closed by the program at once, titled by its document)
    // has nothing left to read under this title.
    bool shown = false;
    for (const auto& w : windows())
        shown = shown || (w.title == title && w.shown);
    if (shown) expect_texts_fit_while_shown(*this, title);
    fit_checking_ = false;
}

void WindowProgram::check_fit_of_new_windows(const std::vector<WindowState>& list) {
    if (fit_checking_) return;
    for (const WindowState& w : list) {
        if (!w.shown || w.rect.width <= 0 || fit_checked_.count(w.title)) continue;
        fit_checked_.insert(w.title);
        check_fit_of(w.title);
    }
}

} // namespace testing_support
