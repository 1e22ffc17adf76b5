#pragma once
// The batch search and batch verification: the chosen condition files are opened one after
// another, each run with the settings confirmed once for the whole batch. The next file opens
// only when the previous run ends well (the search document then calls RunNextBatchItem).
#include "search/search_settings.h"
#include "search/searcher_host.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace chart {

// An opened search document, as far as the batch needs it.
class BatchDocument {
public:
    virtual ~BatchDocument() = default;
    virtual int Search(BatchOwner* owner, const SearchSettings& settings) = 0;
    virtual int Inspect(BatchOwner* owner, const InspectSettings& settings) = 0;
};

class BatchRunner : public BatchOwner {
public:
    // The open-file box for several ".lqs" files (UTF-8 paths; empty: cancelled).
    std::function<std::vector<std::string>()> chooseFiles;
    // The settings dialog of the kind, shown modally: false when not confirmed.
    std::function<bool(BatchSettings& settings)> askSettings;
    // Opens a condition file through the search template, visible (null: it did not open).
    std::function<std::unique_ptr<BatchDocument>(const std::string& path)> openDocument;

    // The batch command: files, settings, then the first item.
    void Start(RunKind kind);
    void RunNextBatchItem() override;

    const std::deque<std::string>& queue() const { return queue_; }
    const BatchSettings* settings() const { return settings_.get(); }

private:
    std::deque<std::string> queue_;
    std::unique_ptr<BatchSettings> settings_;
};

} // namespace chart
