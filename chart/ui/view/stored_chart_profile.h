/*
 * Adapts the platform's settings profile to the interface through which the chart views read and
 * write their settings. Each call goes straight to the wrapped profile with its arguments
 * unchanged; nothing is cached here, so every read asks the profile anew and the fallback for an
 * integer is the profile's to apply.
 */
#pragma once
// The chart views' profile in the program: the application's profile store.
#include "view/chart_view_services.h"

#include <platform/settings_store.h>

namespace chart {

class StoredChartProfile : public ChartProfile {
public:
    explicit StoredChartProfile(platform::Profile profile) : profile_(std::move(profile)) {}
    std::string GetString(std::string_view section, std::string_view entry) const override {
        return profile_.get_string(section, entry);
    }
    int GetInt(std::string_view section, std::string_view entry, int fallback) const override {
        return profile_.get_int(section, entry, fallback);
    }
    void WriteString(std::string_view section, std::string_view entry, std::string_view value) override {
        profile_.write_string(section, entry, value);
    }
    void WriteInt(std::string_view section, std::string_view entry, int value) override {
        profile_.write_int(section, entry, value);
    }

private:
    platform::Profile profile_;
};

} // namespace chart
