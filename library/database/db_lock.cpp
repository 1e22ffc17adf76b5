#include <ledra/db_lock.h>
#include <ledra/stock.h>

#include <platform/message_box.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>

namespace ledra {

namespace {

// An open-file-description lock on the whole database file: the check and the take are one
// step, and the kernel drops it with the last descriptor, so a killed process never leaves
// the database locked. Only a conflict counts as failure.
bool set_lock(short type)
{
    int fd = Stock::datafile.fd();
    if (fd < 0) return true;
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    return errno != EAGAIN && errno != EACCES;
}

// True only when this process now holds the file alone.
bool take_exclusive()
{
    int fd = Stock::datafile.fd();
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

[[noreturn]] void refuse(const std::string& text)
{
    platform::load_time_message_box(text, {}, platform::MbButtons::Ok, platform::MbIcon::Error);
    std::fflush(nullptr);
    std::exit(1);
}

} // namespace

DBReadLock::DBReadLock()
{
    if (!set_lock(F_RDLCK)) refuse("libLedra: another process is modifying database.");
    // A writer was killed during a flush. Whoever holds the file alone finishes or drops its
    // journal; a process that shares the file reads the tables as the journal has them.
    if (!Stock::datafile.has_journal()) return;
    if (take_exclusive()) {
        Stock::datafile.settle_journal(true);
        set_lock(F_RDLCK);
    } else {
        Stock::datafile.settle_journal(false);
    }
}

DBWriteLock::DBWriteLock()
{
    // A refusal keeps the shared lock this process already holds.
    if (!set_lock(F_WRLCK)) refuse("libLedra: database is in use.");
    // A file open for reading alone, or in a folder that refuses the journal of a flush, would
    // let every change fail half-way: the writer does not start on it.
    if (Stock::datafile.is_open()) {
        if (int error = Stock::datafile.write_refusal())
            refuse("libLedra: database cannot be opened for writing.\n" + Stock::datafile.path() + ": " +
                   std::strerror(error));
    }
    if (Stock::datafile.has_journal()) Stock::datafile.settle_journal(true);
}

DBWriteLock::~DBWriteLock()
{
    // Readers that start once the lock is shared again see the whole command, on disk.
    Stock::flush_tables();
    set_lock(F_RDLCK);
}

} // namespace ledra
