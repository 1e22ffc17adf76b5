#pragma once
// The open ledger as the windows see it: the document of the main window's active frame, and its
// closing with the framework's question whether to save it.
class wxDocument;

namespace tallybook {

// The document of the main window's active child frame; null when none is active.
wxDocument* GetActiveLedger();
// Asks the document to be saved in the framework's way; false (the document left open) when the
// user cancels, else the document is closed with its windows.
bool CloseLedger(wxDocument* document);

} // namespace tallybook
