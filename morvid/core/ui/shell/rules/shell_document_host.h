#pragma once
// ShellDocumentHost: a document host over the program's windows. Opening documents, posting
// commands, the wait cursor and the child frames' display periods go to the shell's services;
// the batch dialog is the program's. The date, contract-month, code properties, optimiser and
// progress questions keep the base's cancelled answers until the program's dialogs give theirs
// (they derive from this host). ShellHost puts the same over an edition's own host class.
#include "shell_services.h"

#include "core/docs/document_host.h"

#include <platform/message_box.h>

#include <utility>

namespace morvid {

template <typename Base> class ShellHost : public Base {
public:
    // The base's own arguments follow the services.
    template <typename... Args>
    explicit ShellHost(ShellServices& services, Args&&... args)
        : Base(std::forward<Args>(args)...), services_(services) {}

    // Titled by the application, as every box of the program.
    platform::MbAnswer Box(const std::string& text, platform::MbButtons buttons, platform::MbIcon icon,
                           int default_button) override {
        return platform::message_box(text, services_.Edition().title, buttons, icon, default_button);
    }
    int BatchDialog() override { return services_.Dialogs().BatchDialog(); }
    CBaseDocument* OpenDocument(int template_index, std::int32_t value, PContext* context) override {
        return services_.OpenDocument(template_index, ValueKey(value), context);
    }
    void PostCommand(TextSink* view, int command) override { services_.PostCommand(view, command); }
    void ActivateDocument(CBaseDocument& document) override { services_.ActivateDocument(document); }
    void CloseDocument(CBaseDocument& document) override { services_.CloseDocument(document); }
    void BeginWait() override { services_.BeginWait(); }
    void EndWait() override { services_.EndWait(); }
    int FrameDays(const CBaseDocument& document) override { return services_.FrameDays(document); }
    ledra::Date FrameDate(const CBaseDocument& document) override { return services_.FrameDate(document); }
    void SetFrameRange(CBaseDocument& document, ledra::Date date, int days) override {
        services_.SetFrameRange(document, date, days);
    }
    const void* ActiveFrame() override { return services_.ActiveFrame(); }

    ShellServices& services() const { return services_; }

protected:
    // The key a document asks for by a number.
    virtual OpenKey ValueKey(std::int32_t value) const { return OpenKey{value, {}}; }

private:
    ShellServices& services_;
};

// The futures edition's: documents are opened for open values.
class ShellDocumentHost : public ShellHost<DocumentHost> {
public:
    ShellDocumentHost(PAppProfile& profile, ShellServices& services) : ShellHost(services, profile) {}
};

} // namespace morvid
