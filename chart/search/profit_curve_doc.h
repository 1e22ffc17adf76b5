#pragma once
// A performance report: up to ten profit curves of a verification run, each with the count of
// positions held and, for a sweep, its variable value. Read from and written to the library's
// performance text (.lqi). No toolkit types: questions, the file dialog and view updates come
// through ProfitCurveHost.
#include <ledra/total_num_positions.h>
#include <ledra/total_position_profit.h>
#include <platform/message_box.h>

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace chart {

class ProfitCurveHost {
public:
    virtual ~ProfitCurveHost() = default;
    virtual platform::MbAnswer Ask(const std::string& text, platform::MbButtons buttons, platform::MbIcon icon,
                                   int default_button = -1) = 0;
    // The multiple-selection open dialog for reports (UTF-8 paths in the dialog's order); nothing
    // when cancelled.
    virtual std::optional<std::vector<std::string>> ChooseReports() = 0;
    // The document changed: mark it modified and update every view.
    virtual void DocumentChanged() = 0;
};

class ProfitCurveDoc {
public:
    static constexpr int MaxCurves = 10;
    static constexpr int StatisticCount = 7;
    // A report larger than this is not one the search tool writes.
    static constexpr std::size_t MaxReportBytes = 64u << 20;

    explicit ProfitCurveDoc(ProfitCurveHost& host) : host_(host) {}

    // Reads every curve of the file; on failure shows "結果を開けませんでした。" and answers false.
    bool OnOpenDocument(const std::string& path);
    // Writes every curve without its variable value; no message on failure.
    bool OnSaveDocument(const std::string& path) const;
    bool Read(std::istream& is);
    bool Write(std::ostream& os) const;

    // Command "加算(&D)...": adds the first curve of chosen reports to curve 0.
    void AddReports();
    void PrepareCurves();

    const std::string& PathName() const { return path_; }
    void SetPathName(const std::string& path) { path_ = path; }

    int CurveCount() const { return curveCount_; }
    int FirstPosition() const { return firstPosition_; }
    int LastPosition() const { return lastPosition_; }
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    // Nothing when the curve carries no variable value.
    std::optional<float> Variable(int curve) const;
    const std::string& Statistic(int curve, int index) const { return statistics_[curve][index]; }
    const ledra::TotalPositionProfit& Curve(int curve) const { return curves_[curve]; }
    const ledra::TotalPositionProfit* Curves() const { return curves_.data(); }

private:
    ProfitCurveHost& host_;
    std::string path_;
    std::array<ledra::TotalPositionProfit, MaxCurves> curves_;
    std::array<ledra::TotalNumPositions, MaxCurves> positions_;
    std::array<float, MaxCurves> variables_{};
    int curveCount_ = 0;
    int firstPosition_ = 8192;
    int lastPosition_ = 0;
    float minValue_ = 0;
    float maxValue_ = 0;
    std::array<std::array<std::string, StatisticCount>, MaxCurves> statistics_;
};

// The whole file, or nothing when it cannot be opened or exceeds the limit.
std::optional<std::string> ReadReportText(const std::string& path, std::size_t limit);

} // namespace chart
