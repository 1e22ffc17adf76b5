#pragma once

#include <cstddef>
#include <exception>

namespace sievescan {

// Thrown when a new object would take the live bytes of the language past the limit. The interpreter
// catches it at the top level and abandons the form, so no value silently turns into NIL.
struct HeapExhausted : std::exception {
    const char* what() const noexcept override { return "heap exhausted"; }
};

// Accounts the bytes of every live object of the language. Objects never move, so there is no block
// and no collection: the accounting only keeps a program from growing past the limit.
class SexpHeap {
public:
    static constexpr std::size_t limit = 4194304;

    static std::size_t live_bytes();
    // Adds bytes to the live total; throws HeapExhausted (and adds nothing) past the limit.
    static void charge(std::size_t bytes);
    static void discharge(std::size_t bytes);
};

} // namespace sievescan
