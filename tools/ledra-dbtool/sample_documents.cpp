// The sample chart and name group placed beside the database.
#include "sample_documents.h"

#include <platform/file_io.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace dbtool {

namespace {

// The sample chart: the index's four prices with its 25- and 75-day moving averages in one pane
// (a version-6 daily chart file; titles left to the series).
class SampleChart {
public:
    std::string bytes() const { return out_; }

    SampleChart() {
        out_ = ";!lumbin\n";
        out_ += static_cast<char>(6); // version
        int32(0);                     // daily
        int32(1);                     // one pane
        int32(3);                     // three series
        series(0, 0, 0);              // four prices
        series(11, 25, 1);            // moving averages: period, multiplier
        series(11, 75, 1);
        out_.append(32, '\0'); // automatic linear scale
        out_ += '\0';          // no pane name
        int32(0);              // no lines
    }

private:
    void int32(std::int32_t v) {
        for (int k = 0; k < 4; ++k)
            out_ += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
    }
    void float64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int k = 0; k < 8; ++k)
            out_ += static_cast<char>((bits >> (8 * k)) & 0xFF);
    }
    // The 104-byte definition record of the index "1000", then an empty title.
    void series(std::int32_t id, double p1, double p2) {
        int32(0);                               // leading field
        out_ += std::string("1000\0\0\0\0", 8); // code
        out_.append(12, '\0');                  // kind, market, delivery, strike
        out_.append(20, '\0');                  // no second instrument
        out_.append(4, '\0');
        float64(p1);
        float64(p2);
        float64(0);
        int32(id);
        out_ += std::string("\1\0\0\0", 4); // visible
        for (int pen = 0; pen < 2; ++pen) {
            int32(0);  // solid
            int32(1);  // width
            int32(-1); // automatic colour
        }
        out_.append(2, '\0'); // title
    }

    std::string out_;
};

// The sample name group: a few demo stocks, the index and the index futures following the
// nearest and the most distant contract, in the charting program's text form.
const char SampleNameGroup[] = "1000\t00/00/00\t0\t\n"
                               "1301\t00/00/00\t0\t\n"
                               "1328\t00/00/00\t0\t\n"
                               "1355\t00/00/00\t0\t\n"
                               "1382\t00/00/00\t0\t\n"
                               "1001\t1\t0\t\n"
                               "1001\t-1\t0\t\n";

// Empty when written or already there (it stays as it is), else what failed.
std::string write_if_missing(const std::filesystem::path& file, const std::string& bytes) {
    const int error = platform::create_file(file.string(), bytes, platform::DocumentMode);
    return error == 0 || error == EEXIST ? std::string() : file.string() + ": " + std::strerror(error);
}

} // namespace

std::string write_sample_documents(const std::string& folder) {
    const std::filesystem::path dir(folder.empty() ? "." : folder);
    std::string error = write_if_missing(dir / reinterpret_cast<const char*>(u8"移動平均.lqg"), SampleChart().bytes());
    if (error.empty())
        error = write_if_missing(dir / reinterpret_cast<const char*>(u8"お気に入り.lqn"), SampleNameGroup);
    return error;
}

} // namespace dbtool
