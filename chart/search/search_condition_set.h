#pragma once
// An ordered list of search conditions: the payload of a .lqs file and the source of a condition
// program.
#include "search/condition_program.h"
#include "search/search_condition.h"
#include "search/search_settings.h"

#include <ostream>
#include <string_view>
#include <vector>

namespace chart {

class SearchConditionSet {
public:
    int size() const { return static_cast<int>(conditions_.size()); }
    bool empty() const { return conditions_.empty(); }
    SearchCondition& operator[](int i) { return conditions_[static_cast<std::size_t>(i)]; }
    const SearchCondition& operator[](int i) const { return conditions_[static_cast<std::size_t>(i)]; }
    void Append(const SearchCondition& c) { conditions_.push_back(c); }
    void Insert(int index, const SearchCondition& c) { conditions_.insert(conditions_.begin() + index, c); }
    void Remove(int index) { conditions_.erase(conditions_.begin() + index); }
    void Clear() { conditions_.clear(); }

    // The whole file: header, count, the conditions.
    void Store(Archive& ar) const;
    // Appends the conditions of a file; ids of older files are renumbered. ArchiveException on
    // a bad header, version or kind, or a cut file.
    void Load(Archive& ar);

    // Writes the header and every condition with the variable prefix (empty, or "E" for the exit
    // set); firstNegative makes the first written condition produce -1. Sets the failbit (after
    // its message) for a second "?" in the set, a "?" on a plug-in parameter, an unwritable
    // ProgID, or a non-empty set that writes no condition.
    std::ostream& WriteProgram(std::ostream& out, ProgramState& state, std::string_view prefix,
                               bool firstNegative) const;
    // The evaluator of a verification. entryResult and exitResult are the result variables of
    // the entry and exit sets (exitResult empty: positions are closed the same day).
    static std::ostream& WriteEvaluator(std::ostream& out, ProgramState& state, const std::string& entryResult,
                                        const std::string& exitResult, const InspectSettings& settings);

private:
    std::vector<SearchCondition> conditions_;
};

} // namespace chart
