#pragma once
// CCorsprApp: the application object of the spread program. Its nine document templates, the
// pending selection every opening fills, the main window, the opening commands with their retry,
// the document commands, the page title and footer of every print, the single instance's answer
// to a second start, and the action list offered at start-up.
#include "engine/pending_selection.h"
#include "ui/spread_document.h"
#include "views/spread_commands.h"

#include <platform/program_link.h>
#include <platform/ui/app.h>
#include <platform/ui/canvas.h>
#include <platform/ui/main_window_link.h>
#include <platform/ui/view.h>

#include <memory>
#include <vector>

class wxDocManager;

namespace corspr {

class CMainFrame;
class SpreadTemplate;

class CCorsprApp : public platform::ui::App, public SpreadWindows {
public:
    // `startLock`: the instance lock main took (none for a further instance whose first did not
    // answer).
    explicit CCorsprApp(std::unique_ptr<platform::InstanceLock> startLock);

    bool OnInit() override;
    int OnExit() override;

    // SpreadWindows: a new window of a template over a selection.
    bool Open(int resource, const PendingSelection& pending) override;
    std::optional<ledra::Date> AskDay(const std::string& prompt, const std::string& dateText) override;
    void Refuse(const std::string& text) override;
    // The active window's document command.
    void RunDocumentCommand(int command) override;
    // A command of a document's menu: a new window of its own or another kind on it, the trade
    // ratios, the exchange of its names.
    void RunDocumentCommand(wxDocument& document, int command, int resource);

private:
    // The templates in their order; the index of the template that opens a window kind.
    int TemplateOf(int resource, DocumentKind kind) const;
    SpreadDocument* CreateDocument(int templateIndex);
    // A new frame of the template on the document, shown and active; null when none was made.
    wxWindow* NewFrame(SpreadDocument& document, int templateIndex);
    // The opening commands of the main window: their dialog until a window opens or Cancel.
    void OnOpeningCommand(int command);
    // The trade ratios of a document of two contracts or two commodities, set in their dialog.
    void EditTradeRatios(SpreadDocument& document);
    void OnCloseAll();
    void ShowAbout();
    void PrintPageHeader(platform::ui::Canvas& canvas, const platform::ui::PrintInfo& info);

    wxDocManager* manager_ = nullptr;
    CMainFrame* frame_ = nullptr;
    std::vector<SpreadTemplate*> templates_;
    std::vector<int> untitled_;
    PendingSelection pending_;
    platform::ui::MainWindowLink instance_;
};

} // namespace corspr
