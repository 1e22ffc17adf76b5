/*
 * Holds the ledger's filter settings and decides for one deal at a time whether it passes.
 * SetFromDialog writes only the on flag to the profile, because FilterDialog::OnOK has stored the
 * other values. Matches does not look at filterOn, so its caller has to.
 */
#include "filter_data.h"

#include "ledger_profile.h"

#include <platform/text_encoding.h>

namespace tallybook {

void CFilterData::Load() {
    filterOn = profile_.get_int(kLastSelection, "PFilterOn", 0);
    fromDate = profile_.get_string(kLastSelection, "PFromDate");
    toDate = profile_.get_string(kLastSelection, "PToDate");
    remark = profile_.get_string(kLastSelection, "PRemark");
    onlyOpen = profile_.get_int(kLastSelection, "POnlyCheck", 0);
}

void CFilterData::SetFilterOn(int on) {
    filterOn = on;
    profile_.write_int(kLastSelection, "PFilterOn", on);
}

void CFilterData::SetFromDialog(const FilterDialogValues& dialog) {
    SetFilterOn(1);
    fromDate = dialog.fromDate;
    toDate = dialog.toDate;
    remark = dialog.remark;
    onlyOpen = dialog.onlyOpen;
}

bool CFilterData::Matches(const CDealingData& deal) const {
    if (onlyOpen && deal.closed) return false;
    if (!remark.empty() && !ContainsText(deal.remark, remark)) return false;
    const ledra::Date opened = deal.sides[deal.OpeningSide()].date;
    const ledra::Date closing = deal.GetClosingDate();
    const ledra::Date from(fromDate.c_str());
    const ledra::Date to(toDate.c_str());
    if (fromDate.empty()) return toDate.empty() || opened <= to;
    // With only a start date, an open deal passes and a closed one must have closed on or after
    // that day.
    if (toDate.empty()) return !deal.closed || closing >= from;
    // With both dates, opening or closing inside the period is enough; a deal opened before it and
    // closed after it is left out.
    auto within = [&](ledra::Date date) { return date && date >= from && date <= to; };
    return within(opened) || within(closing);
}

bool ContainsText(const std::string& text, const std::string& part) {
    if (part.empty()) return true;
    for (std::size_t at = 0; at + part.size() <= text.size();) {
        if (text.compare(at, part.size(), part) == 0) return true;
        at += platform::text::is_cp932_lead(static_cast<unsigned char>(text[at])) ? 2 : 1;
    }
    return false;
}

} // namespace tallybook
