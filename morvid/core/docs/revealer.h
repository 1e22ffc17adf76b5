#pragma once
// CRevealer: the signal scan, one method run per item, keeping the signal of the scan date.
#include "batch.h"

#include "core/data/profile_values.h"

#include <memory>
#include <optional>
#include <vector>

namespace morvid {

class CRevealer : public CBatch {
public:
    explicit CRevealer(DocumentHost& host);
    // The batch over the selection (-2 favourites, -3 all codes) for the date; 1 completed.
    virtual int RunForDate(TextSink* view, ledra::Date date, int selection, const std::string& title = {});
    void Prepare() override;
    void DoItem(int index) override;

    // Every item is a unit of its own, scanned on several workers.
    int UnitSteps() const override { return 1; }
    std::unique_ptr<UnitWorker> MakeUnitWorker() override;
    void CommitUnit(int unit) override;
    void DropUnit(int unit) override;

private:
    struct Line {
        std::string text;
        std::uint32_t colour = 0;
    };
    // The step record and trading parameters of an item, read before the run.
    struct ItemSettings {
        PKizami step;
        PFuturesParam params;
        bool params_read = false;
    };
    class Worker;
    // The line of an item, or none; price_data is the caller's.
    std::optional<Line> Scan(int index, const ItemSettings& settings, PStockHiashiData& price_data);

    std::vector<ItemSettings> settings_;
    UnitResults<Line> results_;
};

} // namespace morvid
