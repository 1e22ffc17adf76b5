/*
 * Reads and writes chart files: a header, then for each pane its series records followed by one
 * pane record. ReadChartFileHeader must run first, since the version it returns tells ReadPanes
 * how to decode the records. Reading creates series through the environment and collects them in
 * the pending lists, while writing takes them from a PaneList and uses the current version.
 */
#include "model/chart_file.h"

#include "model/archive_string.h"
#include "model/binary_document_header.h"
#include "model/migrate_indicator_index.h"

#include <algorithm>

namespace chart {

namespace {

constexpr bool is_chart_step(std::int32_t step) {
    return step == DailyStep || step == WeeklyStep || step == MonthlyStep || step == YearlyStep;
}

// Versions 2 and 3 kept the step in the leading field of each series record: the first one
// lies after the pane count and the first group's series count.
std::int32_t leading_field_of_first_series(const Archive& ar) {
    // Looks ahead on a copy, so that ar still stands at the pane count when ReadPanes starts. The
    // 8 skipped bytes are the two 32-bit counts.
    Archive ahead = ar;
    ahead.skip(8);
    return ahead.read_int32();
}

// One series record; none when its id is unknown (the record is skipped).
std::unique_ptr<ChartSeries> read_series(Archive& ar, int version, ChartFileEnvironment& environment) {
    SeriesDefinition definition;
    definition.Reset();
    definition.read_record(ar);
    int id = definition.id;
    if (version < BinaryDocumentHeader::CurrentVersion &&
        MigrateIndicatorIndex(id, definition.p1, definition.p2, definition.p3, version, false))
        environment.TurnOnBarchart();
    // The migrated id must be in place before the next line, where its sign decides whether a
    // ProgID follows in the archive.
    definition.id = id;
    if (definition.id < 0) definition.progId = ReadArchiveString(ar);
    definition.title = ReadArchiveString(ar);
    std::unique_ptr<ChartSeries> series = environment.CreateSeries(definition);
    // Both texts have been read by now, so the archive stands at the next record even though this
    // series is dropped.
    if (!series) environment.ReportUnknownSeries(definition);
    return series;
}

} // namespace

ChartFileHeader ReadChartFileHeader(Archive& ar, int pendingKind) {
    const BinaryDocumentHeader header = BinaryDocumentHeader::read(ar);
    ChartFileHeader result{header.version, pendingKind};
    if (header.version < BinaryDocumentHeader::OldestVersion || header.version > BinaryDocumentHeader::CurrentVersion)
        throw ArchiveException(ArchiveException::badSchema);
    // A pending kind of 0 or more overrides the file: with 1 the chart opens as weekly whatever is
    // stored. With -1, version 3 looks into the first series record and version 4 uses the
    // header's kind. A stored 5, a search-condition file, fails the step check below.
    if (pendingKind < 0)
        result.step = header.version >= BinaryDocumentHeader::FirstVersionWithKind ? header.kind
                                                                                   : leading_field_of_first_series(ar);
    if (!is_chart_step(result.step)) throw ArchiveException(ArchiveException::badSchema);
    return result;
}

int ReadPanes(Archive& ar, int version, PendingPanes& pending, ChartFileEnvironment& environment) {
    const std::int32_t paneCount = ar.read_int32();
    int built = 0;
    // Counts below 1 still read one group; no count sizes anything before its records are read.
    for (std::int64_t pane = 0; pane < std::max<std::int64_t>(paneCount, 1); ++pane) {
        const std::int32_t seriesCount = ar.read_int32();
        bool any = false;
        for (std::int64_t i = 0; i < std::max<std::int64_t>(seriesCount, 1); ++i) {
            std::unique_ptr<ChartSeries> series = read_series(ar, version, environment);
            if (!series) continue;
            pending.AppendSeries(std::move(series));
            any = true;
        }
        auto record = std::make_unique<PaneRecord>();
        // Read even when the group gave no series, because the next group starts behind it. Such a
        // pane is then dropped without being counted: three groups with one wholly unknown return
        // 2.
        record->read(ar, version, environment.Dates());
        if (!any) continue;
        pending.ClosePane(std::move(record));
        ++built;
    }
    return built;
}

void WriteChartFile(Archive& ar, int step, const PaneList& panes, const ColumnDates& dates) {
    BinaryDocumentHeader::write(ar, step);
    WritePanes(ar, panes, dates);
}

void WritePanes(Archive& ar, const PaneList& panes, const ColumnDates& dates) {
    const int paneCount = panes.PaneCount();
    ar.write_int32(paneCount);
    for (int pane = 0; pane < paneCount; ++pane) {
        const int seriesCount = panes.SeriesCount(pane);
        ar.write_int32(seriesCount);
        for (int i = 0; i < seriesCount; ++i) {
            ChartSeries& series = panes.Series(pane, i);
            SeriesDefinition definition;
            // A series without a definition still writes a reset record, so the number of records
            // matches the count written above.
            definition.Reset();
            if (const SeriesDefinition* own = series.Definition()) definition = *own;
            // Visibility comes from the live series, not from its definition, so the file holds
            // the state at saving.
            definition.visible = series.IsVisible();
            definition.write_record(ar);
            // Same order and condition as in read_series; changing one side alone would shift
            // everything read after it.
            if (definition.id < 0) WriteArchiveString(ar, definition.progId);
            WriteArchiveString(ar, definition.title);
        }
        panes.Record(pane).write(ar, dates);
    }
}

} // namespace chart
