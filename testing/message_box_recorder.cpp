/*
 * Swaps in its own message box handler for the recorder's lifetime: under a lock it keeps each
 * request and answers from a queue, front first, or by default when that is empty.
 */
#include <testing/message_box_recorder.h>

namespace testing_support {

MessageBoxRecorder::MessageBoxRecorder() {
    previous_ = platform::set_message_box_handler([this](const platform::MessageBoxRequest& request) {
        std::lock_guard lock(mutex_);
        boxes_.push_back(request);
        if (answers_.empty()) return platform::default_answer(request);
        platform::MbAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    platform::set_message_box_handler(previous_);
}

} // namespace testing_support
