// Loads the library (which opens STOCKDATAPATH) and does one thing, for tests that need a
// separate process: hold the read or write lock until standard input closes, take the write
// lock once, report the tables, or change the tables and leave them for unload to write.
#include <ledra/stock.h>

#include <cstring>
#include <iostream>
#include <string>

using namespace ledra;

namespace {

void wait_for_stdin()
{
    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

} // namespace

int main(int argc, char** argv)
{
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "hold") {
        wait_for_stdin();
    } else if (what == "write-hold") {
        DBWriteLock lock;
        wait_for_stdin();
    } else if (what == "write") {
        DBWriteLock lock;
        std::cout << "locked" << std::endl;
    } else if (what == "tables") {
        std::cout << "open " << Stock::datafile.is_open() << " days " << (Stock::latest_date() ? 1 : 0) << " next "
                  << Stock::calendar.get_next_pos() << " records " << Stock::num_records() << " names "
                  << Stock::names.is_valid(0) << std::endl;
    } else if (what == "change") {
        // Changes every table and returns without writing: unloading must write them back.
        Stock::calendar.append(Date(2005, 1, 5));
        StockNameRec name{};
        std::memcpy(&name.code, "1301\0\0\0", 8);
        std::strcpy(name.name, "kyokuyo");
        Stock::names.insert(name);
        StockIndexRec rec{};
        rec.first = Date(2005, 1, 4);
        rec.pexp = rec.vexp = 5;
        rec.unit = 1;
        rec.market = 't';
        Stock::index.insert(rec);
    } else {
        std::cerr << "db_probe: hold | write-hold | write | tables | change" << std::endl;
        return 2;
    }
    return 0;
}
