#pragma once
// ShellServices: what the program's windows offer its documents, document host and commands:
// opening documents for a key through the templates, the open documents, their windows and
// child frames, the wait cursor, the dialogs, the documents' host and the splash. The
// application implements it; tests fake it.
#include "program_dialogs.h"
#include "program_edition.h"

#include <ledra/date.h>

#include <string>
#include <vector>

namespace morvid {

class TextSink;

class ShellServices {
public:
    virtual ~ShellServices() = default;

    virtual const ProgramEdition& Edition() const = 0;
    virtual PAppProfile& Profile() = 0;
    virtual ProgramDialogs& Dialogs() = 0;

    // A document of the template for the key, shown; none when it did not open.
    virtual CBaseDocument* OpenDocument(int template_index, const OpenKey& key, PContext* context) = 0;
    // Every open document, template by template in the templates' order.
    virtual std::vector<CBaseDocument*> CollectDocuments() = 0;
    virtual void ActivateDocument(CBaseDocument& document) = 0;
    virtual void CloseDocument(CBaseDocument& document) = 0;
    // Posts a command to the window of a view.
    virtual void PostCommand(TextSink* view, int command) = 0;

    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;

    // The display period and start date of the child frame of the document's first view (none:
    // 0 and no date), and their change.
    virtual int FrameDays(const CBaseDocument& document) = 0;
    virtual ledra::Date FrameDate(const CBaseDocument& document) = 0;
    virtual void SetFrameRange(CBaseDocument& document, ledra::Date date, int days) = 0;
    // The main window's active child frame; null when none is active.
    virtual const void* ActiveFrame() = 0;

    // The host the documents ask their questions through.
    virtual DocumentHost& Host() = 0;
    // Every open document's views draw again (after the font or the line styles changed).
    virtual void UpdateAllDocuments() = 0;
    // Runs a program-wide command once the command running now has returned.
    virtual void PostProgramCommand(int command) = 0;
    // The start-up splash goes: a dialog opens at start-up.
    virtual void CloseSplash() = 0;
};

} // namespace morvid
