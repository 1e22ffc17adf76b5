#pragma once
// The futures edition `morvidf` on the position-method shell: open values as keys (code in bits
// 0-15, contract month in bits 16-27, method mode in bits 28-31), the eight templates, the
// favourites with their method modes and the edition's texts.
#include "rules/program_edition.h"

namespace morvid {

const ProgramEdition& FuturesProgram();

// The open value of a code with the method mode of its step setting.
std::int32_t CodeWithMode(const PAppProfile& profile, std::uint16_t code);

} // namespace morvid
