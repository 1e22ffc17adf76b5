#include <swellstop/swellstop.h>

#include <platform/process.h>
#include <platform/program_link.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace swellstop {
namespace {

constexpr const char* kTitle = "TW波動法";
constexpr const char* kCaption = "TW波動法の強制終了";
constexpr int kDefaultWait = 5000;
constexpr int kShortestWait = 100;
// The request for the program's own answer to quit may wait this long for its UI thread.
constexpr int kQuitRequestTimeout = 2000;

const char* const kSupportLine = "\r\n解決しない場合は、お買い求めの販売店のサポート窓口にお問い合わせください。";

void say(const std::string& text, platform::MbIcon icon) {
    platform::message_box(text, kCaption, platform::MbButtons::Ok, icon);
}

} // namespace

int parse_wait(const std::vector<std::string>& args) {
    int wait = kDefaultWait;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || (a[0] != '-' && a[0] != '/')) continue;
        // Every option takes the next argument as its value; one written right after the
        // letter is not read. An option as the last argument has no effect.
        if (i + 1 >= args.size()) break;
        const std::string& value = args[++i];
        if (a[1] != 'w') continue;
        errno = 0;
        long number = std::strtol(value.c_str(), nullptr, 10);
        if (errno == ERANGE || number > INT_MAX) number = number < 0 ? LONG_MIN : INT_MAX;
        wait = number < kShortestWait ? kShortestWait : static_cast<int>(number);
    }
    return wait;
}

std::string closing_text(StopResult result) {
    switch (result) {
    case Stopped:
        return "動作中のTW波動法を強制終了させました。";
    case NotRunning:
        return "TW波動法は現在起動していません。";
    case WaitRanOut:
        return std::string("動作中のTW波動法を検出しましたが、強制終了に失敗しました。") + kSupportLine;
    case WaitFailed:
        return std::string("予期せぬエラーが発生しました。") + kSupportLine;
    case Cancelled:
        return "TW波動法の強制終了を中止しました。\r\nTW波動法は起動したままです。";
    }
    return {};
}

StopResult run(const std::vector<std::string>& args) {
    int wait = parse_wait(args);
    say("このコマンドで、起動後にウィンドウが消滅してしまった\r\nTW波動法ソフトを強制終了させることができます。",
        platform::MbIcon::Error);

    StopResult result = NotRunning;
    if (auto peer = platform::find_program_by_title(kTitle, false)) {
        if (platform::message_box("TW波動法を強制終了しますか？", kCaption, platform::MbButtons::OkCancel,
                                  platform::MbIcon::Question) != platform::MbAnswer::Ok) {
            result = Cancelled;
        } else {
            platform::ProcessWatch watch(peer->pid);
            if (!watch.valid()) {
                result = WaitFailed;
            } else {
                // Ask only while the registration is still live once the watch is open: then
                // the id is the program's own and not a reused one.
                auto again = platform::find_program_by_title(kTitle, false);
                if (again && again->pid == peer->pid) platform::ask_to_quit(*peer, kQuitRequestTimeout);
                switch (watch.wait_for(wait)) {
                case platform::WaitResult::Ended:
                    result = Stopped;
                    break;
                case platform::WaitResult::TimedOut:
                    result = WaitRanOut;
                    break;
                case platform::WaitResult::Failed:
                    result = WaitFailed;
                    break;
                }
            }
        }
    }
    say(closing_text(result), platform::MbIcon::Information);
    return result;
}

platform::MbAnswer answer_without_display(const platform::MessageBoxRequest& request) {
    platform::message_box_to_stderr(request);
    switch (request.buttons) {
    case platform::MbButtons::Ok:
        return platform::MbAnswer::Ok;
    case platform::MbButtons::YesNo:
        return platform::MbAnswer::No;
    default:
        return platform::MbAnswer::Cancel;
    }
}

} // namespace swellstop
