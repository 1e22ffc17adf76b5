// CorMoji: the data manager's import plug-in for teletext prices. The object's four methods are
// called late-bound by name; every one returns S_OK, a failed import being told by -1 in the
// year, month and day.
#include "moji_converter.h"
#include "moji_settings.h"
#include "moji_texts.h"
#include "moji_ui_factory.h"

#include <platform/com/server.h>
#include <platform/settings_store.h>
#include <platform/text_encoding.h>

#include <mutex>

namespace {

using namespace platform::com;

// CORMOJI_CLSID below spells the same identifier for the registry keys; the two must stay equal,
// or the registered key would name a class this module doesn't offer.
constexpr CLSID CLSID_CorMoji = make_guid("EE79E1F0-8C5C-11D1-B8FE-52544C010619");
constexpr GUID LIBID_CORMOJILib = make_guid("EE79E1E0-8C5C-11D1-B8FE-52544C010619");

// The parameters of these methods are described again in the tables below for late-bound callers,
// so a change to a signature must be made in both places.
struct ICorMoji : IDispatch {
    static constexpr IID iid = make_guid("EE79E1EF-8C5C-11D1-B8FE-52544C010619");
    virtual HRESULT CDMSetup(LONG hwnd_parent) = 0;
    virtual HRESULT CDMInitialize(LONG hwnd_progress, LONG msgid, LONG* hwnd_close) = 0;
    virtual HRESULT CDMConvert(BSTR path, LONG* y, LONG* m, LONG* d) = 0;
    virtual HRESULT CDMTerminate() = 0;
};

constexpr VARTYPE long_ref = VT_I4 | VT_BYREF;
constexpr USHORT in_out = PARAMFLAG_FIN | PARAMFLAG_FOUT;
constexpr ParamDescription setup_params[] = {{"hwnd_parent", VT_I4}};
constexpr ParamDescription initialize_params[] = {
    {"hwnd_progress", VT_I4}, {"msgid", VT_I4}, {"hwnd_close", long_ref, in_out}};
constexpr ParamDescription convert_params[] = {
    {"path", VT_BSTR}, {"y", long_ref, in_out}, {"m", long_ref, in_out}, {"d", long_ref, in_out}};
constexpr MemberDescription members[] = {
    {"CDMSetup", 1, INVOKE_FUNC, setup_params, "メソッド CDMSetup", 0, &invoker<&ICorMoji::CDMSetup>},
    {"CDMInitialize", 2, INVOKE_FUNC, initialize_params, "メソッド CDMInitialize", 0,
     &invoker<&ICorMoji::CDMInitialize>},
    {"CDMConvert", 3, INVOKE_FUNC, convert_params, "メソッド CDMConvert", 0, &invoker<&ICorMoji::CDMConvert>},
    {"CDMTerminate", 4, INVOKE_FUNC, {}, "メソッド CDMTerminate", 0, &invoker<&ICorMoji::CDMTerminate>},
};
constexpr InterfaceDescription cormoji_interface{"ICorMoji", ICorMoji::iid, "ICorMoji Interface", 0, members};
constexpr const InterfaceDescription* cormoji_interfaces[] = {&cormoji_interface};
constexpr CoclassDescription cormoji_class{"CorMoji", CLSID_CorMoji, "CorMoji Class", 0, cormoji_interfaces,
                                           "CorMoji.CorMoji.1"};
constexpr TypeEntry library_types[] = {{&cormoji_class, nullptr}, {nullptr, &cormoji_interface}};

// CDMInitialize stores the host's window, message and event, and CDMConvert hands them to a new
// converter, so they belong in that order; without the first call the converter gets zeros. The
// class is registered with the threading model Free, under which COM may call from several threads
// at once, hence the mutex around the three values.
class CCorMoji final : public DispatchObject<CCorMoji, ICorMoji, cormoji_interface> {
public:
    // The user interface lives for this call only, and the host gets S_OK whether or not the
    // settings were changed.
    HRESULT CDMSetup(LONG hwnd_parent) override {
        std::unique_ptr<cormoji::MojiUi> ui = cormoji::make_moji_ui();
        ui->edit_settings(static_cast<platform::Handle>(hwnd_parent), cormoji::MojiSettings().file());
        return S_OK;
    }
    HRESULT CDMInitialize(LONG hwnd_progress, LONG msgid, LONG* hwnd_close) override {
        std::lock_guard<std::mutex> lock(mutex_);
        progress_window_ = static_cast<platform::Handle>(hwnd_progress);
        progress_message_ = static_cast<unsigned>(msgid);
        // The event handle is read before -1 overwrites the same variable; with no pointer the
        // handle is 0.
        cancel_event_ = hwnd_close ? static_cast<platform::Handle>(*hwnd_close) : 0;
        // -1: the data manager is to cancel by signalling the event it passed.
        if (hwnd_close) *hwnd_close = -1;
        return S_OK;
    }
    HRESULT CDMConvert(BSTR path, LONG* y, LONG* m, LONG* d) override {
        // Declared outside the block so that the converter, and then the user interface it was
        // given, are destroyed before the results are written.
        cormoji::ImportDate date;
        {
            std::unique_ptr<cormoji::MojiUi> ui = cormoji::make_moji_ui();
            cormoji::MojiConverter converter(*ui, cormoji::receiver_timing());
            {
                // The lock covers only the handing over of the three values: held through
                // convert(), it would block a CDMInitialize from another thread for the whole
                // import.
                std::lock_guard<std::mutex> lock(mutex_);
                converter.initialize(progress_window_, progress_message_, cancel_event_);
            }
            // The host sends the file system's name in UTF-16.
            date = converter.convert(platform::text::utf16_to_utf8(bstr_view(path)));
        }
        // Null pointers are skipped, so a caller can leave out any of the three.
        if (y) *y = date.year;
        if (m) *m = date.month;
        if (d) *d = date.day;
        return S_OK;
    }
    HRESULT CDMTerminate() override { return S_OK; }

private:
    std::mutex mutex_;
    platform::Handle progress_window_ = 0;
    unsigned progress_message_ = 0;
    platform::Handle cancel_event_ = 0;
};

constexpr ClassEntry classes[] = {{CLSID_CorMoji, &CCorMoji::create}};

#define CORMOJI_CLSID "{EE79E1F0-8C5C-11D1-B8FE-52544C010619}"
// A null value name stands for the key's default value. The rows without RemoveTree lie under a
// key that has it, so removing the three trees takes them along; a new row outside those trees
// would need its own removal.
constexpr RegistryEntry cormoji_script[] = {
    {"CorMoji.CorMoji.1", nullptr, "CorMoji Class", OnUnregister::RemoveTree},
    {"CorMoji.CorMoji.1\\CLSID", nullptr, CORMOJI_CLSID},
    {"CorMoji.CorMoji", nullptr, "CorMoji Class", OnUnregister::RemoveTree},
    {"CorMoji.CorMoji\\CurVer", nullptr, "CorMoji.CorMoji.1"},
    {"CLSID\\" CORMOJI_CLSID, nullptr, "CorMoji Class", OnUnregister::RemoveTree},
    {"CLSID\\" CORMOJI_CLSID "\\ProgID", nullptr, "CorMoji.CorMoji.1"},
    {"CLSID\\" CORMOJI_CLSID "\\VersionIndependentProgID", nullptr, "CorMoji.CorMoji"},
    {"CLSID\\" CORMOJI_CLSID "\\Programmable", nullptr, nullptr},
    {"CLSID\\" CORMOJI_CLSID "\\InprocServer32", nullptr, "%MODULE%"},
    {"CLSID\\" CORMOJI_CLSID "\\InprocServer32", "ThreadingModel", "Free"},
};
constexpr RegistryScript scripts[] = {cormoji_script};

// The data manager's plug-in entry, machine-wide.
constexpr const char* plugin_key = "SOFTWARE\\Corvane\\Cor Data Manager\\DailyInc\\CorMoji";

} // namespace

