#include "block_region.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace ledra::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool ProcessRegion = false;
#else
constexpr bool ProcessRegion = true;
#endif

constexpr std::size_t HugePage = std::size_t(2) << 20;
// Each block starts with a header of this size (its size class, then the next free block), which
// also keeps the blocks 64-byte aligned.
constexpr std::size_t Header = 64;

} // namespace

struct BlockRegion::BlockHeader {
    std::size_t total;
    BlockHeader* next;
};

BlockRegion::BlockRegion(std::size_t reserved)
{
    reserved = (reserved + HugePage - 1) & ~(HugePage - 1);
    void* p = mmap(nullptr, reserved + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
    if (p == MAP_FAILED) return;
    mapping_ = p;
    mapped_ = reserved + HugePage;
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    base_ = reinterpret_cast<char*>((a + HugePage - 1) & ~(HugePage - 1));
    reserved_ = reserved;
    // Where the system offers no 2 MB pages the region still serves, with ordinary ones.
    madvise(base_, reserved_, MADV_HUGEPAGE);
}

BlockRegion::~BlockRegion()
{
    if (mapping_ != nullptr) munmap(mapping_, mapped_);
}

void* BlockRegion::allocate(std::size_t size) noexcept
{
    bool fresh;
    return take(size, fresh);
}

void* BlockRegion::allocate_zeroed(std::size_t size) noexcept
{
    bool fresh = false;
    void* p = take(size, fresh);
    if (p != nullptr && !fresh) std::memset(p, 0, size);
    return p;
}

void* BlockRegion::take(std::size_t size, bool& fresh) noexcept
{
    fresh = false;
    if (base_ == nullptr || size > reserved_) return nullptr;
    const std::size_t total = (size + Header + Step - 1) / Step * Step;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int k = 0; k < classes_; ++k) {
            if (free_[k].total != total || free_[k].head == nullptr) continue;
            BlockHeader* h = free_[k].head;
            free_[k].head = h->next;
            return reinterpret_cast<char*>(h) + Header;
        }
    }
    const std::size_t at = used_.fetch_add(total, std::memory_order_relaxed);
    if (total > reserved_ || at > reserved_ - total) return nullptr;
    auto* h = reinterpret_cast<BlockHeader*>(base_ + at);
    h->total = total;
    h->next = nullptr;
    fresh = true;
    return base_ + at + Header;
}

bool BlockRegion::release(void* p) noexcept
{
    char* c = static_cast<char*>(p);
    if (base_ == nullptr || c < base_ + Header || c >= base_ + reserved_) return false;
    auto* h = reinterpret_cast<BlockHeader*>(c - Header);
    std::lock_guard<std::mutex> lock(mutex_);
    int k = 0;
    while (k < classes_ && free_[k].total != h->total) ++k;
    if (k == classes_) {
        // More size classes than the library's objects make: the block stays unused (it is
        // still the region's, so no other heap may take it).
        if (classes_ == MaxClasses) return true;
        free_[classes_++] = {h->total, nullptr};
    }
    h->next = free_[k].head;
    free_[k].head = h;
    return true;
}

namespace {

// Made by the first allocation and never destroyed: blocks may be given back by objects of static
// duration after exit began.
std::atomic<BlockRegion*> made{nullptr};

BlockRegion& process_region()
{
    static BlockRegion* r = [] {
        auto* m = new BlockRegion(std::size_t(1) << 30);
        made.store(m, std::memory_order_release);
        return m;
    }();
    return *r;
}

} // namespace

void* region_allocate(std::size_t size) noexcept
{
    if (!ProcessRegion) return nullptr;
    return process_region().allocate(size);
}

void* region_allocate_zeroed(std::size_t size) noexcept
{
    if (!ProcessRegion) return nullptr;
    return process_region().allocate_zeroed(size);
}

bool region_release(void* p) noexcept
{
    // A block of the region was allocated after the region was made, so a thread releasing one
    // sees it made.
    BlockRegion* r = made.load(std::memory_order_acquire);
    return r != nullptr && p != nullptr && r->release(p);
}

void* allocate_block(std::size_t size)
{
    if (void* p = region_allocate(size)) return p;
    return ::operator new(size);
}

void* allocate_block(std::size_t size, const std::nothrow_t&) noexcept
{
    if (void* p = region_allocate(size)) return p;
    return ::operator new(size, std::nothrow);
}

void release_block(void* p) noexcept
{
    if (!region_release(p)) ::operator delete(p);
}

} // namespace ledra::detail
