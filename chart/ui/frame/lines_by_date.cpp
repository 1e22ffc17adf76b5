/*
 * Carries the lines across by writing each pane record to an archive and reading it back with
 * other dates.
 */
#include "frame/lines_by_date.h"

#include <model/binary_document_header.h>

namespace chart {

void LinesByDate::Keep(const std::vector<PaneRecord*>& panes, const ColumnDates& dates) {
    stored_.clear();
    for (const PaneRecord* pane : panes) {
        Archive ar;
        pane->write(ar, dates);
        stored_.push_back(ar.bytes());
    }
}

void LinesByDate::Restore(const std::vector<PaneRecord*>& panes, const ColumnDates& dates) {
    for (std::size_t i = 0; i < panes.size() && i < stored_.size(); ++i) {
        Archive ar(stored_[i]);
        // Read into a temporary record so that only the lines are taken over.
        PaneRecord read;
        read.read(ar, BinaryDocumentHeader::CurrentVersion, dates);
        panes[i]->lines = std::move(read.lines);
    }
    // The stored records serve once; another Restore without Keep changes nothing.
    stored_.clear();
}

} // namespace chart
