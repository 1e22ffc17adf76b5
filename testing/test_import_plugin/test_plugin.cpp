// An import plug-in whose every move comes from a script file (CORVANE_TESTPLUG_SCRIPT), one
// "key=value" a line:
//   date=Y,M,D          what CDMConvert returns (default -1,-1,-1)
//   line=TEXT           a line of the price file it writes (none: no file)
//   cancel=N|window|untouched   the cancel value CDMInitialize leaves; "window" registers a
//                       window of the plug-in and leaves its handle
//   progress=N,N,...    percentages sent to the progress window during CDMConvert
//   fail=METHOD         that method fails with E_FAIL
//   duration=MS         how long CDMConvert works unless stopped (event, CDMTerminate, WM_CLOSE)
//   ignore=1            it notices no way of stopping
//   dialog=1            during CDMConvert it shows a "dialog" through the blocking send
//   log=PATH            each call appends "<method> <thread id>" there
#include <platform/com/server.h>
#include <platform/handles.h>
#include <platform/text_encoding.h>

#include <atomic>
#include <condition_variable> // std::chrono without <chrono>, which has no CP932 form
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr CLSID CLSID_TestConverter = platform::com::make_guid("3D8E2A10-5C4F-4B7A-9E21-6F0B1C2D3E40");
constexpr GUID LIBID_TestPlug = platform::com::make_guid("3D8E2A11-5C4F-4B7A-9E21-6F0B1C2D3E40");

// Callers bound to the vtable depend on the order of these methods; callers through IDispatch
// depend on the ids in members instead.
struct ITestConverter : IDispatch {
    static constexpr IID iid = platform::com::make_guid("3D8E2A12-5C4F-4B7A-9E21-6F0B1C2D3E40");
    virtual HRESULT CDMSetup(LONG window) = 0;
    virtual HRESULT CDMInitialize(LONG window, LONG message, LONG* cancel) = 0;
    virtual HRESULT CDMConvert(BSTR path, LONG* year, LONG* month, LONG* day) = 0;
    virtual HRESULT CDMTerminate() = 0;
};

struct Script {
    LONG year = -1, month = -1, day = -1;
    std::vector<std::string> lines;
    bool write_file = false;
    std::string cancel = "untouched";
    std::vector<int> progress;
    std::string fail;
    int duration_ms = 0;
    bool ignore = false;
    bool dialog = false;
    std::string log;
};

// Without the variable, or with a file that can't be opened, the defaults stand. Lines without "="
// and unknown keys are skipped. A repeated key overwrites the earlier value, except for line and
// progress, which add to their lists.
Script read_script() {
    Script s;
    const char* path = std::getenv("CORVANE_TESTPLUG_SCRIPT");
    if (!path) return s;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first "=" splits, so a value may hold more of them: "line=a=b" gives the key
        // "line" and the value "a=b".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "date") {
            // sscanf stores field by field, so "2024,5" sets the year and month and leaves the day
            // at -1.
            std::sscanf(value.c_str(), "%d,%d,%d", &s.year, &s.month, &s.day);
        } else if (key == "line") {
            s.lines.push_back(value);
            // Set even for an empty value: a lone "line=" makes a file holding one blank line.
            s.write_file = true;
        } else if (key == "cancel") {
            s.cancel = value;
        } else if (key == "progress") {
            std::istringstream list(value);
            std::string item;
            // "10,50,100" becomes three entries in that order; atoi turns an item that is not a
            // number into 0.
            while (std::getline(list, item, ','))
                s.progress.push_back(std::atoi(item.c_str()));
        } else if (key == "fail") {
            s.fail = value;
        } else if (key == "duration") {
            s.duration_ms = std::atoi(value.c_str());
        } else if (key == "ignore") {
            s.ignore = value == "1";
        } else if (key == "dialog") {
            s.dialog = value == "1";
        } else if (key == "log") {
            s.log = value;
        }
    }
    return s;
}

// The file is opened, appended to and closed on each call, so a line is out of the stream's buffer
// when the call returns. The mutex is shared by all objects of the module, since calls may come
// from several threads. The number logged is the kernel's thread id, not a pthread handle.
void log_call(const Script& s, const std::string& text) {
    if (s.log.empty()) return;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::ofstream(s.log, std::ios::app) << text << " " << ::syscall(SYS_gettid) << "\n";
}

using platform::com::InterfaceDescription;
using platform::com::invoker;
using platform::com::MemberDescription;
using platform::com::ParamDescription;

constexpr VARTYPE long_ref = VT_I4 | VT_BYREF;
constexpr USHORT in_out = PARAMFLAG_FIN | PARAMFLAG_FOUT;
constexpr ParamDescription setup_params[] = {{"Window", VT_I4}};
constexpr ParamDescription initialize_params[] = {{"Window", VT_I4}, {"Message", VT_I4}, {"Cancel", long_ref, in_out}};
constexpr ParamDescription convert_params[] = {
    {"Path", VT_BSTR}, {"Year", long_ref, in_out}, {"Month", long_ref, in_out}, {"Day", long_ref, in_out}};
