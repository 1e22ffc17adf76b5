#pragma once
// CMorvidReportDoc: the signal list of a method document in a text view. It has no data of its
// own: it reads the method document it is linked to, and the two are linked both ways.
#include "morvid_doc.h"

namespace morvid {

class CMorvidReportDoc : public CMorvidDoc {
public:
    using CMorvidDoc::CMorvidDoc;
    ~CMorvidReportDoc() override;

    int OpenWithValue(std::int32_t value, PContext* context) override;
    int LoadData() override { return 1; }
    void FillView(TextSink* view) override { Fill(view); }
    std::string GetLineStatus(TextSink* view, int line) override;
    void OnLineAction(TextSink* view, int line) override;
    void GetCurrentDate(ledra::Date& date) override;
    std::string GetDefaultFileName() override;
    void PrepareContextMenu(TextSink* view, std::vector<int>& menu) override;
    // 33001 brings the method document's window forward; 32796 and 32773 open at the current
    // line. The list has no period of its own (it follows its chart's) and no report.
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    void OnCloseDocument() override;

    int GetBarState(int) const override { return 0; }
    CBaseDocument* OpenRelatedAtCursor(int template_index, int line) override;
    void RefreshReport() override {}
    // Takes the method document's title and fills the text.
    int DoMorvid(const PKizami& step) override;

    // Fills the view (the first view when none is given) with the method document's signals.
    void Fill(TextSink* view);
    // The method document's bar of a text line, or -1.
    int BarOfLine(int line) const;

    CMorvidDoc* method() const { return method_; }
    void set_method(CMorvidDoc* method) { method_ = method; }
    const std::vector<int>& line_bars() const { return line_bars_; }

private:
    CMorvidDoc* method_ = nullptr;
    bool busy_ = false;
    std::vector<int> line_bars_;
};

} // namespace morvid
