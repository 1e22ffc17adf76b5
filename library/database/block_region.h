#pragma once
// Memory for the engine's large objects of fixed size (sequences, an instrument's days), cut from
// one region the system may back with 2 MB pages. On a machine whose every first touch of a 4 KB
// page costs microseconds, a network of sequences (40 KB each) spent more time bringing its pages
// in than computing; a 2 MB page comes in with one fault. A block given back is kept for the next
// block of its size class, so the region grows only with the largest set alive at once.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>

namespace ledra::detail {

class BlockRegion {
public:
    // Reserves the addresses only; nothing is committed before it is touched.
    explicit BlockRegion(std::size_t reserved);
    ~BlockRegion();
    BlockRegion(const BlockRegion&) = delete;
    BlockRegion& operator=(const BlockRegion&) = delete;

    // A block of at least size bytes, 64-byte aligned; null when the region could not be
    // reserved or is used up (the caller then takes ordinary memory). Its contents are
    // unspecified, as with operator new.
    void* allocate(std::size_t size) noexcept;
    // The same, all zero. A block never used before is zero already and is not touched, so its
    // pages come in only where the caller writes or reads.
    void* allocate_zeroed(std::size_t size) noexcept;
    // Takes back a block of this region and returns true; false, doing nothing, for any other
    // pointer.
    bool release(void* p) noexcept;

    // Sizes are rounded up to whole steps, so the few kinds of objects share a few size classes.
    static constexpr std::size_t Step = 1024;
    static constexpr int MaxClasses = 64;

private:
    struct BlockHeader;
    void* take(std::size_t size, bool& fresh) noexcept;
    struct FreeList {
        std::size_t total;
        BlockHeader* head;
    };
    void* mapping_ = nullptr;
    std::size_t mapped_ = 0;
    char* base_ = nullptr;
    std::size_t reserved_ = 0;
    std::atomic<std::size_t> used_{0};
    std::mutex mutex_;
    FreeList free_[MaxClasses] = {};
    int classes_ = 0;
};

// The process's region, for sequences and instruments. Not used under the address sanitizer,
// which must see every block come from and go back to the ordinary heap to report a use after
// release or a leak; region_allocate then returns null.
void* region_allocate(std::size_t size) noexcept;
void* region_allocate_zeroed(std::size_t size) noexcept;
bool region_release(void* p) noexcept;

// For a class's own operator new and delete: a block of the region, else of the ordinary heap.
void* allocate_block(std::size_t size);
void* allocate_block(std::size_t size, const std::nothrow_t&) noexcept;
void release_block(void* p) noexcept;

} // namespace ledra::detail
