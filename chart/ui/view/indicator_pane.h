#pragma once
// The pane of a chart document: a chart pane with a name, the scale settings read from the
// chart file and the straight lines the user drew on it. Lines are held in column positions and
// values, so they follow scrolling, column width and rescaling.
#include "view/chart_pane.h"

#include <model/pane_record.h>

#include <list>
#include <string>
#include <vector>

namespace chart {

class IndicatorPane : public ChartPane {
public:
    IndicatorPane() = default;
    // Takes the stored scale, name and lines of a record read from the chart file.
    explicit IndicatorPane(const PaneRecord& record);

    void GetStoredScale(PaneScaleSettings& settings) override { settings = storedScale_; }
    std::string GetName() const override { return name_; }
    void SetName(const std::string& name) override { name_ = name; }
    // The series, then the straight lines in the default pen, then a line being drawn.
    void Draw(platform::ui::Canvas& dc, int from, int to) override;

    // The record to save: the live scale settings, the name and the lines.
    PaneRecord Record() const;

    // Drawing a line with the mouse (client coordinates).
    void BeginLine(int kind, int x, int y);
    // Moves the rubber band's end; the old and the new segment are repainted within `clip`.
    void TrackLine(const platform::ui::Rect& clip, int x, int y);
    // Appends the line from the start point to (x, y) and ends the rubber band.
    void EndLine(int kind, int x, int y);

    // Selects the first straight line within 4 pixels of the point, or none.
    void HitTest(int x, int y);
    void DeleteLine(const UserLine* line);
    void DeleteAllLines();
    // Puts back lines kept across a change of the columns (the selection is dropped).
    void SetLines(const std::vector<UserLine>& lines);
    const UserLine* GetSelectedLine() const { return selected_; }
    const std::list<UserLine>& GetLines() const { return lines_; }

private:
    struct Segment {
        int x1, y1, x2, y2;
    };
    Segment ToClient(const UserLine& line) const;
    void InvalidateSegment(const platform::ui::Rect& clip, int x2, int y2);

    PaneScaleSettings storedScale_;
    std::string name_;
    std::list<UserLine> lines_;
    const UserLine* selected_ = nullptr;
    int rubberKind_ = 0;
    platform::ui::Point start_;
    platform::ui::Point current_;
};

} // namespace chart
