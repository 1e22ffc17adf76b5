#pragma once
// The name-group document on the toolkit's document framework: the file is read and written
// by the document rules, which tell the framework of changes.
#include "search/name_group_doc.h"

#include <platform/ui/doc_view.h>

#include <wx/docview.h>

namespace chart {

class NameGroupDocument : public platform::ui::Document {
public:
    static constexpr int CommandSort = 32856;

    NameGroupDocument();
    NameGroupDoc& doc() { return doc_; }

    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;
    bool OnNewDocument() override;

private:
    NameGroupDoc doc_;

    wxDECLARE_DYNAMIC_CLASS(NameGroupDocument);
};

} // namespace chart
