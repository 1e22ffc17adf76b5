#pragma once
// What the ledgers' windows share: the program's profile and its new-daily-chart command (set
// once by the charting shell), reading and writing the small ledger files, and the framework's
// box for a file it cannot read.
#include "model/archive.h"
#include "search/ledger_chart.h"

#include <platform/settings_store.h>
#include <platform/ui/view.h>

#include <wx/docview.h>

#include <functional>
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

// Reads or writes a ledger file through the document's Serialize; false after the box that says
// why.
bool LoadLedgerFile(const wxString& file, const std::function<void(Archive&)>& serialize);
bool SaveLedgerFile(const wxString& file, const std::function<void(Archive&)>& serialize);
// The exclamation box of the ledgers' own messages.
void WarnLedger(const char* text);
// The wx view carrying a view of the document; null for none.
wxView* FindDocView(wxDocument& document, const void* view);
// The window the ledgers' dialogs belong to.
wxWindow* LedgerDialogParent(wxDocument& document);

} // namespace chart
