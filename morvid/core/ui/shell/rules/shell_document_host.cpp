/*
 * Passes a document's requests straight on to the shell's services and hands their answers back
 * unchanged. Nothing is remembered between calls, so the documents, the frames' periods and the
 * wait state are the services' to keep.
 */
#include "shell_document_host.h"

namespace morvid {

platform::MbAnswer ShellDocumentHost::Box(const std::string& text, platform::MbButtons buttons, platform::MbIcon icon,
                                          int default_button) {
    // The title is read from the edition at each call, so no copy is held here.
    return platform::message_box(text, services_.Edition().title, buttons, icon, default_button);
}

int ShellDocumentHost::BatchDialog() {
    return services_.Dialogs().BatchDialog();
}

CBaseDocument* ShellDocumentHost::OpenDocument(int template_index, std::int32_t value, PContext* context) {
    // The number becomes the first part of the key and the second part stays empty; a null result,
    // when nothing opened, reaches the caller.
    return services_.OpenDocument(template_index, OpenKey{value, {}}, context);
}

void ShellDocumentHost::PostCommand(TextSink* view, int command) {
    services_.PostCommand(view, command);
}

void ShellDocumentHost::ActivateDocument(CBaseDocument& document) {
    services_.ActivateDocument(document);
}

void ShellDocumentHost::CloseDocument(CBaseDocument& document) {
    services_.CloseDocument(document);
}

void ShellDocumentHost::BeginWait() {
    services_.BeginWait();
}

void ShellDocumentHost::EndWait() {
    services_.EndWait();
}

int ShellDocumentHost::FrameDays(const CBaseDocument& document) {
    return services_.FrameDays(document);
}

ledra::Date ShellDocumentHost::FrameDate(const CBaseDocument& document) {
    return services_.FrameDate(document);
}

void ShellDocumentHost::SetFrameRange(CBaseDocument& document, ledra::Date date, int days) {
    services_.SetFrameRange(document, date, days);
}

const void* ShellDocumentHost::ActiveFrame() {
    return services_.ActiveFrame();
}

} // namespace morvid
