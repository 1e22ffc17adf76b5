#pragma once
// ShellDocumentHost: the futures edition's document host over the program's windows. Opening
// documents, posting commands, the wait cursor and the child frames' display periods go to the
// shell's services; the batch dialog is the program's. The date, contract-month, code
// properties, optimiser and progress questions keep the base's cancelled answers until the
// program's dialogs give theirs (they derive from this host).
#include "shell_services.h"

#include "core/docs/document_host.h"

namespace morvid {

class ShellDocumentHost : public DocumentHost {
public:
    ShellDocumentHost(PAppProfile& profile, ShellServices& services) : DocumentHost(profile), services_(services) {}

    // Titled by the application, as every box of the program.
    platform::MbAnswer Box(const std::string& text, platform::MbButtons buttons, platform::MbIcon icon,
                           int default_button) override;
    int BatchDialog() override;
    CBaseDocument* OpenDocument(int template_index, std::int32_t value, PContext* context) override;
    void PostCommand(TextSink* view, int command) override;
    void ActivateDocument(CBaseDocument& document) override;
    void CloseDocument(CBaseDocument& document) override;
    void BeginWait() override;
    void EndWait() override;
    int FrameDays(const CBaseDocument& document) override;
    ledra::Date FrameDate(const CBaseDocument& document) override;
    void SetFrameRange(CBaseDocument& document, ledra::Date date, int days) override;
    const void* ActiveFrame() override;

    ShellServices& services() const { return services_; }

private:
    ShellServices& services_;
};

} // namespace morvid
