#pragma once
// What the price dialog edits and how an edit is written: the dialog itself is a window,
// reached through PriceEditPrompt so the write logic runs without one.
#include <ledra/real_p4ve.h>
#include <ledra/stock_modify.h>

#include <string>

namespace datamanager {

struct PriceEditFields {
    std::string instrument;
    std::string date;
    double open = 0, high = 0, low = 0, close = 0, volume = 0;
    bool market_closed = false;
    int exr = 0; // -1000 to 1000
    bool no_trade = false;
    int focus_column = 0; // 0 open .. 4 volume, 5 ex-rights
};

class PriceEditPrompt {
public:
    virtual ~PriceEditPrompt() = default;
    // Shows the dialog on the fields; true when the user chose OK (the fields then hold the entry).
    virtual bool edit(PriceEditFields& fields) = 0;
};

enum class WriteOutcome { written, inconsistent, unrepresentable, failed };

// The prices the fields stand for: no record, no trade (with its ex-rights value) or a day.
ledra::RealP4VE prices_of(const PriceEditFields& fields);
// Encodes and writes one day of the selected writer, then flushes the tables. A day whose
// values a record cannot hold is refused as the import refuses it (a negative price among
// them); `no_record` writes the day as having no record, the one way a stored day is blanked.
WriteOutcome write_day(ledra::StockModify& writer, int position, const ledra::RealP4VE& prices,
                       bool no_record = false);
// The box for a refused write; nothing for a written one.
void report_write(WriteOutcome outcome);

} // namespace datamanager
