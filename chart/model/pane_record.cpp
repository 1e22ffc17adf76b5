/*
 * Reads and writes a pane's scale, name and drawn lines in a fixed binary layout. Line points are
 * column positions in memory but dates with offsets in the file, so they follow their dates when
 * the columns change. Two helpers convert between the forms, and read and write must keep the same
 * field order.
 */
#include "model/pane_record.h"

#include "model/framework_string.h"

#include <cmath>

namespace chart {

namespace {

constexpr int ReservedLineBytes = 32;
constexpr int FirstVersionWithStep = 3;

struct StoredPoint {
    ledra::Date date;
    double offset = 0;
};

// With no dates at all (or no usable position) the point keeps its whole position as the offset
// from date 0, which no chart has a column for.
StoredPoint to_stored(double position, const ColumnDates& dates) {
    // With 10 dates, position 4.25 becomes the date of column 4 and offset 0.25, 12.5 the date of
    // column 9 and offset 3.5, and -2 the date of column 0 and offset -2. Both outer cases are
    // settled first, so the cast to int below only sees columns 0 to n - 1.
    const int n = dates.NumDates();
    if (n == 0 || std::isnan(position)) return {ledra::Date(), position};
    if (position >= n) return {dates.DateOf(n - 1), position - (n - 1)};
    if (position < 0) return {dates.DateOf(0), position};
    const double column = std::floor(position);
    return {dates.DateOf(static_cast<int>(column)), position - column};
}

// False when the date has no column or the position is unusable.
bool to_position(double& position, ledra::Date date, double offset, const ColumnDates& dates) {
    if (!std::isfinite(offset)) return false;
    // A date that is no longer a column moves to the next later one, and the offset counts from
    // there.
    const int column = dates.ColumnOnOrAfter(date);
    if (column < 0) return false;
    position = column + offset;
    return std::fabs(position) <= PaneRecord::PositionLimit;
}

} // namespace

void PaneScaleSettings::write(Archive& ar) const {
    ar.write_uint8(logarithmic ? 1 : 0);
    ar.write_uint8(minimumFixed ? 1 : 0);
    ar.write_uint8(maximumFixed ? 1 : 0);
    ar.write_uint8(stepFixed ? 1 : 0);
    // Four flag bytes and four of padding, then three doubles, make the 32 bytes of RecordSize.
    ar.write_zeros(4);
    ar.write_double(minimum);
    ar.write_double(maximum);
    ar.write_double(step);
}

void PaneScaleSettings::read(Archive& ar, int version) {
    logarithmic = ar.read_uint8() != 0;
    minimumFixed = ar.read_uint8() != 0;
    maximumFixed = ar.read_uint8() != 0;
    stepFixed = ar.read_uint8() != 0;
    ar.skip(4);
    minimum = ar.read_double();
    maximum = ar.read_double();
    step = ar.read_double();
    // The bytes are read in every version, so the archive stays aligned; older ones only have
    // their values discarded.
    if (version < FirstVersionWithStep) {
        stepFixed = false;
        step = 0;
    }
}

// Lines are appended to those already held, so start from a fresh record.
void PaneRecord::read(Archive& ar, int version, const ColumnDates& dates) {
    scale.read(ar, version);
    name = ReadFrameworkString(ar);
    const std::int32_t count = ar.read_int32();
    // An empty list has no closing number after it; write stops at the same place.
    if (count == 0) return;
    // A damaged file's negative count reads one record; a count is never trusted to size memory.
    const std::int64_t records = count < 0 ? 1 : count;
    for (std::int64_t i = 0; i < records; ++i) {
        UserLine line;
        line.kind = ar.read_int32();
        const ledra::Date date1 = ledra::Date::from_value(ar.read_uint16());
        const ledra::Date date2 = ledra::Date::from_value(ar.read_uint16());
        const double offset1 = ar.read_double();
        line.value1 = ar.read_double();
        const double offset2 = ar.read_double();
        line.value2 = ar.read_double();
        ar.skip(ReservedLineBytes);
        // Checked only after the whole line was read, so a dropped line leaves the archive at the
        // next one.
        if (std::isfinite(line.value1) && std::isfinite(line.value2) &&
            to_position(line.position1, date1, offset1, dates) && to_position(line.position2, date2, offset2, dates))
            lines.push_back(line);
    }
    ar.read_int32();
}

void PaneRecord::write(Archive& ar, const ColumnDates& dates) const {
    scale.write(ar);
    WriteFrameworkString(ar, name);
    ar.write_int32(static_cast<std::int32_t>(lines.size()));
    if (lines.empty()) return;
    for (const UserLine& line : lines) {
        const StoredPoint first = to_stored(line.position1, dates);
        const StoredPoint second = to_stored(line.position2, dates);
        ar.write_int32(line.kind);
        ar.write_uint16(first.date.value());
        ar.write_uint16(second.date.value());
        ar.write_double(first.offset);
        ar.write_double(line.value1);
        ar.write_double(second.offset);
        ar.write_double(line.value2);
        ar.write_zeros(ReservedLineBytes);
    }
    ar.write_int32(0);
}

} // namespace chart
