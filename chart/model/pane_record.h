#pragma once
// What a chart file keeps of one pane: its scale settings, its name and the lines the user drew
// on it. The chart view wraps the record in its pane; the document reads and writes it between
// the pane's series records.
#include "model/archive.h"

#include <ledra/date.h>

#include <cstdint>
#include <string>
#include <vector>

namespace chart {

// A pane's scale settings, 32 bytes in the file.
struct PaneScaleSettings {
    static constexpr int RecordSize = 32;

    bool logarithmic = false;
    bool minimumFixed = false;
    bool maximumFixed = false;
    // Grid lines at multiples of step instead of the automatic grid.
    bool stepFixed = false;
    double minimum = 0;
    double maximum = 0;
    double step = 0;

    // Field by field; the padding is written as 0 and never read. Files before version 3 had no
    // fixed step: the flag and the step read as 0.
    void write(Archive& ar) const;
    void read(Archive& ar, int version);
    bool operator==(const PaneScaleSettings&) const = default;
};

// A straight line the user drew on a pane, 72 bytes in the file. In memory its points are
// fractional column positions; the file holds each as a date and an offset from that date's column.
struct UserLine {
    static constexpr int RecordSize = 72;
    static constexpr std::int32_t StraightLine = 1;

    // Only straight lines are drawn; other kinds come from files and are kept as they are.
    std::int32_t kind = StraightLine;
    double position1 = 0;
    double value1 = 0;
    double position2 = 0;
    double value2 = 0;

    bool operator==(const UserLine&) const = default;
};

// The chart's date columns as the pane record converts positions: the document's SequenceSet in
// the program, a stand-in in tests.
class ColumnDates {
public:
    virtual ~ColumnDates() = default;
    virtual int NumDates() const = 0;
    virtual ledra::Date DateOf(int column) const = 0;
    // The column of the date or of the first later one; negative when there is none.
    virtual int ColumnOnOrAfter(ledra::Date date) const = 0;
};

struct PaneRecord {
    // Lines whose positions lie further out are dropped on reading: they become pixels.
    static constexpr double PositionLimit = 16777216.0;

    PaneScaleSettings scale;
    std::string name;
    std::vector<UserLine> lines;

    // Reads the record; a line whose date has no column, or whose numbers are not finite or lie
    // beyond PositionLimit, is dropped.
    void read(Archive& ar, int version, const ColumnDates& dates);
    void write(Archive& ar, const ColumnDates& dates) const;
};

} // namespace chart
