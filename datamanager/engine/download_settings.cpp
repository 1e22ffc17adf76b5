/*
 * Reads the download's settings from the profile, giving a default for a missing entry. No value
 * is kept here: each getter asks the profile again, so callers can pick up changes during a run.
 */
#include "engine/download_settings.h"

#include <platform/settings_store.h>

namespace datamanager {

namespace {
platform::Profile profile() {
    return platform::Profile(DownloadSettings::application);
}
} // namespace

std::string DownloadSettings::host() {
    return profile().get_string(section, "Host", default_host);
}

std::string DownloadSettings::proxy_host() {
    return profile().get_string(section, "ProxyHost", "");
}

std::string DownloadSettings::proxy_service() {
    return profile().get_string(section, "ProxyService", "80");
}

int DownloadSettings::timeout() {
    int seconds = profile().get_int(section, "Timeout", default_timeout);
    // 1 and 9999 are kept, while 0, -5 and 10000 give 30.
    return seconds >= 1 && seconds <= 9999 ? seconds : default_timeout;
}

int DownloadSettings::flag(const char* name) {
    return profile().get_int(section, name, 0);
}

} // namespace datamanager
