#pragma once
// The cross-process database lock: a shared lock on the open database file for every
// process that has the library loaded, converted to exclusive by the one writer.
namespace ledra {

class DBReadLock {
public:
    DBReadLock();
    ~DBReadLock() = default;
    DBReadLock& operator=(const DBReadLock&) { return *this; }
};

class DBWriteLock {
public:
    DBWriteLock();
    ~DBWriteLock();
    DBWriteLock& operator=(const DBWriteLock&) { return *this; }
};

} // namespace ledra
