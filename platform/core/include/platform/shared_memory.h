#pragma once
// Named shared memory between processes of the same user (the search tool's progress, read
// by the charting program).
//
// A mapping is a file in the private runtime folder (paths::runtime_dir()), named after an
// escaped or hashed form of the mapping's name, so names may hold '/', code page 932 bytes
// and be of any length. The file is created with mode 0600, opened without following links
// and mapped shared.
//
// Liveness: every holder (creator or opener) keeps a shared lock (an open-file-description
// lock, released by the kernel when the process ends, however it ends) on the file for as
// long as it holds the mapping. A creator that can take the exclusive lock knows no holder
// is alive, so it starts afresh from zero-filled memory: nothing outlives a crashed owner.
// open() only joins a mapping some live process holds.
//
// remove() unlinks the file (the creator does it when it ends); holders keep their view of
// the memory, but nobody can open the name any more.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory();
    SharedMemory(SharedMemory&& other) noexcept;
    SharedMemory& operator=(SharedMemory&& other) noexcept;
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Creates the mapping `name` with `size` bytes (zero-filled when no live holder had
    // it), or joins it when a live holder has it (then already_existed() is true; the file
    // grows to `size` when it was smaller). false on failure or a size of zero.
    bool create(std::string_view name, std::size_t size);
    // Joins an existing mapping that a live process holds, mapping its whole size.
    bool open(std::string_view name);
    // Unmaps and releases this holder's lock.
    void close();
    // Unlinks the mapping's file; this holder keeps its view.
    bool remove();

    bool is_open() const { return data_ != nullptr; }
    bool already_existed() const { return existed_; }
    void* data() const { return data_; }
    std::size_t size() const { return size_; }

    // The file that holds the mapping `name` (empty when there is no private runtime folder).
    static std::string file_for(std::string_view name);

private:
    int fd_ = -1;
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool existed_ = false;
    std::string path_;
};

} // namespace platform
