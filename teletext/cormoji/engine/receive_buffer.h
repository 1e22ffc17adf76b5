#pragma once
// The bytes a tuner sent since the last command, appended by the serial reader's thread and
// read by the receiving thread: one lock guards the bytes, their size and position; the "data
// arrived" flag is a manual-reset event on a condition variable.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace cormoji {

class ReceiveBuffer {
public:
    static constexpr std::size_t Step = 0x4000;

    ReceiveBuffer() : bytes_(Step, 0) {}

    // Reader's side: appends (growing by Step as often as needed) and sets the event.
    void append(const unsigned char* data, std::size_t length);
    void set_event();

    // Receiver's side.
    void reset_event();
    // Waits for the event up to timeout_ms; whether it is set.
    bool wait_event(int timeout_ms);
    // The write position back to the start; clear() also zeroes what the buffer held.
    void rewind();
    void clear();
    std::size_t size() const;
    std::size_t capacity() const;
    // A copy of what is in.
    std::vector<unsigned char> contents() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<unsigned char> bytes_; // its size is the capacity
    std::size_t position_ = 0;
    bool event_ = false;
};

} // namespace cormoji
