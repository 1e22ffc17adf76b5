// Every catalogue row's condition-language lines, with its default parameters, run by the real
// search tool over the sixty-day fixture (sixty_days.desc, last day 2020-03-27): each program must
// run without a message.
#include "model/indicator_catalog.h"

#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace chart {
namespace {

// The base price series a condition program defines before the lines of a row of that level.
std::string base_series(int level) {
    std::string lines;
    if (level >= BaseFourPrices)
        lines += "(SET 'O (SEQUENCE 'UNITADJUSTEDOPEN *BASE-STOCK* T))\n"
                 "(SET 'H (SEQUENCE 'UNITADJUSTEDHIGH *BASE-STOCK* T))\n"
                 "(SET 'L (SEQUENCE 'UNITADJUSTEDLOW *BASE-STOCK* T))\n";
    if (level >= BaseClose) lines += "(SET 'C (SEQUENCE 'UNITADJUSTEDCLOSE *BASE-STOCK* T))\n";
    if (level >= BaseVolume) lines += "(SET 'V (SEQUENCE 'UNITADJUSTEDVOLUME *BASE-STOCK* T))\n";
    if (level >= BaseOpenInterest) lines += "(SET 'OI (SEQUENCE 'OPENINTEREST *BASE-STOCK* T))\n";
    return lines;
}

TEST(ConditionLines, EveryRowRunsInTheSearchTool) {
    for (int row = 0; row < IndicatorCount; ++row) {
        const IndicatorCatalogEntry& entry = IndicatorCatalog[row];
        if (!entry.scriptWriter) continue;
        std::ostringstream program;
        program << base_series(entry.baseLevel);
        std::string node;
        int index = -1;
        entry.scriptWriter(program, node, index, "R0L", entry.defaults[0], entry.defaults[1], entry.defaults[2]);
        EXPECT_EQ(index, -1) << "row " << row;
        program << "(SEQUENCE 'REALSEQUENCECONSTANTGREATER R0L 0 1)\n";
        const std::string path = "row" + std::to_string(row) + ".sv";
        std::ofstream(path, std::ios::binary) << program.str();
        const testing_support::ProgramRun run =
            testing_support::run_suite_program("sievescan", {"-q", "-d", "20/03/27", path});
        EXPECT_EQ(run.exit_code, 0) << "row " << row << "\n" << program.str() << run.err;
        EXPECT_EQ(run.err, "") << "row " << row << "\n" << program.str();
    }
}

} // namespace
} // namespace chart
