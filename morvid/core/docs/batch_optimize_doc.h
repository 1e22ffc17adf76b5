#pragma once
// CBatchOptimizeDoc: the optimiser's result sheet (command 1027 favourites, 1030 all codes),
// from which the best steps are written into the codes' settings. A written line is marked
// with "◆" in front: a line is marked exactly when it does not start with a tab.
#include "base_document.h"

#include "core/data/profile_values.h"

#include <map>
#include <vector>

namespace morvid {

class CBatchOptimizeDoc : public CBaseDocument {
public:
    using CBaseDocument::CBaseDocument;

    int OpenWithValue(std::int32_t value, PContext* context) override;
    void OnInitialFill(TextSink* view) override;
    void OnLineAction(TextSink* view, int line) override;
    std::string GetDefaultFileName() override { return "kizamopt"; }
    void PrepareContextMenu(TextSink* view, std::vector<int>& menu) override;
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    bool CanCloseFrame() override;

    virtual void ApplyStep(int code, int n);
    virtual void MarkLine(int line);
    static bool IsMarked(const std::string& text) { return !text.empty() && text[0] != '\t'; }
    // The open value of the line and whether it is marked.
    virtual std::int32_t GetLineItem(int line, bool& marked) const;
    virtual bool AnySelectedUnmarked() const;
    virtual bool AnyUnmarked() const;
    virtual bool AnyMarked() const;

    OptimizeOptions options;
    const std::map<std::int32_t, std::int32_t>& best_steps() const { return best_steps_; }
    const std::vector<std::int32_t>& line_keys() const { return line_keys_; }

private:
    // Writes the best step of every unmarked line chosen; the count written.
    int ApplyLines(bool selected_only);
    bool HasResult(int line) const;

    std::vector<std::int32_t> line_keys_;
    std::map<std::int32_t, std::int32_t> best_steps_;
    // The closing question is answered once: the window closes whatever the answer, and the
    // framework may check again on its way out.
    bool close_answered_ = false;
};

} // namespace morvid
