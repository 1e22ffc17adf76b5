#pragma once
// One search condition: an indicator compared with a constant or a second indicator, or the
// direction of one indicator. The fixed block is stored raw in .lqs files.
#include "model/archive.h"

#include <cstdint>
#include <string>

namespace chart {

// How the left side relates to the right side; from RelationFalling on the left side only. The
// codes are stored in condition files.
enum ConditionRelation : std::int32_t {
    RelationBelow = 0,
    RelationAbove = 1,
    RelationEqual = 2,
    RelationCrossedDown = 3,
    RelationCrossedUp = 4,
    RelationFalling = 5,
    RelationRising = 6,
    RelationTurnedDown = 7,
    RelationTurnedUp = 8,
};
inline constexpr int RelationCount = RelationTurnedUp + 1;

// A code a condition file may hold; one that compares the left side with nothing.
inline constexpr bool IsRelation(std::int32_t relation) {
    return relation >= 0 && relation < RelationCount;
}
inline constexpr bool IsOneSided(std::int32_t relation) {
    return relation >= RelationFalling;
}

// The words of a relation in a condition's text; empty for codes that are no relation.
const char* RelationText(std::int32_t relation);

struct SearchCondition {
    static constexpr int BlockBytes = 100;

    std::int32_t step = 0;   // chart step for the label writers
    std::int32_t leftId = 0; // 0 none, catalogue row, or negative: a plug-in named by leftProgId
    double leftParams[4] = {0, 0, 0, 0};
    std::int32_t rightKind = 0; // 0 none, 1 constant, catalogue row, or negative: plug-in
    double rightParams[4] = {0, 0, 0, 0};
    std::int32_t relation = 0;
    std::int32_t reserved[2] = {0, 0};
    std::string leftProgId;
    std::string rightProgId;
    std::string remark;

    // The condition of a new document: volume above 1000.
    static SearchCondition Default();

    // The 100-byte block; the alignment gaps are written as 0.
    void StoreBlock(Archive& ar) const;
    // Reads the 100-byte block; the gaps are skipped.
    void LoadBlock(Archive& ar);

    bool operator==(const SearchCondition&) const = default;
};

} // namespace chart
