/*
 * Passes bytes from the reader's thread to the receiving thread under one mutex. append() stores
 * data and raises the flag in the same locked section, so a woken waiter finds the bytes in place.
 * The flag stays up until reset_event(), and waiters are notified after the lock is released so
 * that they can take it at once.
 */
#include "receive_buffer.h"

#include <algorithm>
#include <thread> // std::chrono without <chrono>, which has no CP932 form
#include <cstring>

namespace cormoji {

void ReceiveBuffer::append(const unsigned char* data, std::size_t length) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t capacity = bytes_.size();
        // With 16000 bytes held in a capacity of 16384, adding 1000 needs 17000, so one step takes
        // it to 32768.
        while (position_ + length > capacity)
            capacity += Step;
        bytes_.resize(capacity, 0);
        if (length) std::memcpy(bytes_.data() + position_, data, length);
        position_ += length;
        event_ = true;
    }
    changed_.notify_all();
}

void ReceiveBuffer::set_event() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        event_ = true;
    }
    changed_.notify_all();
}

void ReceiveBuffer::reset_event() {
    std::lock_guard<std::mutex> lock(mutex_);
    event_ = false;
}

bool ReceiveBuffer::wait_event(int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate makes an already raised flag return at once and ignores spurious wakeups.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return event_; });
}

void ReceiveBuffer::rewind() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Old bytes stay in memory but are out of reach, since size() and contents() go by the
    // position.
    position_ = 0;
}

void ReceiveBuffer::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fill(bytes_.begin(), bytes_.end(), 0);
    position_ = 0;
}

std::size_t ReceiveBuffer::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return position_;
}

std::size_t ReceiveBuffer::capacity() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_.size();
}

std::vector<unsigned char> ReceiveBuffer::contents() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(position_)};
}

} // namespace cormoji
