#pragma once
// The stock edition `morvids` on the position-method shell: code texts as keys, the seven
// templates over the stock documents (the daily sheet and candle chart of a code share their
// document), the favourites by code text, its settings object and document host, and its texts.
#include "rules/program_edition.h"
#include "rules/shell_document_host.h"

#include "stock/docs/stock_document_host.h"

namespace morvid::stock {

class StockProfile;

// The document kinds of the stock templates.
inline constexpr int STOCK_DOC_DAILY_BARS = 1;
inline constexpr int STOCK_DOC_METHOD = 2;
inline constexpr int STOCK_DOC_DAILY_LIST = 3;
inline constexpr int STOCK_DOC_SCAN = 4;
inline constexpr int STOCK_DOC_OPTIMISER = 5;

const ProgramEdition& StockProgram();

// The stock edition's host over the program's windows: documents opened for a code text, and
// for a number as its decimal text.
class StockShellHost : public ShellHost<StockDocumentHost> {
public:
    StockShellHost(StockProfile& profile, ShellServices& services);
    void OpenCode(int template_index, const std::string& code, PContext* context = nullptr) override;

protected:
    OpenKey ValueKey(std::int32_t value) const override;
};

} // namespace morvid::stock
