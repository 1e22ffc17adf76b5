#pragma once
// A file or folder that refuses writes to this process while the object lives, root included:
// root writes whatever the mode forbids, so for root the file system's immutable attribute does
// it (undone at the end, or the test's folder could not be removed).
#include <string>

namespace testing_support {

class Unwritable {
public:
    explicit Unwritable(std::string path);
    ~Unwritable();
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    bool ok() const { return ok_; }
    // The system's error number a write meets: EPERM (immutable) or EACCES (mode).
    int error() const;

private:
    std::string path_;
    bool ok_ = false;
    bool immutable_ = false;
    unsigned mode_ = 0;
};

} // namespace testing_support
