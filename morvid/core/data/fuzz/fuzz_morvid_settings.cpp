// Stored step records and settings-file entries: any bytes or text are read without fault, and
// what was read is written in a form that reads back the same.
#include "core/data/profile_values.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvid;
    PKizami record;
    if (DecodeKizami(Bytes(data, data + size), record)) {
        PKizami again;
        if (!DecodeKizami(EncodeKizami(record), again) || again.steps != record.steps || again.kind != record.kind ||
            again.value != record.value || again.mode != record.mode)
            std::abort();
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseDefaultKizami(text, record);
    PFuturesParam param;
    param.code = 101;
    if (ParseFuturesParam(text, param)) {
        PFuturesParam again;
        again.code = 101;
        if (!ParseFuturesParam(FormatFuturesParam(param), again) || again.multiplier != param.multiplier ||
            again.fee != param.fee || again.priceLimit != param.priceLimit || again.overlapDay != param.overlapDay)
            std::abort();
    }
    return 0;
}
