#include <ledra/wide_registers.h>

namespace ledra::detail {

bool has_wide_registers()
{
#if defined(__x86_64__) || defined(__i386__)
    // Asked once; the processor's description is read first, as this may run in an initialiser
    // before the compiler's own.
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return wide;
#else
    return false;
#endif
}

} // namespace ledra::detail
