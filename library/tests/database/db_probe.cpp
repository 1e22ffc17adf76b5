// Loads the library (which opens STOCKDATAPATH) and does one thing, for tests that need a
// separate process: hold the read or write lock until standard input closes, take the write
// lock once, report the tables, or change the tables and leave them for unload to write.
#include <ledra/stock_modify.h>

#include <platform/standard_descriptors.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

using namespace ledra;

namespace {

void wait_for_stdin_line(const char* line)
{
    std::cout << line << std::endl;
    std::string rest;
    std::getline(std::cin, rest);
}

// Table state of the crash tests' database: every index record names the code written in its
// unit field, whose name is "n" and the code; the flush under test adds the code 1000 (moving
// every name position) and the day 2005-06-01 together.
std::string table_state()
{
    const StockIndexRec* recs = Stock::index.begin();
    for (int i = 0; i < Stock::num_records(); ++i) {
        const StockNameRec& n = Stock::names.get(recs[i].namepos);
        std::string code = std::to_string(recs[i].unit);
        if (code != n.code.c_str() || "n" + code != n.name) return "mixed record " + std::to_string(i);
    }
    bool new_name = Stock::names.select(StockCode("1000")) >= 0;
    bool new_day = Stock::latest_date() == Date(2005, 6, 1);
    if (new_name != new_day) return "mixed tables";
    return new_name ? "after" : "before";
}

void insert_name(const char* code, const char* text)
{
    StockNameRec name{};
    name.code = StockCode(code);
    std::strcpy(name.name, text);
    StockModify::insert_name(name);
}

int steps_taken = 0;
int kill_at_step = 0;

void count_step()
{
    if (++steps_taken == kill_at_step) ::raise(SIGKILL);
}

void wait_for_stdin()
{
    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

} // namespace

int main(int argc, char** argv)
{
    platform::ensure_standard_descriptors();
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
    } else if (what == "write-and-wait") {
        // Writes two days of prices, flushes the tables and waits to be killed.
        DBWriteLock lock;
        insert_name("7203", "toyota");
        StockModify::new_date(Date(2005, 1, 4), nullptr, nullptr);
        StockModify::new_date(Date(2005, 1, 5), nullptr, nullptr);
        StockIndexRec rec{};
        rec.namepos = 0;
        rec.first = Date(2005, 1, 4);
        rec.pexp = rec.vexp = 10;
        rec.unit = 1;
        rec.market = 't';
        StockModify s;
        s.insert(rec);
        for (int p : {8190, 8191}) {
            RealP4VE day;
            day.open = day.high = day.low = day.close = 1000 + 10 * (p - 8190);
            P4VE out;
            s.prepare_modifier(out, day);
            s.modify_price(p, out);
        }
        if (Stock::flush_tables() < 0) return 1;
        wait_for_stdin_line("flushed");
    } else if (what == "flush-killed" && argc > 2) {
        // The crash tests' flush, killed before its given write, sync or removal.
        DBWriteLock lock;
        insert_name("1000", "n1000");
        StockModify::new_date(Date(2005, 6, 1), nullptr, nullptr);
        kill_at_step = std::atoi(argv[2]);
        DataFile::set_flush_step_hook(count_step);
        int r = Stock::flush_tables();
        std::cout << "steps " << steps_taken << std::endl;
        return r < 0 ? 1 : 0;
    } else if (what == "state") {
        std::cout << table_state() << std::endl;
    } else if (what == "state-write") {
        DBWriteLock lock;
        std::cout << table_state() << std::endl;
    } else if (what == "complain") {
        std::cout << "to standard output" << std::endl;
        std::cerr << "to standard error" << std::endl;
    } else if (what == "spawn") {
        // Starts a program that outlives this process and prints its process id.
        pid_t pid = ::fork();
        if (pid == 0) {
            int null = ::open("/dev/null", O_RDWR);
            for (int fd : {0, 1, 2}) ::dup2(null, fd);
            ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::cout << pid << std::endl;
    } else {
        std::cerr << "db_probe: hold | write-hold | write | tables | change | write-and-wait | flush-killed N | state"
                     " | state-write | complain | spawn"
                  << std::endl;
        return 2;
    }
    return 0;
}