COM_EXPORT const TypeLibDescription ComTypeLibrary{
    "CORMOJILib", LIBID_CORMOJILib, 1, 0, 0, "CorMoji 1.0 Type Library", nullptr, 0, library_types};

namespace {

// Registers the data manager's plug-in entry as well, and removes its type library with it.
class CorMojiModule final : public ServerModule {
public:
    using ServerModule::ServerModule;

    // The plug-in entry is written first, and the first value that fails ends the registration
    // before the base class does its part.
    HRESULT register_server() override {
        using platform::Hive;
        namespace settings = platform::settings;
        // A plug-in entry that could not be written would leave the data manager without the
        // import: that is a failed registration, not a success.
        if (!settings::set_string(Hive::Machine, plugin_key, "menuCommand", cormoji::texts::MenuCommand) ||
            !settings::set_string(Hive::Machine, plugin_key, "menuPrompt", cormoji::texts::MenuPrompt) ||
            !settings::set_string(Hive::Machine, plugin_key, "ProgID", "CorMoji.CorMoji.1"))
            return SELFREG_E_CLASS;
        return ServerModule::register_server();
    }

    // All three removals run before a result is looked at, so a failure in one doesn't keep the
    // others from being tried; the first failure in the order below is the one reported.
    HRESULT unregister_server() override {
        const HRESULT classes_removed = ServerModule::unregister_server();
        const HRESULT library_removed = unregister_type_library();
        // An entry that is already gone counts as removed, so unregistering a second time doesn't
        // fail because of it.
        const bool entry_removed = platform::settings::delete_tree(platform::Hive::Machine, plugin_key) ||
                                   !platform::settings::key_exists(platform::Hive::Machine, plugin_key);
        if (FAILED(classes_removed)) return classes_removed;
        if (FAILED(library_removed)) return library_removed;
        return entry_removed ? S_OK : SELFREG_E_CLASS;
    }
};

// Objects in one source file are initialised in the order of their definitions, so this stays
// below the type library, class and script tables it is built from.
CorMojiModule module_object(ComTypeLibrary, classes, {scripts, platform::com::TypeLibrary::Register});

} // namespace

ServerModule& platform::com::server_module() {
    return module_object;
}
