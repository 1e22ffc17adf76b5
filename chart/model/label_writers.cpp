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
    {indicator::Constant, Form::Constant, "", 0},
    {indicator::Open, Form::Price, "始値", 0},
    {indicator::High, Form::Price, "高値", 0},
    {indicator::Low, Form::Price, "安値", 0},
    {indicator::Close, Form::Price, "終値", 0},
    {indicator::VolumeBars, Form::Price, "終値(呼値)", 0},
    {indicator::VolumeLine, Form::Price, "出来高", 0},
    {indicator::OpenInterest, Form::Price, "建玉数", 0},
    {indicator::PeriodHigh, Form::Extreme, "高値", 0},
    {indicator::PeriodLow, Form::Extreme, "安値", 0},
    {indicator::MovingAverage, Form::PeriodTimes, "平均", 0},
    {indicator::ExpMovingAverage, Form::PeriodTimes, "指数平均", 0},
    {indicator::BollingerBand, Form::Band, "σ", 0},
    {indicator::Divergence, Form::Period, "かい離率", 0},
    {indicator::Momentum, Form::Period, "モメンタム", 0},
    {indicator::RateOfChange, Form::Period, "変化率", 0},
    {indicator::Volatility, Form::Period, "HV", 0},
    {indicator::PsychologicalLine, Form::Period, "サイコロジカル", 0},
    {indicator::StochasticsFastK, Form::Parenthesis, "FastK%(", 1},
    {indicator::StochasticsFastD, Form::Parenthesis, "FastD%(", 2},
    {indicator::StochasticsSlowD, Form::Parenthesis, "SlowD%(", 3},
    {indicator::PercentageRange, Form::Parenthesis, "%R(", 1},
    {indicator::MACD, Form::Parenthesis, "MACD(", 2},
    {indicator::MACDSignal, Form::Parenthesis, "MACDシグナル(", 3},
    {indicator::MACDHistogram, Form::Parenthesis, "MACDヒストグラム(", 3},
    {indicator::RelativeStrengthIndex, Form::Parenthesis, "RSI(", 1},
    {indicator::RankCorrelationIndex, Form::Parenthesis, "RCI(", 1},
    {indicator::DeltaTW, Form::WaveRate, "TW変化率(", 0},
    {indicator::PlusDirectional, Form::Parenthesis, "+DI(", 1},
    {indicator::MinusDirectional, Form::Parenthesis, "-DI(", 1},
    {indicator::DirectionalIndex, Form::Parenthesis, "DX(", 1},
    {indicator::AverageDirectionalIndex, Form::Parenthesis, "ADX(", 2},
    {indicator::AverageDirectionalIndexRating, Form::Parenthesis, "ADXR(", 3},
    {indicator::StopAndReverse, Form::StopReverse, "SAR(", 0},
    {indicator::IchimokuConversionLine, Form::Fixed, "転換線", 0},
    {indicator::IchimokuBaseLine, Form::Fixed, "基準線", 0},
    {indicator::IchimokuLeadingSpan1, Form::Fixed, "先行スパン1", 0},
    {indicator::IchimokuLeadingSpan2, Form::Fixed, "先行スパン2", 0},
    {indicator::IchimokuLaggingSpan, Form::Fixed, "遅行スパン", 0},
    {indicator::VolumeAverage, Form::PeriodTimes, "出来高平均", 0},
    {indicator::OnBalanceVolume, Form::Fixed, "OBV", 0},
    {indicator::VolumeRatio, Form::Period, "VR", 0},
    {indicator::WakoVolumeRatio, Form::Period, "和光VR", 0},
    {indicator::OptionFairValue, Form::Fixed, "理論価格", 0},
    {indicator::OptionImpliedVolatility, Form::Fixed, "IV", 0},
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
