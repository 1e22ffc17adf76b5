#pragma once
// The stored part of a spread ledger: 40 bytes after the document header. Files are outside
// input, so reading refuses settings the ledger could not work with.
#include "model/archive.h"

#include <ledra/stock_code.h>

#include <array>
#include <cstdint>

namespace chart {

struct SpreadLedgerSettings {
    // What the ledger table shows.
    static constexpr int BlockView = -1;

    std::array<char, 8> code1{};
    std::array<char, 8> code2{};
    double ratio1 = 1.0;
    double ratio2 = 1.0;
    std::int32_t legCount = 1;
    std::int32_t view = BlockView;

    // A one-leg ledger writes code2 as zeros.
    void Write(Archive& ar) const;
    // badSchema for a leg count other than 1 or 2 or a ratio that is not finite; each code ends at
    // its eighth byte; a view of a missing leg becomes the first leg's, an unknown view the blocks.
    static SpreadLedgerSettings Read(Archive& ar);

    ledra::StockCode Code(int leg) const;
    void SetCode(int leg, const ledra::StockCode& value);
    double Ratio(int leg) const { return leg == 0 ? ratio1 : ratio2; }
};

} // namespace chart
