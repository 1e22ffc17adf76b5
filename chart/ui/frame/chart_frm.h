#pragma once
// The chart's MDI child frame: the property tree left of the chart view in a splitter, at the
// width last used. It keeps itself in the application's list of chart frames and runs the
// commands about the chart as a whole; the tree's commands go to the tree.
#include "frame/chart_frame_commands.h"
#include "frame/wx_tree_items.h"
#include "shell/ext_mdi_child_wnd.h"
#include "shell/window_lists.h"

#include <platform/ui/command_menu.h>

#include <wx/splitter.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace chart {

// What the frame needs of its document and of the application.
class ChartFrameServices : public ChartFrameHost {
public:
    virtual std::unique_ptr<ChartSeries> AskSeries(ChartSeries* from) = 0;
    virtual ChartPane* NewPane() = 0;
    // The document's table view, when there is one, follows the tree's selection.
    virtual void FollowTreeSelection() = 0;
    virtual ChartProfile& Profile() = 0;
    virtual WindowList<ChartFrameWindow>* ChartFrames() = 0;
    virtual NameGroupWindow* CurrentNameGroup() = 0;
    // The replacement sheet: pages "置換後" and "置換前" (filled with `old`); false when cancelled.
    virtual bool AskReplacement(SeriesInstrument& old, SeriesInstrument& replacement) = 0;
    virtual bool IsStockAvailable(const SeriesInstrument& stock) = 0;
};

class ChartPropertyView;

class ChartFrm : public ExtMDIChildWnd, public ChartFrameWindow, private PropertyTreeHost {
public:
    static constexpr const char* ReplaceCaption = "置換銘柄選択";
    static constexpr const char* ReplacementNotFound = "置換後の銘柄が見つかりません。";
    static constexpr const char* NoNameGroup =
        "銘柄群を開くか新規作成し、このコマンドを実行すると、銘柄群中の次の銘柄へ置換します。";

    // Makes the chart view's window in the splitter, tied to the tree.
    struct ChartPart {
        wxWindow* window = nullptr;
        ChartView* view = nullptr;
    };
    using ChartFactory = std::function<ChartPart(wxWindow* parent, ChartTree& tree)>;

    ChartFrm(wxDocument* document, wxView* chartView, wxMDIParentFrame* parent, const wxString& title,
             ChartFrameServices& services, const ChartFactory& makeChart);
    ~ChartFrm() override;

    // The frame of a view's window when it is a chart frame, else null.
    static ChartFrm* FromView(wxView* view);
    ChartView* GetChartView() const { return chartView_; }
    wxWindow* GetChartWindow() const { return chartWindow_; }
    ChartPropertyView* GetPropertyView() const { return propertyView_.get(); }
    PropertyTree& GetPropertyTree();
    ChartFrameCommands& GetCommands() { return commands_; }
    wxSplitterWindow* GetSplitter() const { return splitter_; }
    bool IsCreated() const { return chartWindow_ != nullptr; }
    void ActivateChartView() override;
    void ActivatePropertyView();

    // The width and time-frame submenus of the chart's menus.
    static platform::ui::CommandMenu MakeWidthMenu();
    static platform::ui::CommandMenu MakeStepMenu();
    // The chart window's own menus (edit and view, with their titles) for its menu bar.
    static std::vector<std::pair<wxString, wxMenu*>> MakeDocumentMenus();

    // Runs a chart or tree command; false when it is neither.
    bool RunCommand(int id);

private:
    // PropertyTreeHost
    std::unique_ptr<ChartSeries> AskSeries(ChartSeries* from) override { return services_.AskSeries(from); }
    ChartPane* NewPane() override { return services_.NewPane(); }
    void ShowNotice(const char* text) override;
    void Beep() override { wxBell(); }
    void InvalidateChart() override;
    void FollowTreeSelection() override { services_.FollowTreeSelection(); }

    void OnReplaceStock();
    void OnWalkNameGroup(bool next);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnActivate(wxActivateEvent& event);

    ChartFrameServices& services_;
    ChartFrameCommands commands_;
    wxSplitterWindow* splitter_ = nullptr;
    // The document deletes its views, the tree's too, before the frame goes.
    wxWeakRef<ChartPropertyView> propertyView_;
    wxWindow* chartWindow_ = nullptr;
    ChartView* chartView_ = nullptr;
};

} // namespace chart
