#pragma once
// DocumentHost: how the documents and batches reach the user and the program without a toolkit:
// message boxes, the date and contract-month questions, the code properties, opening documents,
// posting commands, the wait cursor, the child frame's display period and the progress display
// of a batch. The window program implements it; the defaults answer as a cancelled dialog does.
#include "core/data/app_profile.h"
#include "core/data/profile_values.h"

#include <platform/message_box.h>

#include <ledra/date.h>

#include <cstdint>
#include <memory>
#include <string>

namespace morvid {

class CBaseDocument;
class PContext;
class ProgressHost;
class TextSink;

// Commands and templates the documents use.
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_SAVE_TEXT = 57603;
inline constexpr int ID_MORVID = 33001;
inline constexpr int ID_REPORT = 33003;
inline constexpr int ID_OTHER_STEP = 33004;
inline constexpr int ID_CANDLE = 32796;
inline constexpr int ID_SHEET = 32773;
inline constexpr int ID_ALL_MONTHS_SHEET = 34106;
inline constexpr int ID_SET_SELECTED = 34101;
inline constexpr int ID_SET_ALL = 34102;
inline constexpr int ID_BATCH = 32805;
inline constexpr int ID_ALL_DAILY = 32779;
inline constexpr int ID_FAVOURITE_DAILY = 34100;

class DocumentHost {
public:
    explicit DocumentHost(PAppProfile& profile) : profile_(profile) {}
    virtual ~DocumentHost();
    DocumentHost(const DocumentHost&) = delete;
    DocumentHost& operator=(const DocumentHost&) = delete;

    PAppProfile& profile() const { return profile_; }

    // May be called from a batch worker.
    virtual platform::MbAnswer Box(const std::string& text, platform::MbButtons buttons = platform::MbButtons::Ok,
                                   platform::MbIcon icon = platform::MbIcon::None, int default_button = -1);
    // A trading date between first and last (the date dialog); no date when cancelled.
    virtual ledra::Date AskDate(ledra::Date first, ledra::Date last, ledra::Date proposed, const std::string& title);
    // A contract month (day 1) of the code, preselected when given; no date when cancelled.
    virtual ledra::Date AskContractMonth(int code, ledra::Date preselected);
    // The per-window code properties on the record: 0 cancel, 1 another window, 2 this window.
    virtual int CodeProperties(int code, PKizami& record);
    // The optimiser's information dialog: true for OK.
    virtual bool OptimizerInfo(OptimizeOptions& options, int count);
    // The batch command dialog: the id of the button pressed.
    virtual int BatchDialog();
    // Opens a document of the template for the value; the document or none.
    virtual CBaseDocument* OpenDocument(int template_index, std::int32_t value, PContext* context);
    // Posts a command to the window of the view (57602 closes it).
    virtual void PostCommand(TextSink* view, int command);
    virtual void ActivateDocument(CBaseDocument& document);
    // Scrolls the document's chart to one of the document's bars (the chart counts it from its
    // first shown bar).
    virtual void ScrollToBar(CBaseDocument& document, int bar);
    virtual void CloseDocument(CBaseDocument& document);
    virtual void BeginWait() {}
    virtual void EndWait() {}
    // The display period (days, 0 all) and date of the document's child frame, and its change.
    virtual int FrameDays(const CBaseDocument& document);
    virtual ledra::Date FrameDate(const CBaseDocument& document);
    virtual void SetFrameRange(CBaseDocument& document, ledra::Date date, int days);
    // The main window's active child frame, which a new document's context names as its source
    // frame; none without windows.
    virtual const void* ActiveFrame() { return nullptr; }
    // The progress display of one batch run.
    virtual std::unique_ptr<ProgressHost> MakeProgressHost();

private:
    PAppProfile& profile_;
};

// The wait cursor for one scope.
class WaitCursor {
public:
    explicit WaitCursor(DocumentHost& host) : host_(host) { host_.BeginWait(); }
    ~WaitCursor() { host_.EndWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    DocumentHost& host_;
};

} // namespace morvid
