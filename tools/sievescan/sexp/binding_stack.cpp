/*
 * Keeps bindings and frame markers in one vector, so leaving a frame means popping back to its
 * marker, and a lookup scans from the end, passing over markers.
 */
#include "sexp/binding_stack.h"

namespace sievescan {

BindingStack::BindingStack() {
    push_frame();
}

void BindingStack::push_frame() {
    entries_.push_back(Entry{});
    ++frames_;
}

void BindingStack::pop_frame() {
    while (!entries_.empty()) {
        const bool marker = !entries_.back().name;
        entries_.pop_back();
        if (marker) {
            --frames_;
            return;
        }
    }
}

void BindingStack::bind_variable(SexpRef name_symbol, SexpRef value) {
    entries_.push_back(Entry{Sexp(name_symbol), Sexp(value)});
}

SexpRef BindingStack::lookup_variable(std::string_view name, bool& found) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->name && symbol_name(it->name.get()) == name) {
            // found tells a variable bound to NIL from an unbound one, as both return null.
            found = true;
            return it->value.get();
        }
    }
    found = false;
    return nullptr;
}

} // namespace sievescan
