/*
 * Turns settings into bytes or comma-separated text and back. The binary forms put the low byte
 * first, and each decoder checks the length before it reads, so the raw readers ReadU16 and
 * ReadU32 carry no bounds check of their own. Text entries are cut at commas, and their whole
 * numbers go through ParseInt, which takes a field entirely or fails. The step-record and futures
 * readers store fields only after the checks that can reject the input, so a rejected one never
 * leaves a half-filled record.
 */
#include "profile_values.h"

#include "core/engine/tick_code.h"

#include <platform/private_profile.h>

#include <charconv>
#include <filesystem>

namespace morvid {

namespace {

// Low byte first whatever the machine's own order: 0x00000102 is stored as 02 01 00 00, which
// ReadU32 puts together again.
void PutU32(Bytes& bytes, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The caller must have made sure that two bytes are there.
std::uint16_t ReadU16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// An empty entry gives no numbers and still true, so callers must check the count. On false,
// numbers already holds the fields before the bad one.
bool ParseFields(std::string_view entry, std::vector<std::int32_t>& numbers) {
    std::vector<std::string> fields;
    SplitString(fields, entry, ',');
    numbers.assign(fields.size(), 0);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!ParseInt(fields[i], numbers[i])) return false;
    return true;
}

} // namespace

std::string MakeStartupPath(std::string_view name) {
    return platform::private_profile::settings_file(name);
}

bool TakeSettingsFileFromDatabase(std::string_view name, const std::filesystem::path& database) {
    // An empty path has an empty parent, and the name alone would then be looked up in the working
    // directory.
    if (database.empty()) return false;
    const std::filesystem::path source = database.parent_path() / name;
    // With an error code passed, a missing or unreadable file ends in false instead of an
    // exception; skip_existing likewise gives false when the target is already there.
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error)) return false;
    // Never over a file of the user's own.
    return std::filesystem::copy_file(source, MakeStartupPath(name), std::filesystem::copy_options::skip_existing,
                                      error);
}

