// The search document as a batch item: the charting program's batch runs it through this.
#include "search/searcher_document.h"
#include "shell/lumet_app.h"

namespace chart {

namespace {

// Forwards batch calls to the document's searcher and returns its result unchanged. It holds only
// a reference, so the document must outlive it.
class SearcherBatchDocument : public BatchDocument {
public:
    explicit SearcherBatchDocument(SearcherDocument& document) : document_(document) {}
    int Search(BatchOwner* owner, const SearchSettings& settings) override {
        return document_.searcher().Search(owner, settings);
    }
    int Inspect(BatchOwner* owner, const InspectSettings& settings) override {
        return document_.searcher().Inspect(owner, settings);
    }

private:
    SearcherDocument& document_;
};

// Installs the factory during static initialisation; the constant exists for that side effect. A
// document of another type yields null, which callers have to expect.
const bool registered = [] {
    LumetApp::batch_document_of() = [](wxDocument* document) -> std::unique_ptr<BatchDocument> {
        auto* searcher = dynamic_cast<SearcherDocument*>(document);
        if (!searcher) return nullptr;
        return std::make_unique<SearcherBatchDocument>(*searcher);
    };
    return true;
}();

} // namespace

} // namespace chart
