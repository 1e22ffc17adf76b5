#pragma once
// The record a command fills before it asks a template for a new document; the document, its
// frame and its views read it while they are created.
#include <ledra/date.h>
#include <ledra/stock_code.h>

#include <cstring>

namespace corspr {

// The view a two-pane chart frame puts in its lower pane.
enum class LowerPane { None, VolumeChart, DualSpreadChart };

// An empty code without touching the library's shared market byte (the text constructor sets it).
inline ledra::StockCode empty_code() {
    ledra::StockCode code;
    std::memset(static_cast<void*>(&code), 0, sizeof code);
    return code;
}

struct PendingSelection {
    ledra::StockCode code1 = empty_code();
    ledra::StockCode code2 = empty_code();
    ledra::Date date1;
    ledra::Date date2;
    int ratio1 = 0;
    int ratio2 = 0;
    int markedPosition = -1;
    LowerPane lowerPane = LowerPane::None;
};

} // namespace corspr
