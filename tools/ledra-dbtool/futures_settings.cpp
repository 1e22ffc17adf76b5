#include "futures_settings.h"

#include <platform/file_io.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace dbtool {

namespace {

// Section [Params], one line a code: tick, multiplier, fee, price limit, contract-month interval,
// overlap choice and overlap day, as the position-method program writes them. 581 is quoted in
// hundredths of a yen, 635 in halves. Only codes the futures edition takes (1 to 999) are listed:
// the index futures 1001 lie beyond them, and an entry for it would never be read.
const char FuturesSettings[] = "[Params]\r\n"
                               "581=1/100,1000000,0,32767,1,1,15\r\n"
                               "635=1/2,1000,0,32767,1,1,15\r\n";

} // namespace

std::string write_futures_settings(const std::string& folder) {
    const std::filesystem::path file = std::filesystem::path(folder.empty() ? "." : folder) / "futures.ini";
    const int error = platform::create_file(file.string(), FuturesSettings, platform::DocumentMode);
    return error == 0 || error == EEXIST ? std::string() : file.string() + ": " + std::strerror(error);
}

} // namespace dbtool
