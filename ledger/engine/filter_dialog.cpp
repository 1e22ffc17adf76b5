/*
 * Carries the filter settings from the profile into the controls and back. The constructor reads
 * them, OnInitDialog shows them, and OnOK collects, checks and stores them. OnOK overwrites the
 * values before it checks them, so after a refusal values() holds the rejected entry and should be
 * used only once OnOK has returned true.
 */
#include "filter_dialog.h"

#include "ledger_dates.h"
#include "ledger_messages.h"
#include "ledger_profile.h"

namespace tallybook {

using namespace filter_ids;

FilterDialog::FilterDialog(common::instrument::DialogControls& controls, platform::Profile profile)
    : controls_(controls), profile_(std::move(profile)) {
    values_.fromDate = profile_.get_string(kLastSelection, "PFromDate");
    values_.toDate = profile_.get_string(kLastSelection, "PToDate");
    values_.remark = profile_.get_string(kLastSelection, "PRemark");
    values_.onlyOpen = profile_.get_int(kLastSelection, "POnlyCheck", 0);
}

void FilterDialog::OnInitDialog() {
    controls_.set_text(From, values_.fromDate);
    controls_.set_text(To, values_.toDate);
    controls_.set_text(Remark, values_.remark);
    controls_.set_checked(OnlyOpen, values_.onlyOpen != 0);
}

// The fixed false result lets OnOK show the message, move the focus and keep the dialog open in
// one return statement.
bool FilterDialog::Refuse(int message, int focus) {
    ShowLedgerMessage(message);
    controls_.focus(focus);
    return false;
}

bool FilterDialog::OnOK() {
    values_.fromDate = controls_.text(From);
    values_.toDate = controls_.text(To);
    values_.remark = controls_.text(Remark);
    values_.onlyOpen = controls_.checked(OnlyOpen) ? 1 : 0;
    const ledra::Date from(values_.fromDate.c_str());
    const ledra::Date to(values_.toDate.c_str());
    // Deals keep two-digit years: a period outside 1950-2049 would never match them.
    if (!values_.fromDate.empty() && !SurvivesTheFile(from)) return Refuse(MsgDateForm, From);
    if (!values_.toDate.empty() && !SurvivesTheFile(to)) return Refuse(MsgDateForm, To);
    // Compared only when both dates are set, so a period open at one end is accepted; equal dates
    // pass as a period of one day.
    if (from && to && to < from) return Refuse(MsgDateRangeReversed, From);
    // Writing starts only after the last check, so a refused entry leaves the stored settings
    // untouched.
    profile_.write_string(kLastSelection, "PRemark", values_.remark);
    profile_.write_string(kLastSelection, "PFromDate", values_.fromDate);
    profile_.write_string(kLastSelection, "PToDate", values_.toDate);
    profile_.write_int(kLastSelection, "POnlyCheck", values_.onlyOpen);
    return true;
}

} // namespace tallybook
