/*
 * Edits a list of search conditions and runs them through the external sievescan tool. Search and
 * Inspect clear any earlier run, create the work files, turn the conditions into a program text
 * and start the tool with its output going to a temporary file beside the result. A host timer
 * then drives Poll, which shows progress until the process ends and OnSearchEnded renames the
 * output to the result and opens it. ReleaseRun and DiscardTemporaryResult share the cleanup: the
 * first drops the process, program file and batch owner, the second the unfinished output.
 */
#include "search/searcher_doc.h"

#include "model/indicator_catalog.h"
#include "model/indicator_names.h"
#include "search/condition_program.h"

#include <platform/file_io.h>
#include <platform/paths.h>
#include <platform/text_encoding.h>
#include <search_progress.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chart {

namespace {

constexpr int PollMilliseconds = 600;
constexpr const char* LogName = "lusearch.log";

const char* WorkFileMessage(RunKind kind) {
    return kind == RunKind::Search ? "検索のための作業ファイルを作れませんでした。"
                                   : "検証のための作業ファイルを作れませんでした。";
}

const char* StartFailedMessage(RunKind kind) {
    return kind == RunKind::Search ? "検索の実行に失敗しました 1:" : "検証の実行に失敗しました 1:";
}

std::string FromUtf8Literal(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// Uses the same stream preparation as the program text, so numbers on the command line are written
// like those in the program.
std::string Real(double value) {
    std::ostringstream out;
    PrepareProgramStream(out);
    out << value;
    return out.str();
}

// The market argument as the tool reads it: a market name, or a name-group file (code page 932
// in the settings) as an absolute file-system name, so it never starts with '-'.
std::string MarketForTool(const std::string& market) {
    for (const char* name : {"all", "Japan", "Japan-ex-JQ", "TSE", "US", "China", "HK"})
        if (market == name) return market;
    if (market.empty()) return market;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(platform::text::cp932_to_utf8(market), error);
    // If no absolute name can be formed, the argument is passed on as it came.
    return error ? market : path.string();
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& content) {
    // The close-on-exec flag keeps the descriptor from being inherited by a tool started
    // meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = platform::read_all(fd, content);
    ::close(fd);
    return ok;
}

std::string FileErrorText(const std::string& path) {
    return platform::text::utf8_to_cp932(path) + " を開けませんでした。";
}

std::string ArchiveErrorText(const std::string& path) {
    return platform::text::utf8_to_cp932(path) + " は予期しない形式です。";
}

// Ends the tool before removing the files it uses. The cleanup is done here without ReleaseRun,
// which would ask the host about the Ctrl key.
SearcherDoc::~SearcherDoc() {
    if (!process_) return;
    process_->kill();
    process_->wait_for(-1);
    process_.reset();
    ::unlink(program_path_.c_str());
    sievescan::SearchProgressMapping::remove(program_path_);
    DiscardTemporaryResult();
}

bool SearcherDoc::OnNewDocument() {
    conditions_.Clear();
    conditions_.Append(SearchCondition::Default());
    return true;
}

void SearcherDoc::Serialize(Archive& ar) {
    if (ar.is_storing())
        conditions_.Store(ar);
    else
        conditions_.Load(ar);
}

void SearcherDoc::ReplaceCondition(int index, const SearchCondition& condition) {
    conditions_[index] = condition;
    host_.DocumentChanged();
}

void SearcherDoc::InsertCondition(int index, const SearchCondition& condition) {
    conditions_.Insert(index, condition);
    host_.DocumentChanged();
}

// Needs a condition after index; the last one cannot be moved down.
void SearcherDoc::MoveConditionDown(int index) {
    std::swap(conditions_[index], conditions_[index + 1]);
    host_.DocumentChanged();
}

void SearcherDoc::DeleteCondition(int index) {
    conditions_.Remove(index);
    host_.DocumentChanged();
}

std::string SearcherDoc::GetConditionText(int index) const {
    const SearchCondition& c = conditions_[index];
    std::ostringstream out;
    PrepareProgramStream(out);
    // Writes one side of the condition. Without a label writer the form is the ProgID followed by
    // three parameters in parentheses.
    const auto side = [&](int id, const double* p, const std::string& progId) {
        // A row the search list offers is titled by its label writer ("no condition" has none).
        if (IsSearchListed(id) && IndicatorCatalog[id].labelWriter) {
            IndicatorCatalog[id].labelWriter(out, c.step, p[0], p[1], p[2]);
        } else {
            out << progId << '(' << p[0] << ',' << p[1] << ',' << p[2] << ')';
        }
    };
    side(c.leftId, c.leftParams, c.leftProgId);
    out << "が ";
    // Relations from 5 on describe the left side alone: for code 5 the text runs from the left
    // label straight to "が 下向き".
    if (!IsOneSided(c.relation)) side(c.rightKind, c.rightParams, c.rightProgId);
    out << RelationText(c.relation);
    if (!c.remark.empty()) out << " (" << c.remark << ')';
    return out.str();
}

// Replaces a .lqs ending, in either case, by the result suffix: "Test.LQS" gives "Test結果.lqn" for
// a search and "Test結果.lqi" for a verification. A document without a path uses its title.
std::string SearcherDoc::ResultPath(RunKind kind) const {
    std::string base = path_.empty() ? platform::text::cp932_to_utf8(title_) : path_;
    if (base.size() > 3) {
        std::string tail = base.substr(base.size() - 4);
        for (char& ch : tail)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        if (tail == ".lqs") base.resize(base.size() - 4);
    }
    return base + FromUtf8Literal(kind == RunKind::Search ? u8"結果.lqn" : u8"結果.lqi");
}

bool SearcherDoc::IsRunning() {
    return process_ && process_->running();
}

// Common exit for a run that could not start. An empty message means the user has already been
// told; the -1 lets callers return the call directly.
int SearcherDoc::Fail(const std::string& message) {
    if (!message.empty()) host_.Exclaim(message);
    ReleaseRun();
    DiscardTemporaryResult();
    return -1;
}

// Clearing the name makes a second call harmless.
void SearcherDoc::DiscardTemporaryResult() {
    if (!temporary_result_.empty()) ::unlink(temporary_result_.c_str());
    temporary_result_.clear();
}

// A false return may leave some files created; the caller passes through Fail, which removes those
// already recorded in the members.
bool SearcherDoc::CreateRunFiles(RunKind kind) {
    active_ = true;
    result_path_ = ResultPath(kind);
    // The tool writes beside the result; the result itself changes only after a good run.
    std::string temporary = result_path_ + ".XXXXXX";
    // A temporary file in the result's own directory lets the later rename replace the result in
    // one step, which would not work across file systems.
    const int result_fd = ::mkstemp(temporary.data());
    if (result_fd < 0) return false;
    // The result is the user's document, not a private temporary file: it gets the usual mode.
    const bool usual = ::fchmod(result_fd, platform::creation_mode()) == 0;
    ::close(result_fd);
    // Recorded before the mode is judged, so that Fail can delete the file if fchmod failed.
    temporary_result_ = temporary;
    if (!usual) return false;
    const std::string log = platform::paths::join(platform::paths::temp_dir(), LogName);
    ::unlink(log.c_str());
    const int log_fd = platform::paths::open_private(log, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
    if (log_fd < 0) return false;
    ::close(log_fd);
    std::string program = platform::paths::join(platform::paths::temp_dir(), "LULXXXXXX");
    const int program_fd = ::mkstemp(program.data());
    if (program_fd < 0) return false;
    ::close(program_fd);
    program_path_ = program;
    return true;
}

bool SearcherDoc::WriteProgramFile(const std::string& program) {
    const int fd = ::open(program_path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = platform::write_all(fd, program);
    // A failed close counts as a failed write, and close runs even when the write failed.
    return ::close(fd) == 0 && written;
}

// The program file goes last on the command line. Standard output becomes the temporary result and
// standard error the log, and the timer started here is what later notices the end of the process.
int SearcherDoc::StartTool(RunKind kind, std::vector<std::string> args, BatchOwner* owner) {
    args.push_back(program_path_);
    platform::SpawnOptions options;
    options.stdout_path = temporary_result_;
    options.stderr_path = platform::paths::join(platform::paths::temp_dir(), LogName);
    int error = 0;
    process_ = platform::Process::start(platform::suite_program("sievescan"), args, options, &error);
    if (!process_) return Fail(StartFailedMessage(kind) + std::to_string(error));
    batch_ = owner;
    host_.StartTimer(PollMilliseconds);
    return 0;
}

// False means the user chose to keep the current run, and nothing has been changed then.
bool SearcherDoc::ClearForNewRun() {
    if (IsRunning()) {
        if (!host_.AskYesNo("すでに検索中です。実行している検索を中断して新たに検索しますか。")) return false;
        Stop();
    } else if (active_) {
        // Ended but not yet polled: that run's result is dropped.
        ReleaseRun();
        DiscardTemporaryResult();
    }
    return true;
}

// The callback holds a reference to told, so the caller's flag must outlive the returned state.
ProgramState SearcherDoc::NewProgramState(bool& told) {
    ProgramState state;
    told = false;
    state.exclaim = [this, &told](const std::string& text) {
        told = true;
        host_.Exclaim(text);
    };
    return state;
}

int SearcherDoc::Search(BatchOwner* owner, const SearchSettings& settings) {
    if (!ClearForNewRun()) return -1;
    if (!CreateRunFiles(RunKind::Search)) return Fail(WorkFileMessage(RunKind::Search));
    std::ostringstream program;
    PrepareProgramStream(program);
    bool told = false;
    ProgramState state = NewProgramState(told);
    conditions_.WriteProgram(program, state, "", false);
    // A condition the writer refused has been explained already: its message is the only one.
    if ((!program || state.result.empty()) && told) return Fail("");
    if (!program || state.result.empty() || !WriteProgramFile(program.str()))
        return Fail(WorkFileMessage(RunKind::Search));
    // The variable is known only once the program has been written; Fail then removes the work
    // files.
    if (state.varArg >= 0) return Fail("検索の時は最適化変数を指定できません。");

    std::vector<std::string> args = {"sievescan",          "-n", "-d",
                                     settings.search_date, "-m", MarketForTool(settings.market)};
    const std::string key = state.lastLeft;
    args.push_back("-O");
    // The sign gives the direction and the last left-hand variable is the key; without sorting a
    // bare "+" is sent.
    args.push_back(settings.sort == SortAscendingOrder    ? "+" + key
                   : settings.sort == SortDescendingOrder ? "-" + key
                                                          : "+");
    if (settings.test) {
        args.push_back("-s");
        args.push_back("20");
    }
    return StartTool(RunKind::Search, std::move(args), owner);
}

int SearcherDoc::Inspect(BatchOwner* owner, const InspectSettings& settings) {
    if (!ClearForNewRun()) return -1;
    // Stays empty unless the position is held until an exit. It is read before any work file
    // exists, so a bad exit file can return without cleanup.
    SearchConditionSet exits;
    if (settings.hold) {
        const std::string path = platform::text::cp932_to_utf8(settings.exit_path);
        std::string bytes;
        if (!ReadWholeFile(path, bytes)) {
            host_.Exclaim(FileErrorText(path));
            return -1;
        }
        try {
            Archive ar(std::move(bytes));
            exits.Load(ar);
        } catch (const ArchiveException&) {
            host_.Exclaim(ArchiveErrorText(path));
            return -1;
        }
    }
    if (!CreateRunFiles(RunKind::Inspect)) return Fail(WorkFileMessage(RunKind::Inspect));
    std::ostringstream program;
    PrepareProgramStream(program);
    bool told = false;
    ProgramState state = NewProgramState(told);
    // The flag that makes the first condition yield -1 is opposite for the two sets: buying (0)
    // sets it for the entry and not for the exit, selling (1) the other way round.
    conditions_.WriteProgram(program, state, "", settings.direction == EntryBuy);
    // Copied now because the exit set is written through the same state.
    const std::string entry = state.result;
    if (program) exits.WriteProgram(program, state, "E", settings.direction != 0);
    const std::string exit = state.result;
    if (program) SearchConditionSet::WriteEvaluator(program, state, entry, exit, settings);
    if ((!program || entry.empty()) && told) return Fail("");
    if (!program || entry.empty() || !WriteProgramFile(program.str())) return Fail(WorkFileMessage(RunKind::Inspect));

    std::vector<std::string> args = {"sievescan",
                                     "-o",
                                     "-",
                                     "-b",
                                     settings.first_date,
                                     "-e",
                                     settings.last_date,
                                     "-m",
                                     MarketForTool(settings.market)};
    // An optimisation variable is passed as name, argument index, minimum and maximum, joined by
    // colons.
    if (state.varArg >= 0) {
        args.push_back("-V");
        args.push_back(state.varName + ":" + std::to_string(state.varArg) + ":" + Real(settings.optim_min) + ":" +
                       Real(settings.optim_max));
    }
    if (settings.test) {
        args.push_back("-s");
        args.push_back("20");
    }
    return StartTool(RunKind::Inspect, std::move(args), owner);
}

void SearcherDoc::Stop() {
    if (process_) {
        // If kill fails because the process has just ended by itself, no message is shown.
        if (!process_->kill() && process_->running()) host_.Exclaim("実行している検索を中断できませんでした");
        process_->wait_for(-1);
    }
    ReleaseRun();
    DiscardTemporaryResult();
}

// Gives -1 when there is no run or its progress cannot be read; Poll then leaves out the
// percentage.
int SearcherDoc::ReadProgress() const {
    int percent = -1;
    if (program_path_.empty() || !sievescan::SearchProgressMapping::read(program_path_, percent)) return -1;
    return percent;
}

// Called on the host's timer. The first call that finds the process ended restores the plain title
// and finishes the run.
void SearcherDoc::Poll() {
    if (IsRunning()) {
        std::string title = title_ + " - 検索中 ";
        const int percent = ReadProgress();
        if (percent >= 0) title += std::to_string(percent) + "%";
        host_.SetFrameTitle(title);
        return;
    }
    host_.SetFrameTitle(title_);
    OnSearchEnded();
}

void SearcherDoc::OnSearchEnded() {
    host_.StopTimer();
    // Guards against a late call after the run was already released.
    if (!active_) return;
    int code = -1;
    // The code stays -1 unless the process exited normally. An exit code of 26 is shown as "1a",
    // and a process ended by a signal as "ffffffff".
    if (process_ && process_->exit_code() && !process_->signaled()) code = *process_->exit_code();
    // The owner and exit code must be taken before ReleaseRun, which clears batch_ and the
    // process.
    BatchOwner* const owner = batch_;
    const std::string temporary = temporary_result_;
    const std::string result = result_path_;
    ReleaseRun();
    if (code != 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(code));
        DiscardTemporaryResult();
        host_.Exclaim(std::string("検索の実行に失敗しました 2:") + hex);
        return;
    }
    // Until this rename an earlier result file is untouched, so a failed run does not damage it.
    if (std::rename(temporary.c_str(), result.c_str()) != 0) {
        DiscardTemporaryResult();
        host_.Exclaim(WorkFileMessage(result.ends_with(".lqn") ? RunKind::Search : RunKind::Inspect));
        return;
    }
    temporary_result_.clear();
    // Only a run that produced its result moves the batch on, and the next item starts after the
    // result has been opened.
    if (owner) host_.PostCloseRequest();
    host_.OpenDocument(result);
    if (owner) owner->RunNextBatchItem();
}

// Leaves temporary_result_ alone: callers decide whether that file is discarded or becomes the
// result. Repeated calls do no harm because the path is cleared.
void SearcherDoc::ReleaseRun() {
    if (!program_path_.empty()) {
        // Holding Ctrl keeps the program for inspection.
        if (!host_.IsCtrlHeld()) ::unlink(program_path_.c_str());
        sievescan::SearchProgressMapping::remove(program_path_);
    }
    program_path_.clear();
    process_.reset();
    batch_ = nullptr;
    active_ = false;
}

bool SearcherDoc::CanCloseDocument() {
    // A tool that has already ended does not hold up closing, even if Poll has not seen it yet.
    if (!IsRunning()) return true;
    if (!host_.AskYesNo("検索中です。実行している検索を中断しますか。")) return false;
    Stop();
    return true;
}

} // namespace chart
