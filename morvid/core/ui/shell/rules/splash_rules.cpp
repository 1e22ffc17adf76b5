/*
 * StartupFinished only sets the flag read here, so the window closes at the next tick.
 */
#include "splash_rules.h"

namespace morvid {

void SplashRules::OnTimer() {
    if (finished_)
        window_.Close();
    else
        window_.StartTimer(CHECK_MS);
}

} // namespace morvid
