/*
 * Writes and reads the condition list as a header, a count and then one variable-length record per
 * condition. A ProgID string is present only for a side whose id is negative, so the reader learns
 * from each block which strings follow it.
 */
#include "search/search_condition_set.h"

#include "model/archive_string.h"
#include "model/binary_document_header.h"
#include "model/migrate_indicator_index.h"

namespace chart {

void SearchConditionSet::Store(Archive& ar) const {
    BinaryDocumentHeader::write(ar, DocumentKind::SearchConditions);
    ar.write_int32(static_cast<std::int32_t>(conditions_.size()));
    for (const SearchCondition& c : conditions_) {
        c.StoreBlock(ar);
        if (c.leftId < 0) WriteArchiveString(ar, c.leftProgId);
        if (c.rightKind < 0) WriteArchiveString(ar, c.rightProgId);
        WriteArchiveString(ar, c.remark);
    }
}

void SearchConditionSet::Load(Archive& ar) {
    const BinaryDocumentHeader header = read_document_header(ar, DocumentKind::SearchConditions);
    const std::int32_t count = ar.read_int32();
    // Records gather here first, so an exception halfway leaves conditions_ as it was.
    std::vector<SearchCondition> read;
    for (std::int32_t i = 0; i < count; ++i) {
        SearchCondition c;
        c.LoadBlock(ar);
        int id = c.leftId;
        // The header's version drives the renumbering. It comes before the sign tests below, which
        // therefore see the migrated ids. The fourth parameter is not passed and stays as read.
        MigrateIndicatorIndex(id, c.leftParams[0], c.leftParams[1], c.leftParams[2], header.version, true);
        c.leftId = id;
        id = c.rightKind;
        MigrateIndicatorIndex(id, c.rightParams[0], c.rightParams[1], c.rightParams[2], header.version, true);
        c.rightKind = id;
        if (c.leftId < 0) c.leftProgId = ReadArchiveString(ar);
        if (c.rightKind < 0) c.rightProgId = ReadArchiveString(ar);
        c.remark = ReadArchiveString(ar);
        read.push_back(std::move(c));
    }
    // Nothing of a cut file is kept.
    conditions_.insert(conditions_.end(), read.begin(), read.end());
}

} // namespace chart
