#pragma once
// The application's side of a chart document in tests: preferences fixed in fields (a daily chart
// by default, no save question) and a host that records the title and the modified flag and
// shows no sheet.
#include "model/chart_doc.h"
#include "model/series_preferences.h"

#include <string>
#include <utility>

namespace chart::test {

struct ChartPreferences : ChartDocPreferences, SeriesPreferences {
    int pendingKind = 0;
    int noAskChartStep = 1;
    bool confirmModification = false;
    bool nameOnPropertyPane = true;

    // The builder handed to the next new chart.
    ChartBuilder builder;

    int PendingKind() const override { return pendingKind; }
    ChartBuilder TakeChartBuilder() override { return std::exchange(builder, nullptr); }
    int NoAskChartStep() const override { return noAskChartStep; }
    int ChartStep() const override { return 0; }
    bool ConfirmModification() const override { return confirmModification; }
    bool ReplaceName() const override { return false; }
    bool ReplaceNameWithCode() const override { return false; }
    void SetUseBarchart(bool) override {}
    bool AdjustExrights() const override { return true; }
    bool NameOnPropertyPane() const override { return nameOnPropertyPane; }
    bool UseBarchart() const override { return false; }
    int MaxHistogramTerm() const override { return 250; }
};

struct ChartHost : ChartDocHost {
    std::string title;
    bool modified = false;
    void SetTitle(const std::string& t) override { title = t; }
    void SetModifiedFlag(bool m) override { modified = m; }
    bool AskSaveModified() override { return true; }
    bool AskChartStep(int&, bool&) override { return false; }
    bool ShowSeriesSheet(SeriesSheetChoice&, int) override { return false; }
    void EndSeriesSheet() override {}
    void ActivateTableFrame(void*) override {}
    void CreateTableFrame() override {}
    void DestroyTableFrame(void*) override {}
};

} // namespace chart::test