// The numbers are the dispatch ids of the methods. Each entry ties a name and a parameter list to
// a method through its invoker, so a change to a signature in ITestConverter has to be made in the
// matching list too.
constexpr MemberDescription members[] = {
    {"CDMSetup", 1, INVOKE_FUNC, setup_params, "Settings", 0, &invoker<&ITestConverter::CDMSetup>},
    {"CDMInitialize", 2, INVOKE_FUNC, initialize_params, "Before converting", 0,
     &invoker<&ITestConverter::CDMInitialize>},
    {"CDMConvert", 3, INVOKE_FUNC, convert_params, "Writes the price file", 0, &invoker<&ITestConverter::CDMConvert>},
    {"CDMTerminate", 4, INVOKE_FUNC, {}, "Stops converting", 0, &invoker<&ITestConverter::CDMTerminate>},
};
constexpr InterfaceDescription converter_interface{"ITestConverter", ITestConverter::iid, "ITestConverter Interface", 0,
                                                   members};
constexpr const InterfaceDescription* converter_interfaces[] = {&converter_interface};
constexpr platform::com::CoclassDescription converter_class{"Converter", CLSID_TestConverter,  "Test import plug-in",
                                                            0,           converter_interfaces, "TestPlug.Converter.1"};
constexpr platform::com::TypeEntry library_types[] = {{&converter_class, nullptr}, {nullptr, &converter_interface}};

class CConverter final : public platform::com::DispatchObject<CConverter, ITestConverter, converter_interface> {
public:
    // The script is read once for each object; changing the file or the variable later affects
    // only converters created afterwards.
    CConverter() : script_(read_script()) {}
    ~CConverter() override {
        // Both handlers given to register_window capture this, so the window has to go before the
        // members they use.
        if (window_) platform::unregister_window(window_);
    }

    HRESULT CDMSetup(LONG window) override {
        log_call(script_, "CDMSetup " + std::to_string(window));
        return script_.fail == "CDMSetup" ? E_FAIL : S_OK;
    }
    HRESULT CDMInitialize(LONG window, LONG message, LONG* cancel) override {
        log_call(script_, "CDMInitialize " + std::to_string(message));
        if (!cancel) return E_POINTER;
        progress_window_ = static_cast<platform::Handle>(window);
        progress_message_ = static_cast<unsigned>(message);
        // On entry *cancel holds the event the caller offers. It has to be read here, because the
        // branches below may overwrite it with a window handle or a number from the script.
        event_ = static_cast<platform::Handle>(*cancel);
        if (script_.fail == "CDMInitialize") return E_FAIL;
        if (script_.cancel == "window") {
            // The plug-in's own window lives on the thread that converts.
            window_ = platform::register_window(
                [this](std::function<void()> call) {
                    // The call is only stored here, under the lock because the sender may be on
                    // another thread. It runs when CDMConvert next reaches pump, and so on the
                    // converting thread.
                    std::lock_guard<std::mutex> lock(queue_mutex_);
                    queue_.push_back(std::move(call));
                },
                [this](unsigned m, std::uintptr_t, std::intptr_t) {
                    // Every message is logged, also under ignore=1, so a test can see that a close
                    // request arrived although it had no effect.
                    log_call(script_, "message " + std::to_string(m));
                    if (m == platform::WM_CLOSE && !script_.ignore) stopped_ = true;
                });
            *cancel = static_cast<LONG>(window_);
        } else if (script_.cancel != "untouched") {
            *cancel = std::atol(script_.cancel.c_str());
        }
        return S_OK;
    }
    // Posts the progress, shows the dialog, works until the time is up or a stop is noticed, then
    // writes the file and the date. A stop only shortens the work: the file and date are still
    // delivered and the result is still S_OK. A scripted failure returns before any of this.
    HRESULT CDMConvert(BSTR path, LONG* year, LONG* month, LONG* day) override {
        log_call(script_, "CDMConvert");
        if (!year || !month || !day) return E_POINTER;
        if (script_.fail == "CDMConvert") return E_FAIL;
        for (int percent : script_.progress)
            platform::PostMessage(progress_window_, progress_message_, static_cast<std::uintptr_t>(percent), 0);
        // The logged thread id is that of the thread which runs the call, which tells a test where
        // the dialog was handled.
        if (script_.dialog) platform::send_to_window(progress_window_, [this] { log_call(script_, "dialog"); });
        // The steady clock keeps the duration unaffected by changes to the system time. With a
        // duration of 0 the loop below is not entered, so the event is not looked at.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(script_.duration_ms);
        // stopped_ is not reset anywhere, so a CDMTerminate that comes before CDMConvert ends the
        // work at once, and so it does for later conversions by the same object.
        while (!stopped_ && std::chrono::steady_clock::now() < until) {
            pump();
            // The wait is also the loop's pause; between two waits pump serves the calls queued
            // for the window.
            if (platform::wait_event(event_, 10) == platform::EventWait::signaled) {
                log_call(script_, "event");
                if (!script_.ignore) stopped_ = true;
            }
        }
        // Serves what was queued after the last pass, or everything queued so far when the loop
        // did not run.
        pump();
        if (script_.write_file) {
            // The path arrives as UTF-16 and the file system takes UTF-8. Opening truncates, so an
            // existing file is replaced.
            std::ofstream out(platform::text::utf16_to_utf8(platform::com::bstr_view(path)), std::ios::binary);
            for (const std::string& line : script_.lines)
                out << line << "\n";
        }
        *year = script_.year;
        *month = script_.month;
        *day = script_.day;
        return S_OK;
    }
    // May arrive on another thread while CDMConvert is looping, which is why it does no more than
    // set the atomic flag. The flag is set before the result is chosen, so a scripted failure
    // still stops the conversion.
    HRESULT CDMTerminate() override {
        log_call(script_, "CDMTerminate");
        if (!script_.ignore) stopped_ = true;
        return script_.fail == "CDMTerminate" ? E_FAIL : S_OK;
    }

private:
    // Runs queued calls in the order they came until none is left, including those that a running
    // call adds.
    void pump() {
        for (;;) {
            std::function<void()> call;
            {
                // The lock covers only the removal. If it were held during call(), a call that
                // queues another would lock the same non-recursive mutex again and hang.
                std::lock_guard<std::mutex> lock(queue_mutex_);
                if (queue_.empty()) return;
                call = std::move(queue_.front());
                queue_.pop_front();
            }
            call();
        }
    }

