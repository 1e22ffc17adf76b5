#pragma once
// The name-group document without the toolkit: its entries, the .lqn file, the values shown
// per entry (last close and change) and the editing operations. The window side is told of
// changes through `onUpdateViews`.
#include "search/name_group_entry.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace chart {

class NameGroupDoc {
public:
    // Positions over which values are computed: the last day of the window and the few before.
    static constexpr int WindowEnd = 8192;

    std::function<void()> onUpdateViews;
    std::function<void()> onModified;

    // Reads the lines of a file (the path in UTF-8, for the message) and computes the values.
    void Load(std::istream& in, const std::string& path);
    void Save(std::ostream& out) const;

    void RefreshValues(int index);
    void InsertEntry(int index, const NameGroupEntry& entry, bool updateViews);
    void MoveEntryDown(int index);
    void DeleteEntry(int index);
    void Sort();
    std::string GetRemark(int index) const;
    void SetRemark(int index, const std::string& text);

    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    const NameGroupEntry& GetEntry(int index) const;
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    static std::string TooManyMessage(const std::string& path);

private:
    bool Has(int index) const { return index >= 0 && index < GetEntryCount(); }
    void Changed(bool updateViews);

    std::vector<NameGroupEntry> entries_;
    bool modified_ = false;
};

} // namespace chart
