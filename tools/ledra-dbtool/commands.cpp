// The library side of ledra-dbtool: loaded by the program after it has pointed the library at
// the database, so the library's tables are that database's.
#include "commands.h"

#include <ledra/stock.h>

#include <platform/text_encoding.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace dbtool {

namespace {

// The instrument list stops after `limit` instruments (a limit of its own, so that the text stays
// converted for a terminal where a pipe through head would not be).
int show_summary(std::ostream& os, int limit)
{
    int days = 0;
    for (int p = 0; p < ledra::Stock::Days; ++p)
        if (ledra::Stock::date(p)) ++days;
    os << "Days: " << days;
    if (days) os << "  " << ledra::Stock::earliest_date() << " .. " << ledra::Stock::latest_date();
    os << "\nInstruments: " << ledra::Stock::num_records() << '\n' << ledra::Stock::ShowIrecHeader << '\n';
    ledra::Stock s;
    for (s.select_first(); s && limit-- > 0; s.select_next()) s.show_irec(os) << '\n';
    return 0;
}

int show_calendar(std::ostream& os)
{
    for (int p = 0; p < ledra::Stock::Days; ++p) {
        if (!ledra::Stock::date(p)) continue;
        os.width(4);
        os << p << ' ' << ledra::Stock::date(p) << '\n';
    }
    return 0;
}

int show_prices(std::ostream& os, const std::vector<std::string>& words)
{
    std::vector<std::string> property;
    int last = ledra::Stock::Days;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "-n" && i + 1 < words.size())
            last = std::atoi(words[++i].c_str());
        else
            property.push_back(words[i]);
    }
    if (property.empty() || property.size() > 3) {
        std::cerr << "ledra-dbtool: show PATH prices CODE[.m] [DELIVERY [STRIKE]] [-n DAYS]" << std::endl;
        return 2;
    }
    while (property.size() < 3) property.push_back("0");
    ledra::StockProperty prop;
    std::istringstream is(property[0] + ' ' + property[1] + ' ' + property[2]);
    is >> prop;
    ledra::Stock s;
    if (!is || !s.select(prop)) {
        std::cerr << "ledra-dbtool: no such instrument: " << property[0] << std::endl;
        return 1;
    }
    s.show_info(os, true) << '\n';
    s.read(0, ledra::Stock::Days);
    os << ledra::Stock::ShowHeader << '\n';
    for (int p = std::max(s.begin(), s.end() - last); p < s.end(); ++p) s.show(os, p) << '\n';
    return 0;
}

} // namespace

int show(const std::vector<std::string>& args)
{
    std::ostringstream os;
    int code;
    if (args.size() == 2)
        code = show_summary(os, ledra::Stock::num_records());
    else if (args.size() == 4 && args[2] == "-n")
        code = show_summary(os, std::atoi(args[3].c_str()));
    else if (args[2] == "calendar" && args.size() == 3)
        code = show_calendar(os);
    else if (args[2] == "prices")
        code = show_prices(os, std::vector<std::string>(args.begin() + 3, args.end()));
    else {
        std::cerr << "ledra-dbtool: show PATH [-n COUNT | calendar | prices ...]" << std::endl;
        code = 2;
    }
    platform::text::write_console(1, os.str());
    return code;
}

} // namespace dbtool

extern "C" __attribute__((visibility("default"))) int ledra_dbtool_run(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    int code = 2;
    if (args[0] == "show") code = dbtool::show(args);
    else if (args[0] == "build") code = dbtool::build(args);
    else if (args[0] == "demo") code = dbtool::demo(args);
    // Every command leaves the file's tables describing every price it wrote.
    if (ledra::Stock::flush_tables() < 0) {
        std::cerr << "ledra-dbtool: cannot write the database tables" << std::endl;
        code = 1;
    }
    return code;
}
