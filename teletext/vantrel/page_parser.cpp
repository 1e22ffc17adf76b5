/*
 * Makes a new parser, owned by the caller, for station 0 or 1 and returns null for other numbers.
 */
#include "page_parser.h"

#include "station0_parser.h"
#include "station1_parser.h"

namespace vantrel {

std::unique_ptr<PageParser> PageParser::for_station(int station) {
    switch (station) {
    case 0:
        return std::make_unique<Station0Parser>();
    case 1:
        return std::make_unique<Station1Parser>();
    default:
        return nullptr;
    }
}

} // namespace vantrel
