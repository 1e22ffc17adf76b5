#pragma once

#include <string_view>
#include <vector>

#include "sexp/sexp_body.h"

namespace sievescan {

// Variables: one stack of bindings separated by frame markers, searched from the newest binding down
// (dynamic scope). A binding never changes; binding a name again hides the older binding.
class BindingStack {
public:
    BindingStack();

    void push_frame();
    // Removes entries down to and including the newest frame marker.
    void pop_frame();
    void bind_variable(SexpRef name_symbol, SexpRef value);
    // The newest binding of a symbol with that name, across all frames; found is false when none.
    SexpRef lookup_variable(std::string_view name, bool& found) const;
    std::size_t frames() const { return frames_; }

private:
    struct Entry {
        Sexp name; // NIL for a frame marker
        Sexp value;
    };
    std::vector<Entry> entries_;
    std::size_t frames_ = 0;
};

} // namespace sievescan
