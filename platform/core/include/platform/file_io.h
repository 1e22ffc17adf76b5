#pragma once
// Whole reads and writes on a descriptor: short transfers and interrupted calls are retried.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Writes every byte; false at the first failing write.
bool write_all(int fd, const void* data, std::size_t size);
inline bool write_all(int fd, std::string_view data) { return write_all(fd, data.data(), data.size()); }

// Appends everything up to the end of the file to content; false on a failing read.
bool read_all(int fd, std::string& content);

// Replaces the file's content atomically: a temporary file beside it, synced, renamed over it.
// An existing file keeps its permissions; a new one gets new_mode less the file-creation mask, as
// a file opened anew would. false leaves the old file.
bool replace_file(const std::string& file, std::string_view content, unsigned new_mode);
// Makes a new file with the content, complete or not at all (written under a temporary name beside
// it, synced, then named), and never over an existing file, which stays as it is. 0 when made,
// EEXIST when a file of that name exists, else the error number.
int create_file(const std::string& file, std::string_view content, unsigned mode);

// The mode asked for a document the user saves (a chart, a list, a result): read and write for
// everyone, less the file-creation mask, as any program's new file.
inline constexpr unsigned DocumentMode = 0666;

// The permissions a file created with `requested` gets: less the process's file-creation mask.
unsigned creation_mode(unsigned requested = DocumentMode);

} // namespace platform
