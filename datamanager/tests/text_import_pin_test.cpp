// The import's whole output pinned byte for byte: a generated file of several thousand lines
// mixing good lines with every kind of problem, imported in both modes from a file; the log,
// the progress values and the database file afterwards must be exactly those recorded here. A
// change to the import's reading or writing that alters any of them fails this test.
#include "engine/text_updater.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace datamanager {
namespace {

using ledra::Date;
using testing::RecordingSink;
using testing::run_to_end;

// FNV-1a over eight bytes at a time: the database file is tens of megabytes.
std::uint64_t digest(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < bytes.size(); ++i)
        h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    return h;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Draws lines from tables of field texts: mostly the usual forms, now and then a rarer form the
// reader must treat exactly as before (other date forms, signs, exponents, garbage, overflow).
class LineMaker {
public:
    explicit LineMaker(std::uint64_t seed) : random_(seed) {}

    std::string line(bool dated) {
        std::vector<std::string> items;
        if (dated) items.push_back(pick(usual_dates, rare_dates));
        const bool futures = chance(15);
        if (futures) {
            items.push_back(pick({"1001", "1002", "635"}, {"1001.o", "1003"}));
            items.push_back(pick({"25/06/13", "25/06", "25/09/12", "25/03/04", "09/04/10"},
                                 {"2025-06-13", "25/06/13x", "2506", "25/13/01", "00/00", "0"}));
            items.push_back(pick({"0", "0", "-37000", "37500"}, {"0.5", "1e3", "+0", "-0", "x"}));
        } else {
            items.push_back(pick(usual_codes, rare_codes));
            items.push_back(pick({"00/00/00"}, {"0", "00/00", "0/0/0", "25/06/13"}));
            items.push_back(pick({"0"}, {"0.0", "+0", "12.5"}));
        }
        const int base = 1 + static_cast<int>(random_() % 50000);
        for (int k = 0; k < 4; ++k)
            items.push_back(price(base + static_cast<int>(random_() % 200) - 100));
        items.push_back(
            pick({std::to_string(random_() % 1000000), "0"}, {"123456789012", "1e20", "-5", "16777216", "12.5", "+7"}));
        items.push_back(futures ? std::to_string(random_() % 100000) : pick({"0"}, {"500", "-1", "40000"}));
        if (chance(10)) items.push_back(pick({"0", "3", "-2"}, {"99999", "-100", "3000000000", "1.5", "abc", "-"}));
        if (chance(3)) items.push_back("1");
        if (chance(3)) items.pop_back();

        std::string text;
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (k) text += pick({" "}, {"\t", "  ", " \t ", "\v", "\f"});
            text += items[k];
        }
        if (chance(2)) text = "  " + text + " \t";
        if (chance(1)) {
            text.resize(250 + random_() % 20, ' ');
            text += " 77 beyond the cut";
        }
        return text + (chance(20) ? "\r\n" : "\n");
    }

private:
    static inline const std::vector<std::string> usual_codes = {"7203", "9501", "6758", "5401", "6501",
                                                                "6502", "8001", "8002", "8003"};
    static inline const std::vector<std::string> rare_codes = {"7203.t",    "8004.o", "ト",        "東証一部", "\x81",
                                                               "123456789", "1301.",  "8005.\x01", "x",        "8006"};
    static inline const std::vector<std::string> usual_dates = {"25/03/03", "25/03/04", "25/03/05", "09/04/08"};
    static inline const std::vector<std::string> rare_dates = {
        "2025/03/05", "25-03-04", "250304", "20250303",  "9/4/6",    "25/3/5", "25/02/29",
        "25/03/08",   "xx/03/05", "25/03",  "25/ 03/05", "1300/1/1", "0905",   "25/03/05/1"};

    bool chance(int percent) { return static_cast<int>(random_() % 100) < percent; }

    std::string pick(const std::vector<std::string>& usual, const std::vector<std::string>& rare) {
        const std::vector<std::string>& from = chance(8) ? rare : usual;
        return from[random_() % from.size()];
    }

    std::string price(int whole) {
        switch (random_() % 40) {
        case 0:
            return std::to_string(whole) + ".5";
        case 1:
            return std::to_string(whole) + ".";
        case 2:
            return ".25";
        case 3:
            return std::to_string(whole) + "e1";
        case 4:
            return '+' + std::to_string(whole);
        case 5:
            return '-' + std::to_string(whole);
        case 6:
            return std::to_string(whole) + ".123456789";
        case 7:
            return "1e400";
        case 8:
            return "0x10";
        case 9:
            return "nan";
        case 10:
            return std::to_string(whole) + "000000";
        case 11:
            return "00000" + std::to_string(whole);
        default:
            return std::to_string(whole);
        }
    }

    std::mt19937_64 random_;
};

struct Pinned {
    std::uint64_t log, percents;
};

Pinned import_file(const std::string& text, Date date, bool register_first) {
    const std::string path = std::string(std::getenv("TMPDIR")) + "/prices.txt";
    std::ofstream(path, std::ios::binary) << text;
    std::ifstream in(path, std::ios::binary);
    RecordingSink sink;
    TextUpdater updater(sink);
    updater.set_source(&in, date, register_first);
    EXPECT_EQ(run_to_end(updater), 0u);
    std::string percents;
    for (int p : sink.percents())
        percents += std::to_string(p) + ",";
    return {digest(file_bytes(BackgroundProgressDialog::log_path())), digest(percents)};
}

TEST(TextImportPin, LogProgressAndDatabaseStayByteForByte) {
    LineMaker maker(66);
    std::string dated;
    for (int i = 0; i < 4000; ++i)
        dated += maker.line(true);
    dated.pop_back(); // the last line ends without its newline
    std::string one_day;
    for (int i = 0; i < 3000; ++i)
        one_day += maker.line(false);
    one_day += "\n9501 00/00/00 0 1 1 1 1 1 0\n"; // after the empty line nothing is read

    // Recorded when deliveries other than a day, a month or "00/00/00" came to be refused and a
    // line without the ex-rights column to store none.
    const Pinned dated_run = import_file(dated, Date(), false);
    EXPECT_EQ(dated_run.log, 7045494889823102645ull);
    EXPECT_EQ(dated_run.percents, 6883080206628628430ull);
    const Pinned new_day_run = import_file(one_day, Date(2025, 3, 6), true);
    EXPECT_EQ(new_day_run.log, 15143549086373010014ull);
    EXPECT_EQ(new_day_run.percents, 9461530841033831174ull);
    EXPECT_EQ(digest(file_bytes(std::getenv("STOCKDATAPATH"))), 15175717510487126852ull);
}

} // namespace
} // namespace datamanager