// Fields are added behind what the vector already holds. "a,,b" gives "a", "" and "b"; "a," gives
// only "a", because the text is empty once the comma is removed.
void SplitString(std::vector<std::string>& fields, std::string_view text, char delimiter) {
    while (!text.empty()) {
        const std::size_t at = text.find(delimiter);
        fields.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
}

int StepKindCode(int n) {
    return n == 1 || n == 2 ? n : 0;
}

std::uint32_t ReadU32(const std::uint8_t* bytes) {
    // Each byte is widened before its shift; as a plain int, a high byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool ParseInt(std::string_view text, std::int32_t& out) {
    text = Trim(text);
    // std::from_chars takes a minus sign but no plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end must be reached too: "12x" parses as 12 but is refused. In that case out has already
    // been written, so callers must not use it after false.
    return error == std::errc() && end == text.data() + text.size();
}

bool DecodeKizami(const Bytes& bytes, PKizami& record) {
    record.SetCount(1);
    const std::uint8_t* b = bytes.data();
    // The two forms cannot be confused: the newer one has 10, 14, 18 and so on bytes, never 11.
    if (bytes.size() == 11) {
        const int kind = StepKindCode(b[0]);
        const std::uint16_t value = ReadU16(b + 9);
        record.FromOldRecord(static_cast<std::int32_t>(ReadU32(b + 1)), ReadU16(b + 5), ReadU16(b + 7));
        // Set after FromOldRecord, so that the kind and value stored in the bytes are the ones
        // that stay.
        record.kind = kind;
        record.value = value;
        return true;
    }
    // The size is compared first because the subtraction is unsigned and would wrap below 10. For
    // 18 bytes the count is (18 - 10) / 4 + 1 = 3 steps.
    if (bytes.size() < 10 || (bytes.size() - 10) % 4 != 0) return false;
    const std::size_t n = (bytes.size() - 10) / 4 + 1;
    const int kind = b[0] & 0xF, mode = b[0] >> 4;
    if (n > 255 || kind > KIZAMI_VARIABLE || mode > 3) return false;
    record.kind = kind;
    record.mode = mode;
    record.value = static_cast<std::int32_t>(ReadU32(b + 1));
    record.steps.assign(n, 0);
    // The first step stands before the count byte at offset 9, which is passed over; the second
    // step is at offset 10, the third at 14.
    record.steps[0] = static_cast<std::int32_t>(ReadU32(b + 5));
    for (std::size_t i = 1; i < n; ++i)
        record.steps[i] = static_cast<std::int32_t>(ReadU32(b + 10 + 4 * (i - 1)));
    return true;
}

Bytes EncodeKizami(const PKizami& record) {
    Bytes bytes;
    const std::size_t n = record.steps.size();
    // The count has to fit its single byte, and steps[0] is read below without a further check.
    if (n < 1 || n > 255) return bytes;
    // Mode 2 with kind 1 becomes 0x21. Only the low four bits of each are kept.
    bytes.push_back(static_cast<std::uint8_t>((record.mode & 0xF) << 4 | (record.kind & 0xF)));
    PutU32(bytes, static_cast<std::uint32_t>(record.value));
    PutU32(bytes, static_cast<std::uint32_t>(record.steps[0]));
    bytes.push_back(static_cast<std::uint8_t>(n));
    for (std::size_t i = 1; i < n; ++i)
        PutU32(bytes, static_cast<std::uint32_t>(record.steps[i]));
    return bytes;
}

bool ParseDefaultKizami(std::string_view entry, PKizami& record) {
    std::vector<std::int32_t> f;
    // Both the numbers and the count are settled before the record is touched.
    if (!ParseFields(entry, f)) return false;
    if (f.size() == 4) {
        record.SetCount(1);
        record.mode = f[0] & 0xF;
        record.kind = StepKindCode(f[1] & 0xF);
        record.value = f[2];
        record.steps = {f[3]};
        return true;
    }
    if (f.size() == 9) {
        record.SetCount(7);
        record.kind = StepKindCode(f[0] & 0xF);
        record.value = f[1];
        // Fields 0 and 1 are the kind and value, which leaves exactly seven steps. This form
        // carries no mode, so the mode stays as SetCount left it.
        record.steps.assign(f.begin() + 2, f.end());
        return true;
    }
    return false;
}

const char* const LineStyleNames[LINE_STYLE_COUNT] = {"yo", "in", "neutral", "yoPrint", "inPrint", "neutralPrint"};

LineStyle DefaultLineStyle(int index) {
    static const std::uint32_t colours[3] = {0xFFFF00, 0x0000FF, 0x000000};
    // The remainder of a negative index is negative in C++, hence the added 3: -1 gives -1 + 3 =
    // 2, the third colour. Indices 3 to 5 repeat the colours of 0 to 2.
    return {0, colours[((index % 3) + 3) % 3]};
}

Bytes EncodeLineStyle(const LineStyle& line) {
    Bytes bytes;
    PutU32(bytes, line.style);
    PutU32(bytes, line.colour);
    return bytes;
}

bool DecodeLineStyle(const Bytes& bytes, LineStyle& line) {
    if (bytes.size() != 8) return false;
    line.style = ReadU32(bytes.data());
    line.colour = ReadU32(bytes.data() + 4);
    return true;
}

Bytes EncodeOptimizeOptions(const OptimizeOptions& options) {
    Bytes bytes;
    // Offsets 0 and 4 hold the bounds, 8 the increment, 10 the years and 11 the tax method: 12
    // bytes in all, which the decoder relies on.
    PutU32(bytes, options.lowest_n);
    PutU32(bytes, options.highest_n);
    bytes.push_back(static_cast<std::uint8_t>(options.n_increment));
    bytes.push_back(static_cast<std::uint8_t>(options.n_increment >> 8));
    bytes.push_back(options.years);
    bytes.push_back(options.tax_method);
    return bytes;
}

bool DecodeOptimizeOptions(const Bytes& bytes, OptimizeOptions& options) {
    // A longer value is accepted and its extra bytes are ignored, unlike the exact length
    // DecodeLineStyle asks for.
    if (bytes.size() < 12) return false;
    options.lowest_n = ReadU32(bytes.data());
    options.highest_n = ReadU32(bytes.data() + 4);
    options.n_increment = ReadU16(bytes.data() + 8);
    options.years = bytes[10];
    options.tax_method = bytes[11];
    return true;
}

Bytes EncodeFavourites(const std::vector<std::uint16_t>& codes) {
    Bytes bytes;
    for (std::uint16_t code : codes) {
        bytes.push_back(static_cast<std::uint8_t>(code));
        bytes.push_back(static_cast<std::uint8_t>(code >> 8));
    }
    return bytes;
}

std::vector<std::uint16_t> DecodeFavourites(const Bytes& bytes) {
    std::vector<std::uint16_t> codes;
    // Written as i + 1 < size so that an empty value does not wrap below zero. Of three bytes,
    // only the first two make a code.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        codes.push_back(ReadU16(bytes.data() + i));
    return codes;
}

void PFuturesParam::SetDefaults() {
    // The assignment below replaces the whole object, code included, so the code is saved across
    // it.
    const std::int32_t keep = code;
    *this = PFuturesParam();
    code = keep;
}

std::string FormatFuturesParam(const PFuturesParam& param) {
    std::string tick;
    // A tick without a text form is still written as something, so the line keeps its seven fields
    // and the other values can be read back.
    if (!TickToText(tick, param.tick)) tick = "0";
    // std::to_string turns the 8-bit members into numbers, where appending them directly would add
    // characters.
    return tick + "," + std::to_string(param.multiplier) + "," + std::to_string(param.fee) + "," +
           std::to_string(param.priceLimit) + "," + std::to_string(param.monthInterval) + "," +
           std::to_string(param.overlapChoice) + "," + std::to_string(param.overlapDay);
}

bool ParseFuturesParam(std::string_view entry, PFuturesParam& param) {
    // Nothing else is stored until every check has passed, so false leaves the defaults with the
    // caller's code.
    param.SetDefaults();
    // SplitString's fields, looked at where they stand: a batch parses every code's line.
    constexpr std::size_t count = 7;
    std::string_view fields[count];
    std::size_t found = 0;
    for (std::string_view text = entry; !text.empty();) {
        // Tested before the store, since an eighth field would be written past the array. A comma
        // after the seventh field is still accepted, because no text follows it.
        if (found == count) return false; // more fields than a line has
        const std::size_t at = text.find(',');
        fields[found++] = text.substr(0, at);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    std::int32_t n[6] = {};
    if (found != count) return false;
    // n[i] belongs to fields[i + 1]: the tick in field 0 is not read as a whole number but by
    // TextToTick.
    for (int i = 0; i < 6; ++i)
        if (!ParseInt(fields[i + 1], n[i])) return false;
    param.tick = TextToTick(Trim(fields[0]));
    param.multiplier = n[0];
    param.fee = n[1];
    param.priceLimit = n[2];
    // The ranges are tested on the 32-bit numbers, before narrowing. An interval of 258 would
    // otherwise be cut to 2 and look valid; here it becomes 1.
    param.monthInterval = static_cast<std::uint8_t>(n[3] >= 0 && n[3] <= 2 ? n[3] : 1);
    param.overlapChoice = static_cast<std::uint8_t>(n[4] >= 0 && n[4] <= 255 ? n[4] : 1);
    param.overlapDay = static_cast<std::uint8_t>(n[5] >= 1 && n[5] <= 31 ? n[5] : 15);
    return true;
}

} // namespace morvid
