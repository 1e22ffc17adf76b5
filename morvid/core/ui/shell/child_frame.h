#pragma once
// CChildFrame: the frame of every document window (a tab of the main window on GTK). It keeps the
// window's display period and start date, asks for them with the period dialog, and
// routes the commands that reach it to its view, then to its document.
#include "rules/program_edition.h"
#include "rules/zoom_rules.h"

#include <wx/docmdi.h>

#include <functional>
#include <string>

namespace morvid {

class CBaseDocument;

class CChildFrame : public wxDocMDIChildFrame {
public:
    // `child_show` is the main window's show state of its child windows (3: maximized); the
    // period dialog is the edition's.
    CChildFrame(wxDocument* document, wxView* view, wxMDIParentFrame* parent, const ProgramEdition& edition,
                int default_period, const int& child_show);
    ~CChildFrame() override;

    // Runs the period dialog on the frame's period; on OK takes its period (and its start date
    // only for the custom choice). Whether OK was chosen.
    virtual bool AskPeriod(bool update);
    // Stores both; with update the document's views are updated.
    virtual void SetPeriod(ledra::Date start, int period, bool update);
    int GetPeriod() const { return period_.period; }
    ledra::Date GetStartDate() const { return period_.start; }
    // Set while the frame is being made or destroyed.
    bool changing() const { return changing_; }

    CBaseDocument* engine() const;
    // A command of the window's menus, the tool bar or the keys while the window is active: the
    // period dialog (32793), else the view, else the document. False when none of them has it.
    // A command its document or view disables is taken and does nothing.
    bool RouteCommand(int command);
    // Whether the window's document and view serve a command now.
    bool Serves(int command) const;
    // The status bar's idle prompt, shown when a frame goes.
    static void set_idle_prompt(std::function<void()> show) { idle_prompt() = std::move(show); }
    // The window's status text (code page 932): shown in the main window's status bar now and
    // again whenever the window becomes the active one.
    void ShowStatus(const std::string& text);
    // The window's status text, else the idle prompt, in the main window's status bar.
    void ShowOwnStatus();

private:
    static std::function<void()>& idle_prompt();

    const ProgramEdition& edition_;
    FramePeriod period_;
    std::string status_;
    const int& child_show_;
    bool changing_ = true;
};

} // namespace morvid
