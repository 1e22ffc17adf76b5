#pragma once
// The condition list's dialogs and window on wx: the three dialogs are opened here; the
// document's modified flag, its save command, the polling timer and the context menu belong to
// the frame that holds the list and are handed in.
#include "search/search_dialogs_rules.h"
#include "search/views/searcher_table.h"

#include <ledra/date.h>
#include <platform/settings_store.h>

#include <functional>

class wxWindow;

namespace chart {

class SearcherTableWxHost : public SearcherTableHost {
public:
    struct Window {
        std::function<bool()> isModified;
        std::function<void()> save;
        std::function<void()> restartTimer;
        std::function<void(platform::ui::Point)> contextMenu;
    };

    // latest: the newest day of the database; tradingDay: whether the database trades on a date.
    SearcherTableWxHost(wxWindow* parent, const platform::Profile& profile, search_dialogs::LatestDay latest,
                        search_dialogs::TradingDay tradingDay, Window window)
        : parent_(parent), profile_(profile), latest_(std::move(latest)), tradingDay_(std::move(tradingDay)),
          window_(std::move(window)) {}

    std::optional<SearchCondition> EditConditionDialog(const SearchCondition* from) override;
    std::optional<SearchSettings> SearchDialog() override;
    std::optional<InspectSettings> InspectDialog() override;
    bool IsDocumentModified() override { return window_.isModified && window_.isModified(); }
    bool AskOkCancel(const std::string& text) override;
    void SaveDocument() override {
        if (window_.save) window_.save();
    }
    void RestartPollTimer() override {
        if (window_.restartTimer) window_.restartTimer();
    }
    void ShowContextMenu(platform::ui::Point client) override {
        if (window_.contextMenu) window_.contextMenu(client);
    }

private:
    wxWindow* parent_;
    const platform::Profile& profile_;
    search_dialogs::LatestDay latest_;
    search_dialogs::TradingDay tradingDay_;
    Window window_;
};

} // namespace chart
