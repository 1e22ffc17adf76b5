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
    ~CRevealer() override;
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
    // What one thread's scans reuse from one item to the next: the method runner, whose tables
    // keep their room, the reader of the contracts and the contracts of the code read.
    struct ScanContext;
    // The line of an item, or none; the context is the caller's.
    std::optional<Line> Scan(int index, const ItemSettings& settings, ScanContext& context);

    std::unique_ptr<ScanContext> context_; // the batch's own thread's
    std::vector<ItemSettings> settings_;
    UnitResults<Line> results_;
};

} // namespace morvid
