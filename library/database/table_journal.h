#pragma once
// The journal that makes a flush of the database tables indivisible: the new bytes of every
// table region are written to a side file and synced before the regions in the database are
// overwritten, and the side file goes away once the database itself is synced. A journal
// found later is either complete (the flush is finished from it) or not (the database was
// never touched and the journal is dropped).
#include <ledra/data_file.h>

#include <string>
#include <vector>

namespace ledra {

class TableJournal {
public:
    using Region = DataFile::Region;
    enum class State { None, Complete, Incomplete };
    using StepHook = DataFile::StepHook;

    static std::string path_for(const std::string& database);

    // Writes the regions to the database open on fd through a journal beside the database
    // file; the sum of the region sizes, or -1 (the database then reads as before whenever
    // the journal was not complete, and as after once a later opener finishes it).
    static long commit(int fd, const std::string& database, const std::vector<Region>& regions);

    // Reads the journal beside the database; regions are filled only for a complete one.
    static State load(const std::string& database, std::vector<Region>& regions);
    static State parse(const std::vector<unsigned char>& bytes, std::vector<Region>& regions);
    // Writes complete regions into the database, syncs it and removes the journal.
    static bool replay(int fd, const std::string& database, const std::vector<Region>& regions);
    static void discard(const std::string& database);

    // Tests only: called before every write, sync and removal a flush makes.
    static void set_step_hook(StepHook hook);
};

} // namespace ledra
