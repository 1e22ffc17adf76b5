#pragma once
// The documents the program links, handed to its templates before it starts.

namespace chart {

void wire_lumet_documents();

} // namespace chart
