#pragma once
// CAllListInitializer: the batch that builds the daily list's rows, one per item of the day
// that has an open price.
#include "batch.h"

#include <vector>

namespace morvid {

class CAllListHiashiDoc;
class PStockListData;

class CAllListInitializer : public CBatchProgressBar {
public:
    explicit CAllListInitializer(DocumentHost& host) : CBatchProgressBar(host) {}

    // Runs the list; the rows go to the view whatever the result; 1 completed.
    virtual int Execute(CAllListHiashiDoc& document, TextSink* view);
    void DoItem(int index) override;

    int exrights_lines() const { return exrights_lines_; }
    const std::vector<std::string>& rows() const { return rows_; }

private:
    int exrights_lines_ = 0;
    PStockListData* day_data_ = nullptr;
    TextSink* view_ = nullptr;
    std::vector<std::string> rows_;
};

} // namespace morvid
