#pragma once
// The stock edition's batches on the shared batch framework: the item list is a list of code
// texts; the scan, the optimiser and the daily list run one item (or one optimiser sub-step)
// per worker step, so the progress display shows them and can abort between two.
#include "core/docs/batch.h"
#include "stock/docs/stock_optimizer.h"
#include "stock/docs/stock_scan.h"
#include "stock/docs/stock_settings.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace morvid::stock {

class StockDocumentHost;
class PStockListData;

class StockBatch : public morvid::CBatchProgressBar {
public:
    explicit StockBatch(StockDocumentHost& host);

    // The codes of the selection (StockSettings' BuildItemList).
    virtual void BuildItemList(int selection, const std::string& single = {});
    // One worker step per item.
    virtual void Prepare();
    // BuildItemList, Prepare, DoModal; the lines go to the view whatever the result.
    virtual int Execute(morvid::TextSink* view, int selection, const std::string& single = {});

    const std::vector<std::string>& items() const { return items_; }
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::uint32_t>& colours() const { return colours_; }

protected:
    void AddLine(std::string line, std::uint32_t colour);

    StockDocumentHost& stock_host_;
    // The code table of the host's settings at the batch's start.
    const std::shared_ptr<const StockCodeTables> code_table_;
    std::vector<std::string> items_;
    std::vector<std::string> lines_;
    std::vector<std::uint32_t> colours_;
};

// The signal scan of one trading day.
class StockRevealer : public StockBatch {
public:
    using StockBatch::StockBatch;
    // The batch over the selection for the date; 1 completed.
    int RunForDate(morvid::TextSink* view, ledra::Date date, int selection, const std::string& title = {});
    void Prepare() override;
    void DoItem(int index) override;

    // Every code is a unit of its own, scanned on several workers.
    int UnitSteps() const override { return scan_position_ >= 0 ? 1 : 0; }
    std::unique_ptr<morvid::UnitWorker> MakeUnitWorker() override;
    void CommitUnit(int unit) override;
    void DropUnit(int unit) override;

private:
    class Worker;

    int scan_position_ = -1;
    // The step records, read before the run; the lines scanned ahead, until taken in order.
    std::vector<PKizami> steps_;
    morvid::UnitResults<ScanLine> results_;
    // The items scanned on the batch's own thread.
    CodeScanner scanner_;
};

// The step optimiser: items x candidates sub-steps.
class StockOptimizerBatch : public StockBatch {
public:
    StockOptimizerBatch(StockDocumentHost& host, const OptimizerOptions& options);
    void Prepare() override;
    void DoItem(int index) override;
    const std::map<std::string, std::int32_t>& results() const;
    const std::vector<OptimizerLine>& result_lines() const;

    // Codes are units of one sub-step per candidate, optimised on several workers.
    int UnitSteps() const override;
    std::unique_ptr<morvid::UnitWorker> MakeUnitWorker() override;
    void TakeStep(int unit, int position) override;
    void CommitUnit(int unit) override;
    void DropUnit(int unit) override;

private:
    class Worker;
    // A code optimised on a worker, until it is taken in order.
    struct UnitResult {
        std::unique_ptr<StockKizamiOptimizer> optimizer;
        int position = 0;   // the sub-step being computed
        int failed_at = -1; // the sub-step of the first run the engine refused, -1 none
    };
    void TakeNewLines();

    OptimizerOptions options_;
    std::unique_ptr<StockKizamiOptimizer> optimizer_;
    std::size_t lines_seen_ = 0;
    bool failure_shown_ = false;
    std::vector<std::unique_ptr<UnitResult>> units_;
    std::mutex units_mutex_;
};

// The rows of the daily list.
class StockAllListInitializer : public StockBatch {
public:
    explicit StockAllListInitializer(StockDocumentHost& host);
    ~StockAllListInitializer() override;
    // Runs the list of the source (0 all codes, 1 the favourites) for the date; 1 completed.
    int Execute(morvid::TextSink* view, int source, ledra::Date date);
    void DoItem(int index) override;
    const std::vector<std::string>& row_codes() const { return row_codes_; }

    // Each code is a unit of one sub-step: its prices are read on a worker, its row written and
    // listed in code order.
    int UnitSteps() const override { return day_ ? 1 : 0; }
    std::unique_ptr<morvid::UnitWorker> MakeUnitWorker() override;
    void CommitUnit(int unit) override;
    void DropUnit(int unit) override;

private:
    // What was read of a code: empty when the day lies outside its prices.
    struct RowBar {
        std::string code;
        DailyBar bar;
        double scale = 1;
        std::string text; // the row
    };
    class Worker;
    // The row of an item read, under the item's label.
    std::string RowText(int item, const RowBar& read) const;
    void AddRow(RowBar read);

    std::unique_ptr<PStockListData> day_;
    std::vector<std::string> row_codes_;
    morvid::UnitResults<RowBar> read_;
};

} // namespace morvid::stock
