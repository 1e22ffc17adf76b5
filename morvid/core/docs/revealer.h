#pragma once
// CRevealer: the signal scan, one method run per item, keeping the signal of the scan date.
#include "batch.h"

namespace morvid {

class CRevealer : public CBatch {
public:
    explicit CRevealer(DocumentHost& host);
    // The batch over the selection (-2 favourites, -3 all codes) for the date; 1 completed.
    virtual int RunForDate(TextSink* view, ledra::Date date, int selection, const std::string& title = {});
    void DoItem(int index) override;
};

} // namespace morvid
