// The library's database state. All these objects live in this one translation unit so that
// they are built in this order when the library loads and finished in the reverse order when
// it unloads: the file opens and its shared lock is taken (finishing a flush a killed writer
// left) before anything is read, and the tables are written back before the file closes.
#include <ledra/stock.h>

namespace ledra {

namespace {

// Finished first at unload: the changed tables go out in one flush rather than one by one.
struct UnloadFlush {
    ~UnloadFlush() { Stock::flush_tables(); }
};

} // namespace

DataFile Stock::datafile;
DBReadLock Stock::readlock;
Calendar Stock::calendar(Stock::datafile);
StockIndex Stock::index(Stock::datafile);
StockNames Stock::names(Stock::datafile);
static UnloadFlush unload_flush;

} // namespace ledra
