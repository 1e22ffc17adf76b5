/*
 * Holds the rules behind the download settings: loading them, keeping dependent controls in step,
 * validating on OK, asking about new kinds, and saving. reference_flags probes the database for
 * one instrument per flag, and those flags serve both as defaults for settings not yet stored and
 * as the test for which kinds are new. The dialog object carries the values between the steps, so
 * a refused question brings the dialog back with the user's entries intact. Nothing reaches the
 * profile until the questions have passed.
 */
#include "rules/download_preference.h"

#include "rules/rules_common.h"

#include <engine/download_settings.h>

#include <ledra/stock.h>

#include <platform/message_box.h>
#include <platform/ui/framework_texts.h>

#include <cstdlib>

namespace cordtmgr {

using namespace preference_ids;
using datamanager::DownloadSettings;

void DownloadPreference::OnInitDialog() {
    if (!controls_) return;
    controls_->set_checked(Stocks, stocks);
    controls_->set_checked(StocksWithOse, stocks_with_ose);
    controls_->set_checked(Futures, futures);
    controls_->set_checked(Nikkei, nikkei);
    controls_->set_checked(Us, us);
    controls_->set_checked(UseProxy, use_proxy);
    controls_->set_checked(AutoDisconnect, auto_disconnect);
    controls_->set_text(ProxyHost, proxy_host);
    controls_->set_text(ProxyService, proxy_service);
    controls_->set_text(Timeout, std::to_string(timeout));
    // Runs the click reactions once by hand, so that the proxy edits and StocksWithOse start out
    // enabled or disabled to match the boxes just set.
    OnClick(UseProxy);
    OnClick(Stocks);
}

// Only these two boxes have controls depending on them; the other boxes are read when OK is
// pressed.
void DownloadPreference::OnClick(int id) {
    if (!controls_) return;
    if (id == UseProxy) {
        use_proxy = controls_->checked(UseProxy);
        common::instrument::enable_all(*controls_, {ProxyHost, ProxyService, ProxyHostLabel, ProxyServiceLabel},
                                       use_proxy);
    } else if (id == Stocks) {
        stocks = controls_->checked(Stocks);
        controls_->enable(StocksWithOse, stocks);
    }
}

bool DownloadPreference::OnOK() {
    if (controls_) {
        std::string text = controls_->text(Timeout);
        char* end = nullptr;
        long value = std::strtol(text.c_str(), &end, 10);
        // strtol stops at the first character it can't use, so "30" ends at the NUL and passes
        // while "30s" ends at the "s" and is refused. Empty text would also end at a NUL, with the
        // value 0, hence the separate test.
        bool number = !text.empty() && end && *end == '\0';
        if (!number) {
            platform::message_box(platform::ui::framework_texts::NotAnInteger, {}, platform::MbButtons::Ok,
                                  platform::MbIcon::Warning);
            controls_->focus(Timeout);
            return false;
        }
        // A number too large for long comes back from strtol as the largest long, so it is refused
        // here too, and the cast to int below can't lose digits.
        if (value < 1 || value > 9999) {
            platform::message_box(platform::ui::framework_texts::integer_out_of_range(1, 9999), {},
                                  platform::MbButtons::Ok, platform::MbIcon::Warning);
            controls_->focus(Timeout);
            return false;
        }
        timeout = static_cast<int>(value);
        stocks = controls_->checked(Stocks);
        stocks_with_ose = controls_->checked(StocksWithOse);
        futures = controls_->checked(Futures);
        nikkei = controls_->checked(Nikkei);
        us = controls_->checked(Us);
        use_proxy = controls_->checked(UseProxy);
        auto_disconnect = controls_->checked(AutoDisconnect);
        proxy_host = controls_->text(ProxyHost);
        proxy_service = controls_->text(ProxyService);
    }
    // Runs without controls as well, on the fields as they stand. StocksWithOse doesn't count as a
    // kind of its own: ticking it alone is refused. The fields have already taken the dialog's
    // values by this point.
    if (!stocks && !futures && !nikkei && !us) {
        platform::message_box("取得するデータが指定されていません。", {}, platform::MbButtons::Ok,
                              platform::MbIcon::Warning);
        if (controls_) controls_->focus(Stocks);
        return false;
    }
    return true;
}

namespace {
// Tells whether the database can select this exact instrument. An empty delivery with strike 0
// describes a code without a contract, as NameSelection also stores it.
bool exists(const char* code, unsigned char market, ledra::Date delivery) {
    ledra::Stock stock(0, 8192);
    ledra::StockProperty p;
    p.code = ledra::StockCode(code);
    p.market = market;
    p.delivery = delivery;
    p.strike = 0;
    return static_cast<bool>(stock.select(p));
}
} // namespace

ReferenceFlags reference_flags() {
    ledra::Date december(2014, 12, 1);
    // The values fill ReferenceFlags by position, so their order must follow its fields. Code 1001
    // appears twice: without a delivery it stands for stocks, with the December 2014 delivery for
    // nikkei.
    return {exists("1001", 0, {}), exists("6594", 'o', {}), exists("501", 0, december), exists("1001", 0, december),
            exists("A", 0, {})};
}

void load_download_preference(DownloadPreference& d, const ReferenceFlags& refs) {
    auto p = profile();
    const char* s = DownloadSettings::section;
    // The reference flag is the default for a missing key: with no stored choice, a kind starts
    // ticked exactly when its reference instrument was found. A stored 0 or 1 wins over the flag.
    d.stocks = p.get_int(s, "DownloadStock", refs.stocks);
    d.stocks_with_ose = p.get_int(s, "DownloadStockWithOse", refs.stocks_with_ose);
    d.futures = p.get_int(s, "DownloadFutures", refs.futures);
    d.nikkei = p.get_int(s, "DownloadNikkei", refs.nikkei);
    d.us = p.get_int(s, "DownloadUs", refs.us);
    d.proxy_host = p.get_string(s, "ProxyHost", "");
    d.proxy_service = p.get_string(s, "ProxyService", "");
    // The proxy switch has no key of its own. It is derived from the host, which
    // save_download_preference empties when the switch is off.
    d.use_proxy = !d.proxy_host.empty();
    d.timeout = p.get_int(s, "Timeout", DownloadSettings::default_timeout);
    d.auto_disconnect = p.get_int(s, "AutoDisconnect", 0);
}

// A kind is asked about only if it is ticked and its reference instrument is absent. After a
// false, edit_download_settings shows the same dialog object again.
bool confirm_new_kinds(const DownloadPreference& d, const ReferenceFlags& refs) {
    struct Question {
        bool asked;
        const char* text;
        const char* caption;
    };
    const Question questions[] = {
        {d.stocks && !refs.stocks, "株式のデータを新たに取り込むには、ディスクの空き容量が1GB必要です。",
         "株式取り込みの確認"},
        {d.futures && !refs.futures, "商品のデータを新たに取り込むには、ディスクの空き容量が5MB必要です。",
         "商品取り込みの確認"},
        {d.nikkei && !refs.nikkei, "日経平均先物のデータを新たに取り込むには、ディスクの空き容量が5MB必要です。",
         "日経平均先物取り込みの確認"},
        {d.us && !refs.us, "米国主要株のデータを新たに取り込むには、ディスクの空き容量が150MB必要です。",
         "米国主要株取り込みの確認"},
    };
    // The && keeps message_box from being called for a question that doesn't apply; with none that
    // apply, the result is true without a message.
    for (const Question& q : questions)
        if (q.asked && platform::message_box(q.text, q.caption, platform::MbButtons::OkCancel,
                                             platform::MbIcon::Information) != platform::MbAnswer::Ok)
            return false;
    return true;
}

void save_download_preference(const DownloadPreference& d) {
    auto p = profile();
    const char* s = DownloadSettings::section;
    // Switching the proxy off erases the stored host and service, so the next load comes up
    // unticked with both edits empty. A ticked box with an empty host also loads as off.
    p.write_string(s, "ProxyHost", d.use_proxy ? d.proxy_host : std::string());
    p.write_string(s, "ProxyService", d.use_proxy ? d.proxy_service : std::string());
    p.write_int(s, "Timeout", d.timeout);
    p.write_int(s, "DownloadStock", d.stocks);
    p.write_int(s, "DownloadStockWithOse", d.stocks_with_ose);
    p.write_int(s, "DownloadFutures", d.futures);
    p.write_int(s, "DownloadNikkei", d.nikkei);
    p.write_int(s, "DownloadUs", d.us);
    p.write_int(s, "AutoDisconnect", d.auto_disconnect);
}

} // namespace cordtmgr
