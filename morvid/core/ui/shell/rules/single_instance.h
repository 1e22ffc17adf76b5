#pragma once
// One copy of a position-method program per user, decided before any window: the first start
// takes the instance lock for its whole life (a crashed copy's lock is gone with it). A later
// start asks the running copy to come forward and ends; when that copy has not registered its
// link yet, the later start ends without doing anything. The running copy registers under the
// same name, titled so that the launcher can raise it too, through the platform's raise link
// (platform::ui::open_raise_link).
#include <platform/program_link.h>

#include <memory>
#include <string>

namespace morvid {

struct InstanceStart {
    // False: another copy runs, this start ends.
    bool first = true;
    // Held by the first start; none when the runtime folder is unusable (the start then runs
    // alone, reachable by no other).
    std::unique_ptr<platform::InstanceLock> lock;
};

InstanceStart TakeInstance(const std::string& instance_name);

} // namespace morvid
