#include "model/indicator_catalog.h"

#include "model/label_writers.h"
#include "model/script_writers.h"

namespace chart {

// Its address is the marker; the text is empty so that a caption shown unresolved shows nothing.
const char StepUnitMarker[] = "";

namespace {

constexpr double Absent = AbsentParameter;
constexpr const char* Step = StepUnitMarker;

} // namespace

// Rows in id order: defaults, captions (before parameter 1; units of parameters 1 to 3), base
// level, condition-language writer, title writer.
const IndicatorCatalogEntry IndicatorCatalog[IndicatorCount] = {
    /*  0 */ {{Absent, Absent, Absent}, {nullptr, nullptr, nullptr, nullptr}, BaseNone, nullptr, nullptr},
    /*  1 */ {{0, Absent, Absent}, {nullptr, nullptr, nullptr, nullptr}, BaseNone, nullptr, &WriteRowLabel<1>},
    /*  2 */ {{0, 1, Absent}, {"期間", Step, "倍", nullptr}, BaseFourPrices, &WriteRowScript<2>, &WriteRowLabel<2>},
    /*  3 */ {{0, 1, Absent}, {"期間", Step, "倍", nullptr}, BaseFourPrices, &WriteRowScript<3>, &WriteRowLabel<3>},
    /*  4 */ {{0, 1, Absent}, {"期間", Step, "倍", nullptr}, BaseFourPrices, &WriteRowScript<4>, &WriteRowLabel<4>},
    /*  5 */ {{0, 1, Absent}, {"期間", Step, "倍", nullptr}, BaseClose, &WriteRowScript<5>, &WriteRowLabel<5>},
    /*  6 */ {{0, 1, Absent}, {"期間", Step, "倍", nullptr}, BaseVolume, &WriteRowScript<6>, &WriteRowLabel<6>},
    /*  7 */ {{0, 1, Absent}, {"期間", Step, "倍", nullptr}, BaseVolume, &WriteRowScript<7>, &WriteRowLabel<7>},
    /*  8 */ {{0, 1, Absent}, {"期間", Step, "倍", nullptr}, BaseOpenInterest, &WriteRowScript<8>, &WriteRowLabel<8>},
    /*  9 */ {{20, 0, 1}, {"期間", Step, Step, "倍"}, BaseFourPrices, &WriteRowScript<9>, &WriteRowLabel<9>},
    /* 10 */ {{20, 0, 1}, {"期間", Step, Step, "倍"}, BaseFourPrices, &WriteRowScript<10>, &WriteRowLabel<10>},
    /* 11 */ {{13, 1, Absent}, {"期間", Step, "倍", nullptr}, BaseClose, &WriteRowScript<11>, &WriteRowLabel<11>},
    /* 12 */ {{13, 1, Absent}, {"期間", Step, "倍", nullptr}, BaseClose, &WriteRowScript<12>, &WriteRowLabel<12>},
    /* 13 */ {{13, 1, Absent}, {"期間", Step, "倍", nullptr}, BaseClose, &WriteRowScript<13>, &WriteRowLabel<13>},
    /* 14 */
    {{13, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseClose, &WriteRowScript<14>, &WriteRowLabel<14>},
    /* 15 */
    {{5, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseClose, &WriteRowScript<15>, &WriteRowLabel<15>},
    /* 16 */
    {{5, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseClose, &WriteRowScript<16>, &WriteRowLabel<16>},
    /* 17 */
    {{10, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseClose, &WriteRowScript<17>, &WriteRowLabel<17>},
    /* 18 */
    {{12, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseClose, &WriteRowScript<18>, &WriteRowLabel<18>},
    /* 19 */
    {{5, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseFourPrices, &WriteRowScript<19>, &WriteRowLabel<19>},
    /* 20 */ {{5, 3, Absent}, {"期間", Step, Step, nullptr}, BaseFourPrices, &WriteRowScript<20>, &WriteRowLabel<20>},
    /* 21 */ {{5, 3, 3}, {"期間", Step, Step, Step}, BaseFourPrices, &WriteRowScript<21>, &WriteRowLabel<21>},
    /* 22 */
    {{10, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseFourPrices, &WriteRowScript<22>, &WriteRowLabel<22>},
    /* 23 */ {{12, 26, Absent}, {"期間", Step, Step, nullptr}, BaseClose, &WriteRowScript<23>, &WriteRowLabel<23>},
    /* 24 */ {{12, 26, 9}, {"期間", Step, Step, Step}, BaseClose, &WriteRowScript<24>, &WriteRowLabel<24>},
    /* 25 */ {{12, 26, 9}, {"期間", Step, Step, Step}, BaseClose, &WriteRowScript<25>, &WriteRowLabel<25>},
    /* 26 */
    {{14, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseClose, &WriteRowScript<26>, &WriteRowLabel<26>},
    /* 27 */
    {{5, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseClose, &WriteRowScript<27>, &WriteRowLabel<27>},
    /* 28 */
    {{25, Absent, Absent}, {"波動率", "%", nullptr, nullptr}, BaseClose, &WriteRowScript<28>, &WriteRowLabel<28>},
    /* 29 */
    {{14, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseFourPrices, &WriteRowScript<29>, &WriteRowLabel<29>},
    /* 30 */
    {{14, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseFourPrices, &WriteRowScript<30>, &WriteRowLabel<30>},
    /* 31 */
    {{14, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseFourPrices, &WriteRowScript<31>, &WriteRowLabel<31>},
    /* 32 */ {{14, 14, Absent}, {"期間", Step, Step, nullptr}, BaseFourPrices, &WriteRowScript<32>, &WriteRowLabel<32>},
    /* 33 */ {{14, 14, 14}, {"期間", Step, Step, Step}, BaseFourPrices, &WriteRowScript<33>, &WriteRowLabel<33>},
    /* 34 */
    {{0.02, 0.2, Absent},
     {"加速因子", nullptr, nullptr, nullptr},
     BaseFourPrices,
     &WriteRowScript<34>,
     &WriteRowLabel<34>},
    /* 35 */
    {{9, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseFourPrices, &WriteRowScript<35>, &WriteRowLabel<35>},
    /* 36 */
    {{26, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseFourPrices, &WriteRowScript<36>, &WriteRowLabel<36>},
    /* 37 */ {{9, 26, 26}, {"期間", Step, Step, Step}, BaseFourPrices, &WriteRowScript<37>, &WriteRowLabel<37>},
    /* 38 */ {{52, 26, Absent}, {"期間", Step, Step, nullptr}, BaseFourPrices, &WriteRowScript<38>, &WriteRowLabel<38>},
    /* 39 */
    {{26, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseClose, &WriteRowScript<39>, &WriteRowLabel<39>},
    /* 40 */ {{13, 1, Absent}, {"期間", Step, "倍", nullptr}, BaseVolume, &WriteRowScript<40>, &WriteRowLabel<40>},
    /* 41 */
    {{Absent, Absent, Absent},
     {nullptr, nullptr, nullptr, nullptr},
     BaseVolume,
     &WriteRowScript<41>,
     &WriteRowLabel<41>},
    /* 42 */
    {{25, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseVolume, &WriteRowScript<42>, &WriteRowLabel<42>},
    /* 43 */
    {{26, Absent, Absent}, {"期間", Step, nullptr, nullptr}, BaseVolume, &WriteRowScript<43>, &WriteRowLabel<43>},
    /* 44 */ {{Absent, Absent, Absent}, {nullptr, nullptr, nullptr, nullptr}, BaseClose, nullptr, &WriteRowLabel<44>},
    /* 45 */ {{Absent, Absent, Absent}, {nullptr, nullptr, nullptr, nullptr}, BaseClose, nullptr, &WriteRowLabel<45>},
    /* 46 */ {{1, Absent, Absent}, {"倍率", "倍", nullptr, nullptr}, BaseNone, nullptr, nullptr},
    /* 47 */ {{1, Absent, Absent}, {"倍率", "倍", nullptr, nullptr}, BaseNone, nullptr, nullptr},
};

const char* StepUnitName(int step) {
    static constexpr const char* words[] = {"日", "週", "か月", "", "", "", "年"};
    // Search conditions hand over a step read from their file: anything else has no word.
    if (step < 0 || step > 6) return "";
    return words[step];
}

const char* ResolveCaption(const char* caption, int step) {
    return caption == StepUnitMarker ? StepUnitName(step) : caption;
}

} // namespace chart
