#include "sexp/sexp_heap.h"

namespace sievescan {

namespace {
// Each thread's interpreters have their own account: a walk over several threads evaluates the
// program once more on each.
thread_local std::size_t live = 0;
} // namespace

std::size_t SexpHeap::live_bytes() {
    return live;
}

void SexpHeap::charge(std::size_t bytes) {
    if (bytes > limit - live) throw HeapExhausted{};
    live += bytes;
}

void SexpHeap::discharge(std::size_t bytes) {
    live -= bytes;
}

} // namespace sievescan
