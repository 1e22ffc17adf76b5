#pragma once
// A search-condition document (.lqs): its conditions, their one-line texts, and the runs of the
// search tool over them (a search opens a name group, a verification a performance report).
#include "search/search_condition_set.h"
#include "search/search_settings.h"
#include "search/searcher_host.h"

#include <platform/process.h>

#include <optional>
#include <string>

namespace chart {

class SearcherDoc {
public:
    explicit SearcherDoc(SearcherHost& host) : host_(host) {}
    // A run still going is ended with the document.
    ~SearcherDoc();
    SearcherDoc(const SearcherDoc&) = delete;
    SearcherDoc& operator=(const SearcherDoc&) = delete;

    // The file (UTF-8, empty while never saved) and the title (code page 932).
    void SetPathName(std::string path) { path_ = std::move(path); }
    const std::string& GetPathName() const { return path_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& GetTitle() const { return title_; }

    // A new document holds the default condition.
    bool OnNewDocument();
    void Serialize(Archive& ar);

    void ReplaceCondition(int index, const SearchCondition& condition);
    void InsertCondition(int index, const SearchCondition& condition);
    void MoveConditionDown(int index);
    void DeleteCondition(int index);
    int GetConditionCount() const { return conditions_.size(); }
    SearchCondition& GetCondition(int index) { return conditions_[index]; }
    const SearchConditionSet& GetConditions() const { return conditions_; }
    std::string GetConditionText(int index) const;

    // Start a run: 0 when the search tool was started, -1 otherwise (after a message).
    int Search(BatchOwner* owner, const SearchSettings& settings);
    int Inspect(BatchOwner* owner, const InspectSettings& settings);
    bool IsRunning();
    // Ends the run and discards its result.
    void Stop();
    // The percentage the tool last wrote, or -1.
    int ReadProgress() const;
    // One tick of the polling timer.
    void Poll();
    void OnSearchEnded();
    void ReleaseRun();
    // Asked before the document closes: false keeps it (and its run) open.
    bool CanCloseDocument();

    // Where a run's result goes (UTF-8).
    std::string ResultPath(RunKind kind) const;

private:
    // Asks about a run in progress (and stops it) or drops one that ended unseen; false: keep it.
    bool ClearForNewRun();
    // The program writer's state; `told` becomes true once the writer has shown a message.
    ProgramState NewProgramState(bool& told);
    // Creates the run's files; false after the work-file message.
    bool CreateRunFiles(RunKind kind);
    // Writes the program into the program file; false when it could not be written.
    bool WriteProgramFile(const std::string& program);
    // Ends a run that cannot start: the message (none when the user was told already), -1.
    int Fail(const std::string& message);
    int StartTool(RunKind kind, std::vector<std::string> args, BatchOwner* owner);
    void DiscardTemporaryResult();

    SearcherHost& host_;
    SearchConditionSet conditions_;
    std::string path_;
    std::string title_;

    // The run: active from the files' creation until released.
    bool active_ = false;
    std::optional<platform::Process> process_;
    std::string program_path_;
    std::string result_path_;
    std::string temporary_result_;
    BatchOwner* batch_ = nullptr;
};

// A whole file (UTF-8 path); false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);

// The framework's reports of a document that cannot be opened or read (code page 932).
std::string FileErrorText(const std::string& path);
std::string ArchiveErrorText(const std::string& path);

} // namespace chart
