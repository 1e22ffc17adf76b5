/*
 * Holds a list of instruments in memory and keeps a last close and a change beside each one. Load
 * fills the list through NameGroupFile and then values it entry by entry. The editing methods
 * alter the vector first and end in Changed, which marks the document modified and runs the
 * callbacks. RefreshValues takes prices from ledra over a window that ends at WindowEnd and leaves
 * the search for the last two valid days to last_and_change. Indexes are zero-based, and one out
 * of range is tolerated.
 */
#include "search/name_group_doc.h"

#include "search/name_group_file.h"

#include "model/price_sources.h"

#include <ledra/continuous_price_sequence.h>
#include <ledra/futures_set.h>
#include <ledra/stock.h>
#include <platform/message_box.h>
#include <platform/text_encoding.h>

#include <algorithm>
#include <memory>

namespace chart {

namespace {

// The last value at or below `from` for which `has` holds, and the change from the one before.
template <class Has, class Value>
void last_and_change(NameGroupEntry& entry, int from, int floor, Has has, Value value) {
    // Set first, so that a range without a valid day leaves the entry with no close and no change.
    entry.lastClose = 0;
    entry.change = NameGroupEntry::NoChange;
    int p = from;
    while (p >= floor && !has(p))
        --p;
    if (p < floor) return;
    entry.lastClose = value(p);
    // The second walk starts below the first hit and skips gaps: with closes of 100 at 8189 and
    // 103 at 8191 and nothing valid at 8190, lastClose is 103 and change is 3.
    int q = p - 1;
    while (q >= floor && !has(q))
        --q;
    if (q >= floor) entry.change = value(p) - value(q);
}

} // namespace

std::string NameGroupDoc::TooManyMessage(const std::string& path) {
    return platform::text::utf8_to_cp932(path) + ": 銘柄が多すぎます。先頭" +
           std::to_string(NameGroupFile::MaxEntries) + "行のみ読み込みます。";
}

// A load is no edit: modified_ stays as it was and neither callback runs.
void NameGroupDoc::Load(std::istream& in, const std::string& path) {
    entries_.clear();
    const bool complete = NameGroupFile::Read(in, entries_, NameGroupCodeExists);
    if (!complete) platform::message_box(TooManyMessage(path), {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
    for (int i = 0; i < GetEntryCount(); ++i)
        RefreshValues(i);
}

void NameGroupDoc::Save(std::ostream& out) const {
    NameGroupFile::Write(out, entries_);
}

void NameGroupDoc::RefreshValues(int index) {
    if (!Has(index)) return;
    NameGroupEntry& entry = entries_[static_cast<std::size_t>(index)];
    // An entry that already has a close keeps it, so a dragged entry that is inserted again needs
    // no database read.
    if (entry.lastClose > 0) return;
    SeriesInstrument instrument;
    CopyInstrument(entry, instrument);
    const ledra::StockProperty property = StockPropertyOf(instrument);
    if (entry.kind == NameGroupEntry::NearestContinuous || entry.kind == NameGroupEntry::FarthestContinuous) {
        auto set = std::make_unique<ledra::FuturesSet>();
        if (set->select_futures(property, WindowEnd - 2, WindowEnd) < 0) {
            entry.lastClose = 0;
            entry.change = NameGroupEntry::NoChange;
            return;
        }
        const int roll = entry.kind == NameGroupEntry::NearestContinuous ? 1 : -1;
        auto close = std::make_unique<ledra::ContinuousCloseSequence>(*set, roll, false,
                                                                      ledra::ContinuousPriceSequence::NoAdjust);
        // Failed or not, the walk below reads only the valid days of the range it left.
        static_cast<void>(close->set(WindowEnd - 20, WindowEnd));
        last_and_change(
            entry, WindowEnd - 1, std::max(0, close->begin()),
            [&](int p) { return close->is_inbound(p) && close->is_valid(p); }, [&](int p) { return close->get(p); });
        return;
    }
    auto stock = std::make_unique<ledra::Stock>(0, WindowEnd);
    stock->select(property);
    // The entry stays as it is; its lastClose is not above zero here, which the table shows as
    // '*'.
    if (!*stock) return;
    stock->read_filling(WindowEnd, 2, 0);
    if (!*stock) return;
    last_and_change(
        entry, WindowEnd - 1, std::max(0, stock->begin()),
        [&](int p) { return stock->is_inbound(p) && stock->is_traded(p); }, [&](int p) { return stock->c(p); });
}

// The flag is set before the callbacks, so one that asks IsModified sees the edit. Either callback
// may be unset.
void NameGroupDoc::Changed(bool updateViews) {
    modified_ = true;
    if (onModified) onModified();
    if (updateViews && onUpdateViews) onUpdateViews();
}

void NameGroupDoc::InsertEntry(int index, const NameGroupEntry& entry, bool updateViews) {
    index = std::clamp(index, 0, GetEntryCount());
    entries_.insert(entries_.begin() + index, entry);
    // Valued before Changed, so that views redrawn by the callback find the figures ready.
    RefreshValues(index);
    Changed(updateViews);
}

void NameGroupDoc::MoveEntryDown(int index) {
    if (!Has(index) || !Has(index + 1)) return;
    std::swap(entries_[static_cast<std::size_t>(index)], entries_[static_cast<std::size_t>(index) + 1]);
    Changed(true);
}

void NameGroupDoc::DeleteEntry(int index) {
    if (!Has(index)) return;
    entries_.erase(entries_.begin() + index);
    Changed(true);
}

void NameGroupDoc::Sort() {
    std::stable_sort(entries_.begin(), entries_.end(), NameGroupEntryLess);
    Changed(true);
}

std::string NameGroupDoc::GetRemark(int index) const {
    return Has(index) ? GetEntry(index).remark : std::string();
}

void NameGroupDoc::SetRemark(int index, const std::string& text) {
    if (!Has(index)) return;
    entries_[static_cast<std::size_t>(index)].remark = SingleLineRemark(text);
    // No view update is asked for: the table repaints the one remark cell itself.
    Changed(false);
}

// The reference points into entries_, and an insert, delete or load can make it dangle, so copy
// the entry to keep it across an edit. An index out of range gives a shared blank entry.
const NameGroupEntry& NameGroupDoc::GetEntry(int index) const {
    static const NameGroupEntry none;
    return Has(index) ? entries_[static_cast<std::size_t>(index)] : none;
}

} // namespace chart
