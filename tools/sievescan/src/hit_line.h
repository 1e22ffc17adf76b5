#pragma once
// A search hit's result line: the instrument's information and a line feed, as the walk writes it.
#include <ledra/stock.h>

#include <ostream>
#include <sstream>
#include <string>

namespace sievescan {

// Puts a stream that goes on from an earlier result line in the format a new stream starts with:
// each line is written as it was in a stream of its own.
void restore_line_format(std::ostream& stream);

// Formats hit lines in one stream kept for a walk's thread: a stream made for each hit set up
// its locale each time, which took more instructions than the line itself.
class HitLine {
public:
    // The line of the instrument (with its name unless with_name is false) into line.
    void format(const ledra::Stock& instrument, bool with_name, std::string& line);

private:
    std::ostringstream stream_;
};

} // namespace sievescan
