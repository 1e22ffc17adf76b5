/*
 * Supplies the relation words, the starting condition and the fixed binary block of a search
 * condition. StoreBlock and LoadBlock must keep the same field order and widths; the ProgIDs and
 * the remark are outside the block and are left to the caller.
 */
#include "search/search_condition.h"

#include "model/indicator_catalog.h"

namespace chart {

const char* RelationText(std::int32_t relation) {
    static const char* const texts[RelationCount] = {"より 小さい", "より 大きい", "と 等しい",
                                                     "を 下抜いた", "を 上抜いた", "下向き",
                                                     "上向き",      "下向き反転",  "上向き反転"};
    // The check keeps a code read from a file from indexing past the table.
    if (!IsRelation(relation)) return "";
    return texts[relation];
}

SearchCondition SearchCondition::Default() {
    SearchCondition c;
    c.leftId = indicator::VolumeLine;
    c.leftParams[1] = 1.0;
    c.rightKind = indicator::Constant;
    c.rightParams[0] = 1000.0;
    c.relation = RelationAbove;
    return c;
}

// The sizes add up to BlockBytes: 16 for step, leftId and their gaps, 32 for the left parameters,
// 8 for rightKind and its gap, 32 for the right parameters, 12 for the relation and reserved
// words, 100 in all.
void SearchCondition::StoreBlock(Archive& ar) const {
    ar.write_int32(step);
    ar.write_zeros(4);
    ar.write_int32(leftId);
    ar.write_zeros(4);
    for (double p : leftParams)
        ar.write_double(p);
    ar.write_int32(rightKind);
    ar.write_zeros(4);
    for (double p : rightParams)
        ar.write_double(p);
    ar.write_int32(relation);
    ar.write_int32(reserved[0]);
    ar.write_int32(reserved[1]);
}

void SearchCondition::LoadBlock(Archive& ar) {
    step = ar.read_int32();
    ar.skip(4);
    leftId = ar.read_int32();
    ar.skip(4);
    for (double& p : leftParams)
        p = ar.read_double();
    rightKind = ar.read_int32();
    ar.skip(4);
    for (double& p : rightParams)
        p = ar.read_double();
    relation = ar.read_int32();
    // The reserved words of old files carry nothing.
    ar.skip(8);
    reserved[0] = reserved[1] = 0;
}

} // namespace chart
