#include <platform/standard_descriptors.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child: descriptor fd closed, the start-up step, then a file opened. 0 when the file
// got a descriptor above 2 and fd is /dev/null.
int closed_then_opened(int fd)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd);
        platform::ensure_standard_descriptors();
        int file = ::open("/proc/self/exe", O_RDONLY);
        struct stat got {}, null {};
        bool ok = file > 2 && ::fstat(fd, &got) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(got.st_mode) &&
                  got.st_rdev == null.st_rdev;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(StandardDescriptorsTest, AClosedStandardDescriptorIsNeverTheNextFile)
{
    for (int fd : {0, 1, 2}) EXPECT_EQ(closed_then_opened(fd), 0) << "descriptor " << fd;
}

} // namespace
