#pragma once
// Which template opens a file: name groups and performance reports by their extension, every
// other file by the kind in its header (charts of each step, the two ledgers, search
// conditions). The templates show their own errors; the router shows the two of its own.
#include "shell/lumet_templates.h"

#include <string>

namespace chart {

// Opens a file through one template; the document, or null.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual void* open_with(TemplateId id, const std::string& path) = 0;
};

// The pending kind: the chart step (or document kind) the next new chart document takes, −1
// meaning ask.
inline constexpr int kAskKind = -1;

// Routes `path`. While the template opens a binary document, `pending_kind` holds the kind of
// its header (the chart document takes its step from it); afterwards, and after a refusal, it
// is kAskKind again, so a later New never takes a stale kind.
void* route_document_file(const std::string& path, DocumentOpener& opener, int& pending_kind);

} // namespace chart
