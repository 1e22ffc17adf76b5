/*
 * Builds the list of user indicators by walking numbered profile keys and binding each ProgID just
 * long enough to copy its parameters and description. Entries collect in a local vector and reach
 * the list in one step at the end, so until then the list stays empty and not loaded.
 */
#include "model/user_indicators.h"

#include <platform/message_box.h>

#include <cstdio>

namespace chart {

UserIndicatorList& UserIndicators() {
    static UserIndicatorList list;
    return list;
}

namespace {

// Entries keep a pointer to this text, so it needs static lifetime.
const char ParameterCaption[] = "引数";

void report_bind_failure(const std::string& prog_id, HRESULT hr) {
    char code[16];
    // The cast gives %x its unsigned argument; a 32-bit code takes at most eight digits.
    std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(hr));
    platform::message_box("IndicatorPlug クラス " + prog_id + " を登録できません: " + code +
                              "\n「ツール」メニューの「設定」コマンドで IndicatorPlug から登録し直してください。",
                          "指標の初期設定", platform::MbButtons::Ok, platform::MbIcon::Warning);
}

} // namespace

void LoadUserIndicators(UserIndicatorProfile& profile, IndicatorPluginBinder& binder, UserIndicatorList& list) {
    list.clear();
    std::vector<UserIndicatorEntry> entries;
    for (int key = 1;; ++key) {
        const std::string prog_id = profile.prog_id(key);
        if (prog_id.empty()) break;
        const HRESULT hr = binder.bind(prog_id);
        if (FAILED(hr)) {
            report_bind_failure(prog_id, hr);
            // Nothing is bound here, so there is nothing to release; every path after a successful
            // bind must release.
            continue;
        }
        long count = 0;
        if (FAILED(binder.get_num_params(count))) {
            binder.release();
            continue;
        }
        // There are three edits: a plug-in claiming more still gets three.
        const int params = count < 0 ? 0 : count > 3 ? 3 : static_cast<int>(count);
        UserIndicatorEntry entry{};
        for (int k = 0; k < 3; ++k) {
            double value = AbsentParameter;
            // A value that cannot be read starts at 0.
            if (k < params && FAILED(binder.get_param(k + 1, value))) value = 0;
            entry.defaults[k] = value;
        }
        entry.captions[0] = params > 0 ? ParameterCaption : nullptr;
        entry.baseLevel = BaseNone;
        entry.progId = prog_id;
        if (FAILED(binder.get_description(entry.description))) entry.description = prog_id;
        binder.release();
        entries.push_back(std::move(entry));
    }
    // Marks the list loaded even when no entry was made.
    list.assign(std::move(entries));
}

} // namespace chart
