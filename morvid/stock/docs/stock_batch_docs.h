#pragma once
// The stock edition's batch documents on the shared document base: the signal scan's list
// (commands 1029 favourites, 1031 all codes), the optimiser's result sheet (1027, 1030) and
// the daily list (source 0 all codes, 1 favourites). Lines name their code in their text.
#include "core/docs/base_document.h"
#include "stock/docs/stock_optimizer.h"

#include <ledra/date.h>

#include <map>
#include <string>

namespace morvid::stock {

class StockDocumentHost;

class StockBatchPositionDoc : public morvid::CBaseDocument {
public:
    explicit StockBatchPositionDoc(StockDocumentHost& host);
    int OpenWithValue(std::int32_t command, morvid::PContext* context) override;
    void OnInitialFill(morvid::TextSink* view) override;
    void OnLineAction(morvid::TextSink* view, int line) override;
    std::string GetDefaultFileName() override;
    void PrepareContextMenu(morvid::TextSink* view, std::vector<int>& menu) override;
    ledra::Date date() const { return date_; }

private:
    StockDocumentHost& stock_host_;
    ledra::Date date_;
    int scan_lines_ = 0;
};

class StockBatchOptimizeDoc : public morvid::CBaseDocument {
public:
    explicit StockBatchOptimizeDoc(StockDocumentHost& host);
    int OpenWithValue(std::int32_t command, morvid::PContext* context) override;
    void OnInitialFill(morvid::TextSink* view) override;
    void OnLineAction(morvid::TextSink* view, int line) override;
    void PrepareContextMenu(morvid::TextSink* view, std::vector<int>& menu) override;
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    // Asks to write the unmarked lines with a result.
    bool CanCloseFrame() override;

    morvid::OptimizeOptions options;
    const std::map<std::string, std::int32_t>& best_steps() const { return best_steps_; }

private:
    // The code of a line with a result, and whether the line is marked; empty without a result.
    std::string ResultCode(int line, bool& marked) const;
    int ApplyLines(bool selectedOnly);
    int CountUnmarked(bool selectedOnly) const;

    StockDocumentHost& stock_host_;
    const std::shared_ptr<const StockCodeTables> code_table_;
    std::map<std::string, std::int32_t> best_steps_;
};

class StockAllListHiashiDoc : public morvid::CBaseDocument {
public:
    explicit StockAllListHiashiDoc(StockDocumentHost& host);
    int OpenWithValue(std::int32_t source, morvid::PContext* context) override;
    void OnInitialFill(morvid::TextSink* view) override;
    void OnLineAction(morvid::TextSink* view, int row) override;
    std::string GetDefaultFileName() override;
    void PrepareContextMenu(morvid::TextSink* view, std::vector<int>& menu) override;
    ledra::Date date() const { return date_; }

private:
    StockDocumentHost& stock_host_;
    ledra::Date date_;
    std::vector<std::string> row_codes_;
};

// The batch command dialog's result: the scan (1029, 1031) or the optimiser (1027, 1030)
// opened with the command as its value; 1028 sets every step back to the standard step.
inline constexpr int COMMAND_RESET_STEPS = 1028;
void RunStockBatchCommand(StockDocumentHost& host, int result);

// The optimiser's options as its run takes them.
OptimizerOptions RunOptions(const morvid::OptimizeOptions& options);
// A code's variable step optimised with the options of the optimiser's information dialog: true
// with kind 2 and the best N in record when it has a result.
bool OptimizeCodeKizami(StockDocumentHost& host, const std::string& code, PKizami& record);

} // namespace morvid::stock
