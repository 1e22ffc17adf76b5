/*
 * Opens the condition list's modal dialogs and turns each outcome into an optional: the edited
 * value after OK, nothing after any other ending, so a cancelled dialog leaves the caller's data
 * alone. Each dialog lives for one call, and its result is returned by value before it is
 * destroyed.
 */
#include "search/searcher_table_wx_host.h"

#include "search/search_dialogs_condition_dlg.h"
#include "search/search_dialogs_search_property_dlg.h"
#include "search/search_dialogs_verification_dlg.h"

#include "selection/indicator_list_adapter.h"
#include <platform/message_box.h>

namespace chart {

std::optional<SearchCondition> SearcherTableWxHost::EditConditionDialog(const SearchCondition* from) {
    SearchConditionDlg dialog(parent_, 0, selection::profile_indicator_loader(profile_));
    // A null condition means a new one, so nothing is loaded. Loading has to come before
    // ShowModal, which blocks until the user is done.
    if (from) dialog.Load(*from);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Result();
}

std::optional<SearchSettings> SearcherTableWxHost::SearchDialog() {
    // Opened without a parent, as the list's own windows may change while a run starts.
    SearchPropertyDlg dialog(nullptr, profile_, latest_(), tradingDay_);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.settings;
}

std::optional<InspectSettings> SearcherTableWxHost::InspectDialog() {
    // latest_ is called at each opening, so the dialog gets the newest day as of now.
    InspectPropertyDlg dialog(nullptr, profile_, latest_(), 0);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.settings;
}

bool SearcherTableWxHost::AskOkCancel(const std::string& text) {
    return platform::message_box(text, common::selection::box_caption(), platform::MbButtons::OkCancel,
                                 platform::MbIcon::Information) == platform::MbAnswer::Ok;
}

} // namespace chart
