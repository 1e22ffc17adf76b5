#pragma once
// wx brings GTK into the process; the few GTK calls platform/ui needs beyond wx are looked up in
// it at run time, so the suite builds without GTK's headers. A call not found is null: each user
// checks what it needs and does without.
#include <dlfcn.h>

namespace platform::ui::detail {

using GType = unsigned long;

template <typename F> F gtk_call(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

} // namespace platform::ui::detail
