#include "moji_file_receiver.h"

#include <platform/file_io.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cormoji {

bool MojiFileReceiver::receive() {
    const int fd = ::open(context().capture_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    std::string content;
    // Read by its size: a screen may hold a zero byte, which must not end the text.
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      static_cast<std::size_t>(st.st_size) <= MaxCaptureSize && platform::read_all(fd, content) &&
                      content.size() <= MaxCaptureSize;
    ::close(fd);
    if (!read) return false;
    text_ = std::move(content);
    return true;
}

} // namespace cormoji
