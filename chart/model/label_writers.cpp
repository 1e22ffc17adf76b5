#include "model/label_writers.h"

#include "model/number_text.h"

namespace chart {

namespace {

enum class Form {
    Constant,    // R(p1)
    Price,       // [I(p1) U "前"] name [" " R(p2) "倍"]
    Extreme,     // [I(p2) U "前"] I(p1) U name [" " R(p3) "倍"]
    Period,      // I(p1) U name
    PeriodTimes, // I(p1) U name [" " R(p2) "倍"]
    Band,        // I(p1) U ["+"] R(p2) "σ"
    Parenthesis, // name I(p1)[,I(p2)[,I(p3)]] U ")"
    WaveRate,    // name R(p1) "%)"
    StopReverse, // name R(p1) "," R(p2) ")"
    Fixed,       // name
};

struct LabelRow {
    int row;
    Form form;
    const char* name;
    int count; // the numbers of a Parenthesis label
};

constexpr LabelRow LabelRows[] = {
    {1, Form::Constant, "", 0},
    {2, Form::Price, "始値", 0},
    {3, Form::Price, "高値", 0},
    {4, Form::Price, "安値", 0},
    {5, Form::Price, "終値", 0},
    {6, Form::Price, "終値(呼値)", 0},
    {7, Form::Price, "出来高", 0},
    {8, Form::Price, "建玉数", 0},
    {9, Form::Extreme, "高値", 0},
    {10, Form::Extreme, "安値", 0},
    {11, Form::PeriodTimes, "平均", 0},
    {12, Form::PeriodTimes, "指数平均", 0},
    {13, Form::Band, "σ", 0},
    {14, Form::Period, "かい離率", 0},
    {15, Form::Period, "モメンタム", 0},
    {16, Form::Period, "変化率", 0},
    {17, Form::Period, "HV", 0},
    {18, Form::Period, "サイコロジカル", 0},
    {19, Form::Parenthesis, "FastK%(", 1},
    {20, Form::Parenthesis, "FastD%(", 2},
    {21, Form::Parenthesis, "SlowD%(", 3},
    {22, Form::Parenthesis, "%R(", 1},
    {23, Form::Parenthesis, "MACD(", 2},
    {24, Form::Parenthesis, "MACDシグナル(", 3},
    {25, Form::Parenthesis, "MACDヒストグラム(", 3},
    {26, Form::Parenthesis, "RSI(", 1},
    {27, Form::Parenthesis, "RCI(", 1},
    {28, Form::WaveRate, "TW変化率(", 0},
    {29, Form::Parenthesis, "+DI(", 1},
    {30, Form::Parenthesis, "-DI(", 1},
    {31, Form::Parenthesis, "DX(", 1},
    {32, Form::Parenthesis, "ADX(", 2},
    {33, Form::Parenthesis, "ADXR(", 3},
    {34, Form::StopReverse, "SAR(", 0},
    {35, Form::Fixed, "転換線", 0},
    {36, Form::Fixed, "基準線", 0},
    {37, Form::Fixed, "先行スパン1", 0},
    {38, Form::Fixed, "先行スパン2", 0},
    {39, Form::Fixed, "遅行スパン", 0},
    {40, Form::PeriodTimes, "出来高平均", 0},
    {41, Form::Fixed, "OBV", 0},
    {42, Form::Period, "VR", 0},
    {43, Form::Period, "和光VR", 0},
    {44, Form::Fixed, "理論価格", 0},
    {45, Form::Fixed, "IV", 0},
};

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
    const char* unit = StepUnitName(step);
    for (const LabelRow& r : LabelRows) {
        if (r.row != row) continue;
        switch (r.form) {
        case Form::Constant:
            WriteRealOrMarker(out, p1);
            break;
        case Form::Price:
            write_delay(out, unit, p1);
            out << r.name;
            write_times(out, p2);
            break;
        case Form::Extreme:
            write_delay(out, unit, p2);
            WriteIntOrMarker(out, p1) << unit << r.name;
            write_times(out, p3);
            break;
        case Form::Period:
            WriteIntOrMarker(out, p1) << unit << r.name;
            break;
        case Form::PeriodTimes:
            WriteIntOrMarker(out, p1) << unit << r.name;
            write_times(out, p2);
            break;
        case Form::Band:
            WriteIntOrMarker(out, p1) << unit;
            if (p2 >= 0) out << '+';
            WriteRealOrMarker(out, p2) << r.name;
            break;
        case Form::Parenthesis: {
            const double p[3] = {p1, p2, p3};
            out << r.name;
            for (int k = 0; k < r.count; ++k)
                WriteIntOrMarker(k ? out << ',' : out, p[k]);
            out << unit << ')';
            break;
        }
        case Form::WaveRate:
            WriteRealOrMarker(out << r.name, p1) << "%)";
            break;
        case Form::StopReverse:
            WriteRealOrMarker(WriteRealOrMarker(out << r.name, p1) << ',', p2) << ')';
            break;
        case Form::Fixed:
            out << r.name;
            break;
        }
        break;
    }
    return out;
}

} // namespace chart
