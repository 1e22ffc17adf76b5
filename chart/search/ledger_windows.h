#pragma once
// What the ledgers' windows share: the program's profile and its new-daily-chart command (set
// once by the charting shell), reading and writing the small ledger files, and the framework's
// box for a file it cannot read.
#include "ledger_chart.h"
#include "model/archive.h"

#include <platform/settings_store.h>
#include <platform/ui/view.h>

#include <wx/docview.h>

#include <optional>
#include <string>

namespace chart {

struct LedgerWindowsEnvironment {
    const platform::Profile* profile = nullptr;
    OpenDailyChart openDailyChart;

    static LedgerWindowsEnvironment& Get();
    const platform::Profile& Profile() const;
};

// Ledger files are a few dozen bytes: a longer file is not read beyond this many.
inline constexpr std::size_t kLedgerFileLimit = 4096;

// The file's bytes, or nothing after the box that says why.
std::optional<std::string> ReadLedgerFile(const wxString& file);
bool WriteLedgerFile(const wxString& file, const std::string& bytes);
void ReportArchiveError(ArchiveException::Cause cause);
// The exclamation box of the ledgers' own messages.
void WarnLedger(const char* text);
// The wx view carrying a view of the document; null for none.
wxView* FindDocView(wxDocument& document, const void* view);
// The window the ledgers' dialogs belong to.
wxWindow* LedgerDialogParent(wxDocument& document);

} // namespace chart
