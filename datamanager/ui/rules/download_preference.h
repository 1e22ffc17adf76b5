#pragma once
// Dialog 133 "データ管理の設定": which kinds the download fetches, the proxy, the time-out.
#include "common/instrument/dialog_controls.h"
#include "rules/control_ids.h"

#include <string>

namespace cordtmgr {

class DownloadPreference {
public:
    void Attach(common::instrument::DialogControls& controls) { controls_ = &controls; }
    void OnInitDialog();
    void OnClick(int id);
    // Reads the fields; false (after the message) keeps the dialog open.
    bool OnOK();

    std::string proxy_host, proxy_service;
    int use_proxy = 0;
    int timeout = 0;
    int stocks = 0, stocks_with_ose = 0, futures = 0, nikkei = 0, us = 0, auto_disconnect = 0;

private:
    common::instrument::DialogControls* controls_ = nullptr;
};

// The settings command: proposes kinds from the reference instruments the database holds, asks
// before a kind without data is switched on, saves. `show` shows the dialog (true on OK).
// Returns whether the settings were saved.
template <typename Show> bool edit_download_settings(Show show);

struct ReferenceFlags {
    bool stocks, stocks_with_ose, futures, nikkei, us;
};
ReferenceFlags reference_flags();
void load_download_preference(DownloadPreference& dialog, const ReferenceFlags& refs);
// The disk-space questions in their order; false at the first answer other than OK.
bool confirm_new_kinds(const DownloadPreference& dialog, const ReferenceFlags& refs);
void save_download_preference(const DownloadPreference& dialog);

template <typename Show> bool edit_download_settings(Show show) {
    ReferenceFlags refs = reference_flags();
    DownloadPreference dialog;
    load_download_preference(dialog, refs);
    for (;;) {
        if (!show(dialog)) return false;
        if (confirm_new_kinds(dialog, refs)) break;
    }
    save_download_preference(dialog);
    return true;
}

} // namespace cordtmgr
