/*
 * Declares a document that carries a scan date and one open value per result line. Opening sets
 * the date, filling sets the values, and the line and menu commands read them.
 */
#pragma once
// CBatchPositionDoc: the signal scan's list (command 1029 favourites, 1031 all codes).
#include "base_document.h"

#include <vector>

namespace morvid {

class CBatchPositionDoc : public CBaseDocument {
public:
    using CBaseDocument::CBaseDocument;

    int OpenWithValue(std::int32_t value, PContext* context) override;
    void OnInitialFill(TextSink* view) override;
    void OnLineAction(TextSink* view, int line) override;
    std::string GetDefaultFileName() override;
    void PrepareContextMenu(TextSink* view, std::vector<int>& menu) override;
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;

    ledra::Date date() const { return date_; }
    const std::vector<std::int32_t>& line_keys() const { return line_keys_; }

private:
    // Stays empty until OpenWithValue gets a date from the user.
    ledra::Date date_;
    // Indexed by view line; replaced as a whole by OnInitialFill.
    std::vector<std::int32_t> line_keys_;
};

} // namespace morvid
