#pragma once
// CAllListInitializer: the batch that builds the daily list's rows, one per item of the day
// that has an open price.
#include "batch.h"

#include <memory>
#include <vector>

namespace morvid {

class CAllListHiashiDoc;
class PStockListData;

class CAllListInitializer : public CBatchProgressBar {
public:
    explicit CAllListInitializer(DocumentHost& host);
    ~CAllListInitializer() override;

    // Runs the list; the rows go to the view whatever the result; 1 completed.
    virtual int Execute(CAllListHiashiDoc& document, TextSink* view);
    void DoItem(int index) override;

    int exrights_lines() const { return exrights_lines_; }
    const std::vector<std::string>& rows() const { return rows_; }

    // Each row is a unit of one sub-step: its instrument is read on a worker, its row written
    // and listed in row order.
    int UnitSteps() const override { return day_data_ ? 1 : 0; }
    std::unique_ptr<UnitWorker> MakeUnitWorker() override;
    void CommitUnit(int unit) override;
    void DropUnit(int unit) override;

private:
    // What a worker read of a row: its open value (0 without a bar) and bar, and the scales.
    struct RowBar {
        std::int32_t value = 0;
        DailyBar bar;
        double price_scale = 0;
        double volume_scale = 0;
        std::string text; // the row, when a worker wrote it
    };
    class Worker;
    class RowWriter;
    // The row of a bar read, as DoItem makes it; none when there is no bar. Each thread writes
    // through a writer of its own.
    std::string RowText(const RowBar& read, RowWriter& writer) const;
    void AddRow(int index, RowBar read);

    UnitResults<RowBar> read_;
    std::unique_ptr<RowWriter> writer_; // DoItem's
    int exrights_lines_ = 0;
    PStockListData* day_data_ = nullptr;
    TextSink* view_ = nullptr;
    std::vector<std::string> rows_;
};

} // namespace morvid
