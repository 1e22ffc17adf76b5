#include "single_instance.h"

#include <platform/paths.h>

namespace morvid {

InstanceStart TakeInstance(const std::string& instance_name) {
    InstanceStart start;
    if (platform::paths::runtime_dir().empty()) return start;
    start.lock = platform::InstanceLock::acquire(instance_name);
    if (start.lock) return start;
    start.first = false;
    // Posted, not waited for: a copy whose window hangs does not hold this start up.
    if (auto running = platform::find_program_by_name(instance_name))
        platform::post_request(*running, {platform::LinkRequestKind::Raise, 0, {}});
    return start;
}

} // namespace morvid
