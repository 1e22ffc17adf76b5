/*
 * Works through a queue of condition files one at a time under one set of settings. Start fills
 * the queue and opens the first file; each RunNextBatchItem call takes one more and passes this
 * runner to the document as its owner.
 */
#include "shell/batch_runner.h"

namespace chart {

void BatchRunner::Start(RunKind kind) {
    std::vector<std::string> files = chooseFiles ? chooseFiles() : std::vector<std::string>{};
    if (files.empty()) return;
    auto settings = std::make_unique<BatchSettings>();
    settings->kind = kind;
    // An unconfirmed dialog leaves any earlier batch as it was.
    if (!askSettings || !askSettings(*settings)) return;
    settings_ = std::move(settings);
    queue_.assign(files.begin(), files.end());
    RunNextBatchItem();
}

void BatchRunner::RunNextBatchItem() {
    if (queue_.empty()) {
        settings_.reset();
        return;
    }
    if (!settings_) return;
    const std::string path = queue_.front();
    // Taken off before the document opens, so a call back from within its run gets the following
    // file.
    queue_.pop_front();
    std::unique_ptr<BatchDocument> document = openDocument ? openDocument(path) : nullptr;
    if (!document) return;
    if (settings_->kind == RunKind::Search)
        document->Search(this, settings_->search);
    else
        document->Inspect(this, settings_->inspect);
}

} // namespace chart
