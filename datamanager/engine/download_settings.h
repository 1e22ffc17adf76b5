#pragma once
// The download's values in the data manager's profile, section "CorhpData", with the
// defaults the download reads them with.
#include <string>

namespace datamanager {

class DownloadSettings {
public:
    static constexpr const char* application = "Cor Data Manager";
    static constexpr const char* section = "CorhpData";
    static constexpr const char* default_host = "localhost";
    static constexpr int default_timeout = 30;

    static std::string host();
    // Empty: no proxy.
    static std::string proxy_host();
    static std::string proxy_service();
    // Seconds; a stored value outside 1 to 9999 (what the settings dialog accepts) reads as
    // the default rather than as a wrapped or endless wait.
    static int timeout();
    // "DownloadStock", "DownloadStockWithOse", "DownloadFutures", "DownloadNikkei",
    // "DownloadUs", "AutoDisconnect": 0 when missing.
    static int flag(const char* name);
};

} // namespace datamanager
