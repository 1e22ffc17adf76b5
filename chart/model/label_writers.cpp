#include "model/label_writers.h"

#include "model/number_text.h"

namespace chart {

namespace {

// " 2倍" after the name when the multiplier is not 1.
void write_times(std::ostream& out, double p) {
    if (p != 1) WriteRealOrMarker(out << ' ', p) << "倍";
}

// "5日前" before the name when there is a delay.
void write_delay(std::ostream& out, const char* unit, double p) {
    if (p != 0) WriteIntOrMarker(out, p) << unit << "前";
}

} // namespace

std::ostream& WriteIntOrMarker(std::ostream& out, double p) {
    return out << (p == VariableParameter ? std::string("?") : truncated_text(p));
}

std::ostream& WriteRealOrMarker(std::ostream& out, double p) {
    return out << (p == VariableParameter ? std::string("?") : real_text(p));
}

std::ostream& WriteIndicatorLabel(int row, std::ostream& out, int step, double p1, double p2, double p3) {
    if (row < 0 || row >= IndicatorCount) return out;
    const char* unit = StepUnitName(step);
    const LabelForm& r = IndicatorRowOf(row).label;
    switch (r.shape) {
    case LabelShape::None:
        break;
    case LabelShape::Constant:
        WriteRealOrMarker(out, p1);
        break;
    case LabelShape::Price:
        write_delay(out, unit, p1);
        out << r.name;
        write_times(out, p2);
        break;
    case LabelShape::Extreme:
        write_delay(out, unit, p2);
        WriteIntOrMarker(out, p1) << unit << r.name;
        write_times(out, p3);
        break;
    case LabelShape::Period:
        WriteIntOrMarker(out, p1) << unit << r.name;
        break;
    case LabelShape::PeriodTimes:
        WriteIntOrMarker(out, p1) << unit << r.name;
        write_times(out, p2);
        break;
    case LabelShape::Band:
        WriteIntOrMarker(out, p1) << unit;
        if (p2 >= 0) out << '+';
        WriteRealOrMarker(out, p2) << r.name;
        break;
    case LabelShape::Parenthesis: {
        const double p[3] = {p1, p2, p3};
        out << r.name;
        for (int k = 0; k < r.count; ++k)
            WriteIntOrMarker(k ? out << ',' : out, p[k]);
        out << unit << ')';
        break;
    }
    case LabelShape::WaveRate:
        WriteRealOrMarker(out << r.name, p1) << "%)";
        break;
    case LabelShape::StopReverse:
        WriteRealOrMarker(WriteRealOrMarker(out << r.name, p1) << ',', p2) << ')';
        break;
    case LabelShape::Fixed:
        out << r.name;
        break;
    }
    return out;
}

} // namespace chart
