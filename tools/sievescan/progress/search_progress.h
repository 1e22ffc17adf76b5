#pragma once
// The progress of a search run, shared between the search tool (which writes it) and the charting
// program (which polls it): a 4-byte integer percentage in the named mapping "sievescan_" + the
// condition program's path. When the mapping cannot be made, the writer shows the numbers on
// standard error instead ("<n>%" and a carriage return).
#include <platform/shared_memory.h>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace sievescan {

class SearchProgressMapping {
public:
    // The mapping name of a program path: "sievescan_" and the first 251 bytes of the path, each
    // '\' and '/' made '_'.
    static std::string mapping_name(std::string_view program_path);

    // errors: where the numbers go without a mapping.
    explicit SearchProgressMapping(std::ostream& errors) : errors_(errors) {}
    ~SearchProgressMapping() { release(); }
    SearchProgressMapping(const SearchProgressMapping&) = delete;
    SearchProgressMapping& operator=(const SearchProgressMapping&) = delete;

    // Makes the mapping (private to the user) and stores 0; false when it cannot be made, and the
    // numbers then go to the error stream.
    bool create(std::string_view program_path);
    bool has_mapping() const { return value_ != nullptr; }

    void report(int percent);
    // Unmaps the mapping and removes its name; readers that hold it keep their view.
    void release();

    // The reader's side: the percentage a running search last stored, false when there is none.
    static bool read(std::string_view program_path, int& percent);
    // Removes the mapping of a program path by name (a run that was stopped leaves it behind);
    // a missing one is no error.
    static void remove(std::string_view program_path);

private:
    std::ostream& errors_;
    platform::SharedMemory memory_;
    volatile std::int32_t* value_ = nullptr;
};

} // namespace sievescan
