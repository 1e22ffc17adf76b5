/*
 * Publishes a run's percentage as one 32-bit integer in shared memory, whose name writer and
 * reader each derive from the program path. value_ picks the route of a report: once create has
 * set it, numbers go to memory, and while it is null they go to the error stream.
 */
#include "search_progress.h"

#include <ostream>

#include <unistd.h>

namespace sievescan {

std::string SearchProgressMapping::mapping_name(std::string_view program_path) {
    std::string name = "sievescan_";
    for (char c : program_path.substr(0, 251))
        name += (c == '\\' || c == '/') ? '_' : c;
    return name;
}

bool SearchProgressMapping::create(std::string_view program_path) {
    // Drops an earlier mapping first, which also leaves value_ null if the creation below fails.
    release();
    if (!memory_.create(mapping_name(program_path), sizeof(std::int32_t)) || memory_.size() < sizeof(std::int32_t)) {
        memory_.close();
        return false;
    }
    value_ = static_cast<volatile std::int32_t*>(memory_.data());
    *value_ = 0;
    return true;
}

void SearchProgressMapping::report(int percent) {
    if (value_) {
        *value_ = percent;
        return;
    }
    errors_ << percent << "%\r" << std::flush;
}

void SearchProgressMapping::release() {
    if (!memory_.is_open()) return;
    memory_.remove();
    memory_.close();
    // Cleared so that a later report falls back to the error stream instead of writing to unmapped
    // memory.
    value_ = nullptr;
}

bool SearchProgressMapping::read(std::string_view program_path, int& percent) {
    platform::SharedMemory memory;
    if (!memory.open(mapping_name(program_path)) || memory.size() < sizeof(std::int32_t)) return false;
    percent = *static_cast<volatile std::int32_t*>(memory.data());
    return true;
}

void SearchProgressMapping::remove(std::string_view program_path) {
    const std::string file = platform::SharedMemory::file_for(mapping_name(program_path));
    if (!file.empty()) ::unlink(file.c_str());
}

} // namespace sievescan
