/*
 * Adapts one ledra::ActiveXIndicator, held by value, to the IndicatorPluginBinder interface. The
 * calls share that object, so the queries concern whatever bind last attached, and HRESULTs pass
 * through unchanged until release unbinds it.
 */
#pragma once
// The plug-in binder of the program: the library's ActiveXIndicator.
#include "model/user_indicators.h"

#include <ledra/activex_indicator.h>

namespace chart {

class ActiveXIndicatorBinder : public IndicatorPluginBinder {
public:
    HRESULT bind(const std::string& progId) override { return indicator_.bind(progId.c_str()); }
    HRESULT get_num_params(long& value) override { return indicator_.get_num_params(value); }
    HRESULT get_param(int k, double& value) override;
    HRESULT get_description(std::string& text) override { return indicator_.get_description(text); }
    void release() override { indicator_.unbind(); }

private:
    ledra::ActiveXIndicator indicator_;
};

} // namespace chart
