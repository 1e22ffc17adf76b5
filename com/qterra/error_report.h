#pragma once
// The one error routine of the server: error number n becomes HRESULT 0xC1010000 + n with
// the thread's error object describing it.
#include <platform/com/com.h>

#include <mutex>
#include <string>

namespace qterra {

// The text of error number n (CP932), or null when the server has none for it.
const char* error_text(unsigned n);

// Sets the thread's error object (description, source "Quoterra.Prices.1" whichever object
// fails, help file "qterra.chm", context 0x50000 + n) and returns 0xC1010000 + n, also when
// the object cannot be made.
HRESULT report(unsigned n);

// The same for one object: the ProgID its errors name is looked up in the settings store at its
// first error and kept, so a failing call costs no more than a successful one.
class ErrorReporter {
public:
    HRESULT report(unsigned n);

private:
    std::once_flag looked_up_;
    std::string source_;
};

} // namespace qterra
