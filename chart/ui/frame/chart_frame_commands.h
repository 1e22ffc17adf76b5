#pragma once
// What a chart frame does to its chart as a whole, without toolkit types: the column width, the
// stock its series show and its time frame. Series are rebuilt in place; the messages of failed
// rebuilds wait until the views are up to date again, so that nothing repaints from a destroyed
// series while a message box is open. User lines keep their dates across a change of step.
#include "frame/property_tree.h"
#include "shell/chart_window_commands.h"

#include <model/series_definition.h>

#include <string>
#include <vector>

namespace chart {

class ChartFrameHost {
public:
    virtual ~ChartFrameHost() = default;
    virtual ChartView* GetChartView() = 0;
    virtual std::unique_ptr<ChartSeries> CreateSeries(const SeriesDefinition& definition) = 0;
    virtual void SetStep(int step) = 0;
    virtual void UpdateAllViews(long hint) = 0;
    virtual void SetChartTitle(const ledra::StockCode& code, const char* name) = 0;
    // The stock's name from the database; false when it has no name record.
    virtual bool GetStockName(const ledra::StockCode& code, std::string& name) = 0;
    // A message box with the exclamation icon; a null caption: the program title.
    virtual void ShowMessage(const std::string& text, const char* caption) = 0;
    virtual bool GetReplaceName() = 0;
    virtual bool GetReplaceNameWithCode() = 0;
    virtual bool GetConfirmFailedReplacement() = 0;
    // The user lines of the chart's panes: deleted, or taken off their columns as dates before
    // the columns change and put back on the new columns after.
    virtual void DeleteAllLines() = 0;
    virtual void KeepLinesByDate() = 0;
    virtual void RestoreLinesByDate() = 0;
};

class ChartFrameCommands {
public:
    static constexpr const char* FailedCaption = "置換失敗";
    static constexpr const char* FailedText =
        " へ置換できませんでした。\n過去データの量に比べて指標のパラメタが大きい可能性があります。";

    explicit ChartFrameCommands(ChartFrameHost& host) : host_(host) {}

    // The column width of a width command; 0 for other ids.
    static int WidthOf(int id);
    // The step of a step command; -1 for other ids.
    static int StepOf(int id);
    // The menu text of a frame command ("" for other ids), and the commands of the width menu
    // ("幅(&W)") and of the time-frame menu ("時間枠変更(&T)") in their order.
    static const char* MenuText(int id);
    static std::vector<int> WidthCommands();
    static std::vector<int> StepCommands();
    // Whether a series' instrument is the stock to replace.
    static bool Matches(const SeriesInstrument& series, const SeriesInstrument& old);

    // The stock of the chart's first series; false when the chart has none.
    bool GetStock(SeriesInstrument& stock);
    void ReplaceStock(const SeriesInstrument& old, const SeriesInstrument& replacement);
    void ChangeStep(int step);
    // Width and step commands; false for other ids.
    bool OnCommand(int id);
    CommandState GetCommandState(int id);

private:
    void RebuildSeries(ChartSeries* series, const SeriesDefinition& definition);
    void FinishRebuild(const ledra::StockCode& code, bool clearLines);

    ChartFrameHost& host_;
    std::vector<std::string> failures_;
};

} // namespace chart
