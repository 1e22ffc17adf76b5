#pragma once
// Whether kernels built for the wider registers' encoding may run here: chosen once, at run time,
// as the library is built for every processor of the family.
namespace ledra::detail {

// True when the processor and the system both support the wider registers (AVX).
bool has_wide_registers();

} // namespace ledra::detail
