#pragma once
// A message-box handler for tests: records every box and answers from a script.
#include <platform/message_box.h>

#include <deque>
#include <mutex>
#include <vector>

namespace testing_support {

class MessageBoxRecorder {
public:
    // Installs itself; the previous handler comes back when the recorder is destroyed.
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Answers given in order; when the script runs out, the box's default answer.
    void script(std::initializer_list<platform::MbAnswer> answers) {
        std::lock_guard lock(mutex_);
        answers_.insert(answers_.end(), answers);
    }
    // The boxes shown so far; read it once the threads that show boxes are done.
    const std::vector<platform::MessageBoxRequest>& boxes() const { return boxes_; }
    void clear() {
        std::lock_guard lock(mutex_);
        boxes_.clear();
    }

private:
    std::mutex mutex_; // boxes may come from worker threads
    std::deque<platform::MbAnswer> answers_;
    std::vector<platform::MessageBoxRequest> boxes_;
    platform::MessageBoxHandler previous_;
};

} // namespace testing_support
