#pragma once
// A ledger: every deal of one .lqp file in file order (the full list), and the copies of the
// deals that pass the filter (the shown list), which the table shows and edits. Edits go to the
// shown list only; the merge writes them back into the full list before the ledger is saved and
// before the filter changes.
#include "dealing_data.h"
#include "filter_data.h"
#include "ledger_profile.h"

#include <platform/ui/canvas.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace tallybook {

class TallybookDoc {
public:
    explicit TallybookDoc(platform::Profile profile = LedgerProfile()) : filter(std::move(profile)) {}

    std::vector<CDealingData> fullList;
    std::vector<CDealingData> shownList;
    CFilterData filter;
    int totalCount = 0; // deals in the full list; -1 after a header that failed the check
    int shownCount = 0;
    std::int64_t totalProfit = 0; // over the shown list
    int edited = 0;               // the shown list changed since the last merge

    // Unsaved changes: the framework's flag, which the window side follows through onModified.
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified);
    std::function<void(bool modified)> onModified;

    // The shown list from the full list through the filter; a filter every deal passes
    // switches itself off.
    void RebuildShownList();
    // Writes the shown list's changes (edits, additions, deletions, moves) back into the full
    // list, when it was edited.
    void MergeShownList();
    // The total profit; the colour turns red when it is negative.
    std::int64_t GetTotalProfitCell(platform::ui::Colorref& colour) const;

    // The header's count, or -1 after showing message 14 or 15 with the file's name (as the
    // user reads it, code page 932).
    static int CheckHeader(const std::string& line, const std::string& file);

    // Reads a ledger file (the filter settings first). A header that fails its check, or a deal
    // line with a field that does not read (LqpFault), refuses the whole file: its message is
    // shown, no deal is kept, the total count is -1 and the result false.
    bool Load(std::istream& in, const std::string& file);
    // Merges, then writes the ledger file; false, with nothing written and the deal's line and
    // field shown, when a deal's line would not read back.
    bool Store(std::ostream& out, const std::string& file);
    // A new, empty ledger: the filter off.
    void OnNewDocument();

private:
    bool modified_ = false;
};

} // namespace tallybook
