// The library's database state. All five objects live in this one translation unit so that
// they are built in this order when the library loads and finished in the reverse order when
// it unloads: the file opens and its shared lock is taken before anything is read, and the
// tables are written back before the file closes.
#include <ledra/stock.h>

namespace ledra {

DataFile Stock::datafile;
DBReadLock Stock::readlock;
Calendar Stock::calendar(Stock::datafile);
StockIndex Stock::index(Stock::datafile);
StockNames Stock::names(Stock::datafile);

} // namespace ledra
