/*
 * Gives the document host's fallback behaviour, so documents and batches can run without windows.
 * Questions come back unanswered and window commands do nothing, but Box still shows a platform
 * message box and ScrollToBar still reaches the document's chart.
 */
#include "document_host.h"

#include "base_document.h"
#include "batch.h"

namespace morvid {

DocumentHost::~DocumentHost() = default;

platform::MbAnswer DocumentHost::Box(const std::string& text, platform::MbButtons buttons, platform::MbIcon icon,
                                     int default_button) {
    return platform::message_box(text, {}, buttons, icon, default_button);
}

ledra::Date DocumentHost::AskDate(ledra::Date, ledra::Date, ledra::Date, const std::string&) {
    return {};
}

ledra::Date DocumentHost::AskContractMonth(int, ledra::Date) {
    return {};
}

int DocumentHost::CodeProperties(int, PKizami&) {
    return 0;
}

// Passes the options through the profile, then refuses, which makes
// CBatchOptimizeDoc::OpenWithValue return 0.
bool DocumentHost::OptimizerInfo(OptimizeOptions& options, int) {
    profile_.ProfileKizamiOptimize(options, false);
    return false;
}

// RunBatchCommand has no case for 1, so this answer starts nothing.
int DocumentHost::BatchDialog() {
    return 1;
}

CBaseDocument* DocumentHost::OpenDocument(int, std::int32_t, PContext*) {
    return nullptr;
}

// A document without a chart is passed over.
void DocumentHost::ScrollToBar(CBaseDocument& document, int bar) {
    if (ChartCursor* chart = document.chart()) chart->ScrollToBar(bar);
}

void DocumentHost::PostCommand(TextSink*, int) {}
void DocumentHost::ActivateDocument(CBaseDocument&) {}
void DocumentHost::CloseDocument(CBaseDocument&) {}

int DocumentHost::FrameDays(const CBaseDocument&) {
    return 0;
}

ledra::Date DocumentHost::FrameDate(const CBaseDocument&) {
    return {};
}

void DocumentHost::SetFrameRange(CBaseDocument&, ledra::Date, int) {}

// The caller owns the returned object, a new one for each run.
std::unique_ptr<ProgressHost> DocumentHost::MakeProgressHost() {
    return std::make_unique<HeadlessProgressHost>();
}

} // namespace morvid
