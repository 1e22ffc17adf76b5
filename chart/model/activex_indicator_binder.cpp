/*
 * Maps a parameter number from 1 to 3 onto the library's separate getters; other numbers give
 * E_INVALIDARG, leaving value untouched.
 */
#include "model/activex_indicator_binder.h"

namespace chart {

HRESULT ActiveXIndicatorBinder::get_param(int k, double& value) {
    switch (k) {
    case 1:
        return indicator_.get_param1(value);
    case 2:
        return indicator_.get_param2(value);
    case 3:
        return indicator_.get_param3(value);
    default:
        return E_INVALIDARG;
    }
}

} // namespace chart
