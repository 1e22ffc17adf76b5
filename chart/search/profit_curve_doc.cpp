/*
 * Loads, combines and saves profit reports held in parallel arrays, where one index selects a
 * curve, its position counts, its variable value and its statistics. Opening reads the whole text
 * under a size limit, parses it from memory and then lets PrepareCurves derive the common ranges
 * and the statistic texts. Adding reports changes curve 0 and its position counts, so it ends with
 * the same PrepareCurves call before the host is told to update. Entries at or above curveCount_
 * are not part of the document.
 */
#include "profit_curve_doc.h"

#include <sys/stat.h>

#include <cfloat>
#include <fstream>
#include <iterator>
#include <sstream>

namespace chart {

namespace {

// Starting value for the search of the smallest first position, and the upper bound passed when a
// curve's extremes are taken. The header initialises firstPosition_ with the same number.
constexpr int NoPosition = 8192;

std::optional<long long> ModificationTime(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<long long>(st.st_mtime);
}

} // namespace

// Reads in 64 KiB blocks and checks the limit after each one, so the text can exceed the limit by
// at most one block before it is dropped.
std::optional<std::string> ReadReportText(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buffer[65536];
    // The last block is usually short: read then reports failure, but gcount still holds the bytes
    // that arrived, and they must be appended.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > limit) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return text;
}

// -FLT_MAX in the array stands for a curve without a variable value.
std::optional<float> ProfitCurveDoc::Variable(int curve) const {
    if (variables_[curve] == -FLT_MAX) return std::nullopt;
    return variables_[curve];
}

// The first curve decides success. A later curve that cannot be read just ends the list, and the
// curves before it are kept.
bool ProfitCurveDoc::Read(std::istream& is) {
    curveCount_ = 0;
    if (curves_[0].read(is, positions_[0], &variables_[0]) < 0) return false;
    curveCount_ = 1;
    // The end of the text ends the list: read answers 0 there, not a negative result.
    while (curveCount_ < MaxCurves) {
        is >> std::ws;
        if (is.eof() || !is) break;
        if (curves_[curveCount_].read(is, positions_[curveCount_], &variables_[curveCount_]) < 0) break;
        ++curveCount_;
    }
    PrepareCurves();
    return true;
}

bool ProfitCurveDoc::OnOpenDocument(const std::string& path) {
    curveCount_ = 0;
    const auto text = ReadReportText(path, MaxReportBytes);
    bool ok = false;
    if (text) {
        std::istringstream is(*text);
        // A blank file holds no curve even though the reader would take it as an empty one.
        is >> std::ws;
        ok = !is.eof() && Read(is);
    }
    if (!ok) {
        curveCount_ = 0;
        host_.Ask("結果を開けませんでした。", platform::MbButtons::Ok, platform::MbIcon::Warning);
        return false;
    }
    // Taken over only after a good read, so a failed open leaves the former path in place.
    path_ = path;
    return true;
}

bool ProfitCurveDoc::Write(std::ostream& os) const {
    for (int i = 0; i < curveCount_; ++i) {
        if (curves_[i].show(os, &positions_[i], nullptr) < 0) return false;
    }
    os.flush();
    return static_cast<bool>(os);
}

bool ProfitCurveDoc::OnSaveDocument(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (!Write(out)) return false;
    // Closing before the test brings out errors that appear only when the buffered data is
    // written.
    out.close();
    return !out.fail();
}

// Must run after each change to the curves, since the ranges and texts are stored and not computed
// on request. Curves without trades leave the ranges alone.
void ProfitCurveDoc::PrepareCurves() {
    firstPosition_ = NoPosition;
    lastPosition_ = 0;
    minValue_ = FLT_MAX;
    maxValue_ = -FLT_MAX;
    for (int i = 0; i < curveCount_; ++i) {
        const auto& curve = curves_[i];
        if (curve.num_trades() > 0) {
            firstPosition_ = std::min(firstPosition_, curve.begin());
            lastPosition_ = std::max(lastPosition_, curve.end());
            minValue_ = std::min(minValue_, curve.min(0, NoPosition));
            maxValue_ = std::max(maxValue_, curve.max(0, NoPosition));
            for (int k = 0; k < StatisticCount; ++k) {
                std::ostringstream os;
                curve.show_statistics(os, k);
                statistics_[i][k] = os.str();
            }
        } else {
            statistics_[i][0] = "(取引なし)";
        }
    }
    // Without a single trade the value range becomes 0 to 0, while the positions stay at 8192 and
    // 0, a first position above the last.
    if (minValue_ == FLT_MAX) minValue_ = maxValue_ = 0;
}

void ProfitCurveDoc::AddReports() {
    using platform::MbAnswer;
    using platform::MbButtons;
    using platform::MbIcon;
    if (curveCount_ >= 2 && host_.Ask("この成績ファイルには複数の損益曲線を含みます。先頭だけに加算します。",
                                      MbButtons::OkCancel, MbIcon::Information) == MbAnswer::Cancel)
        return;
    const auto chosen = host_.ChooseReports();
    if (!chosen) return;
    // Without a file of its own the document counts as time 0, so the age question below is not
    // asked.
    const long long ownTime = ModificationTime(path_).value_or(0);
    for (const auto& path : *chosen) {
        if (path == path_) {
            const auto answer = host_.Ask(path + " は加算元の成績ファイルと同じです。もう一度加算しますか。",
                                          MbButtons::YesNoCancel, MbIcon::Question, 1);
            // Cancel ends the loop but keeps the reports already added, which is why the ranges
            // and views are still refreshed below. No skips just this report.
            if (answer == MbAnswer::Cancel) break;
            if (answer != MbAnswer::Yes) continue;
        }
        const auto time = ModificationTime(path);
        // 72000 seconds are 20 hours: a report 21 hours older than this one (75600) is questioned,
        // one 19 hours older (68400) or newer is not.
        if (time && ownTime - *time > 72000) {
            const auto answer = host_.Ask(path + " は古いかもしれません。違う日に作られた成績ファイルを加算すると損益"
                                                 "曲線がずれます。加算しますか。",
                                          MbButtons::YesNoCancel, MbIcon::Question, 1);
            if (answer == MbAnswer::Cancel) break;
            if (answer != MbAnswer::Yes) continue;
        }
        ledra::TotalPositionProfit curve;
        ledra::TotalNumPositions positions;
        const auto text = ReadReportText(path, MaxReportBytes);
        int read = -1;
        if (text) {
            std::istringstream is(*text);
            read = curve.read(is, positions, nullptr);
        }
        // Adding what a failed read left would narrow curve 0 to an empty common range.
        if (read <= 0) {
            host_.Ask(path + " を読めません。", MbButtons::Ok, MbIcon::Warning);
            continue;
        }
        curves_[0] += curve;
        positions_[0] += positions;
    }
    PrepareCurves();
    host_.DocumentChanged();
}

} // namespace chart
