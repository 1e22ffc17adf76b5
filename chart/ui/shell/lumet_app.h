#pragma once
// The charting program's application: start-up, the document templates and the routing of
// every opened file, one instance per user, the application-wide preferences and window
// lists, and what is written back at exit.
#include "model/chart_doc.h"
#include "shell/batch_runner.h"
#include "shell/document_router.h"
#include "shell/lumet_doc_manager.h"
#include "shell/lumet_preferences.h"
#include "shell/start_up_files.h"
#include "shell/window_lists.h"

#include <platform/program_link.h>
#include <platform/ui/app.h>
#include <platform/ui/main_window_link.h>
#include <platform/ui/view.h>

#include <memory>
#include <string>
#include <utility>

namespace chart {

class CMainFrame;

class LumetApp : public platform::ui::App, private DocumentOpener {
public:
    // What main found before the toolkit started: the command line's file (absolute, empty:
    // none) and the instance lock this start holds.
    explicit LumetApp(std::string startFile = {}, std::unique_ptr<platform::InstanceLock> startLock = {});
    ~LumetApp() override;
    static LumetApp& get();

    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;

    // Routes a file (UTF-8 path) to its template; the document or null.
    wxDocument* OpenDocumentFile(const std::string& path);
    void CopySampleFiles(const std::string& folder);
    const std::string& GetDatabaseFolder() { return database_folder_.get(); }

    // Preferences (the preferences page changes them; written back at exit).
    LumetPreferences& preferences() { return preferences_; }
    bool GetAdjustExrights() const { return preferences_.adjust_exrights; }
    bool GetUseBarchart() const { return preferences_.use_barchart; }
    bool GetConfirmModification() const { return preferences_.confirm_modification; }
    bool GetConfirmFailedReplacement() const { return preferences_.confirm_failed_replacement; }
    bool GetReplaceName() const { return preferences_.replace_name; }
    bool GetReplaceNameWithCode() const { return preferences_.replace_name_with_code; }
    bool GetNameOnPropertyPane() const { return preferences_.name_on_property_pane; }
    int GetMaxHistogramTerm() const { return preferences_.max_histogram_term; }

    // The step the next new chart takes (kAskKind: ask).
    int GetPendingKind() const { return pending_kind_; }
    void SetPendingKind(int kind) { pending_kind_ = kind; }

    // Window lists, most recently focused first.
    WindowList<ChartFrameWindow>& chart_frames() { return chart_frames_; }
    WindowList<NameGroupWindow>& name_group_windows() { return name_groups_; }
    void RemoveChartFrame(ChartFrameWindow* frame) { chart_frames_.remove(frame); }
    void RemoveNameGroupWindow(NameGroupWindow* window) { name_groups_.remove(window); }
    // The name group a chart's next-stock and previous-stock commands walk (null: none).
    NameGroupWindow* current_name_group() const { return name_groups_.front(); }

    // A new daily chart (the pending kind 0), filled by the builder when one is given.
    void OnNewDailyChart(ChartBuilder builder = {});
    // The builder of the chart being made by OnNewDailyChart, once.
    ChartBuilder TakeChartBuilder() { return std::exchange(pending_builder_, nullptr); }
    // A table frame on an existing chart document (template 131), given its initial update.
    wxWindow* CreateTableFrame(wxDocument* chart);

    LumetDocManager& doc_manager() { return *manager_; }
    CMainFrame* main_frame() const { return frame_; }

    // The header line of a printed page.
    void PrintPageHeader(platform::ui::Canvas& canvas, const platform::ui::PrintInfo& info);
    // The batch step: the next queued condition file, or the end of the batch.
    void RunNextBatchItem() { batch_.RunNextBatchItem(); }
    BatchRunner& batch() { return batch_; }
    // Set by the search documents and the search dialogs when they link into the program.
    static std::function<std::unique_ptr<BatchDocument>(wxDocument* document)>& batch_document_of();
    static std::function<bool(wxWindow* parent, BatchSettings& settings)>& batch_settings_dialog();

    void OnAppAbout();
    void OnNewSpreadChart();
    void OnPreferences();
    void OnDefaultPens();
    void OnPositionLedger();

private:
    void* open_with(TemplateId id, const std::string& path) override;
    void new_document(TemplateId id, int pending_kind);
    void set_current_directory();
    void open_start_up_files();
    void on_hand_over(const std::string& path);
    void bind_commands();
    wxWindow* make_child_frame(wxDocument& document, wxView& view);

    std::string start_file_;
    platform::ui::MainWindowLink instance_;
    LumetDocManager* manager_ = nullptr;
    CMainFrame* frame_ = nullptr;
    LumetPreferences preferences_;
    DatabaseFolder database_folder_;
    int pending_kind_ = kAskKind;
    // Only while OnNewDailyChart makes its document.
    ChartBuilder pending_builder_;
    BatchRunner batch_;
    WindowList<ChartFrameWindow> chart_frames_;
    WindowList<NameGroupWindow> name_groups_;
};

} // namespace chart