    Script script_;
    platform::Handle progress_window_ = 0;
    unsigned progress_message_ = 0;
    platform::Handle event_ = 0;
    platform::Handle window_ = 0;
    std::atomic<bool> stopped_{false};
    std::mutex queue_mutex_;
    std::deque<std::function<void()>> queue_;
};

constexpr platform::com::ClassEntry classes[] = {{CLSID_TestConverter, &CConverter::create}};

using platform::com::OnUnregister;
using platform::com::RegistryEntry;
// The class id is spelled out as text here and must stay equal to CLSID_TestConverter. The name
// without a version leads through CurVer to TestPlug.Converter.1, whose CLSID key names the class.
// The threading model "Both" lets COM create the object directly in the caller's apartment,
// whichever kind that is.
constexpr RegistryEntry converter_script[] = {
    {"TestPlug.Converter.1", nullptr, "Test import plug-in", OnUnregister::RemoveTree},
    {"TestPlug.Converter.1\\CLSID", nullptr, "{3D8E2A10-5C4F-4B7A-9E21-6F0B1C2D3E40}"},
    {"TestPlug.Converter", nullptr, "Test import plug-in", OnUnregister::RemoveTree},
    {"TestPlug.Converter\\CurVer", nullptr, "TestPlug.Converter.1"},
    {"CLSID", nullptr, nullptr, OnUnregister::RemoveTree},
    {"CLSID\\{3D8E2A10-5C4F-4B7A-9E21-6F0B1C2D3E40}", nullptr, "Test import plug-in", OnUnregister::RemoveTree},
    {"CLSID\\{3D8E2A10-5C4F-4B7A-9E21-6F0B1C2D3E40}", "ProgID", "TestPlug.Converter.1"},
    {"CLSID\\{3D8E2A10-5C4F-4B7A-9E21-6F0B1C2D3E40}", "VersionIndependentProgID", "TestPlug.Converter"},
    {"CLSID\\{3D8E2A10-5C4F-4B7A-9E21-6F0B1C2D3E40}\\InprocServer32", nullptr, "%MODULE%"},
    {"CLSID\\{3D8E2A10-5C4F-4B7A-9E21-6F0B1C2D3E40}\\InprocServer32", "ThreadingModel", "Both"},
};
constexpr platform::com::RegistryScript scripts[] = {converter_script};

} // namespace

COM_EXPORT const platform::com::TypeLibDescription ComTypeLibrary{
    "TestPlug", LIBID_TestPlug, 1, 0, 0x409, "Test import plug-in 1.0", "", 0, library_types};

namespace {
// Takes the tables defined above and is the single module object that server_module returns.
platform::com::ServerModule module_object(ComTypeLibrary, classes, {scripts, platform::com::TypeLibrary::Register});
}

platform::com::ServerModule& platform::com::server_module() {
    return module_object;
}
