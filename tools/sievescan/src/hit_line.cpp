/*
 * Writes an instrument's result line through a reused string stream, resetting its text, state and
 * format first so that nothing carries over between hits.
 */
#include "hit_line.h"

namespace sievescan {

void restore_line_format(std::ostream& stream) {
    stream.flags(std::ios::skipws | std::ios::dec);
    stream.fill(' ');
    stream.precision(6);
    stream.width(0);
}

void HitLine::format(const ledra::Stock& instrument, bool with_name, std::string& line) {
    stream_.str(std::string());
    stream_.clear();
    restore_line_format(stream_);
    instrument.show_info(stream_, with_name) << '\n';
    line = stream_.str();
}

} // namespace sievescan
