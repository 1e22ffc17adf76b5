#include <platform/standard_descriptors.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

void ensure_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is fd itself, since the ones below it are open by now.
        int null = ::open("/dev/null", O_RDWR);
        if (null == fd) continue;
        if (null >= 0) {
            int moved = ::dup2(null, fd);
            ::close(null);
            if (moved == fd) continue;
        }
        ::_exit(127);
    }
}

} // namespace platform
