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

std::unique_ptr<platform::ProgramLink> OpenInstanceLink(const std::string& instance_name, const std::string& title,
                                                        std::function<void()> raise, std::function<void()> quit,
                                                        platform::ProgramLink::Executor executor) {
    return platform::ProgramLink::open(
        instance_name, {title},
        [raise = std::move(raise), quit = std::move(quit)](const platform::LinkRequest& request) {
            if (request.kind == platform::LinkRequestKind::Raise) {
                raise();
                return platform::LinkAnswer{1, {}};
            }
            if (request.kind == platform::LinkRequestKind::Quit) {
                quit();
                return platform::LinkAnswer{1, {}};
            }
            return platform::LinkAnswer{0, {}};
        },
        std::move(executor));
}

} // namespace morvid
