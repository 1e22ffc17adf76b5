#pragma once
// The user indicators' ProgIDs in the program's profile: section "UsersIndicator", keys "1", "2", ...
#include "model/user_indicators.h"

#include <platform/settings_store.h>

namespace chart {

inline constexpr const char* UsersIndicatorSection = "UsersIndicator";

class ProfileUserIndicators : public UserIndicatorProfile {
public:
    explicit ProfileUserIndicators(const platform::Profile& profile) : profile_(profile) {}
    std::string prog_id(int key) override {
        return profile_.get_string(UsersIndicatorSection, std::to_string(key), "");
    }

private:
    const platform::Profile& profile_;
};

} // namespace chart
