// The ledger file's reader on any bytes: the header check, then every line read column by column
// and written again. A written line never breaks (no CR, LF or NUL) and reads back as it was
// written; a line the strict reader takes is written as a line it takes again.
#include "../lqp_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bool header = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (header) {
            const tallybook::LqpHeaderCheck check = tallybook::CheckLqpHeader(line);
            if ((check.failure == 0) != (check.count >= 0)) std::abort();
            header = false;
            continue;
        }
        const tallybook::LqpLineRead read = tallybook::ReadLqpLine(line);
        const std::string written = tallybook::FormatLqpLine(read.deal);
        if (written.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) std::abort();
        if (!read.fault && tallybook::ReadLqpLine(written).fault) std::abort();
        if (tallybook::FormatLqpLine(tallybook::ParseLqpLine(written)) != written) std::abort();
    }
    return 0;
}
