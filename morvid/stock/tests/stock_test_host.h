/*
 * Takes the place of the user and the surrounding program, so that stock documents can run without
 * windows. A test fills the queues and preset fields first, runs a document against the host, then
 * reads the recording vectors. Box and AskDate use up one queued answer per call and fall back to
 * a fixed result once their queue is empty, so a script that is too short does not stop the run.
 */
#pragma once
// Settings held in memory and a document host that answers from scripts and records what the
// stock documents ask of the program.
#include "core/data/app_profile.h"
#include "core/docs/batch.h"
#include "stock/docs/stock_document_host.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace morvid::stock::test {

class MemorySettings : public StockSettings {
public:
    PKizami GetKizami(const std::string& code) const override {
        auto it = steps.find(code);
        // Looking up with find keeps a read from adding an entry to steps.
        return it == steps.end() ? PKizami() : it->second;
    }
    void SetKizami(const std::string& code, const PKizami& record) override {
        steps[code] = record;
        // Counts calls, not codes: storing twice for one code leaves one entry in steps but adds 2
        // here, and a reset does not lower it.
        ++writes;
    }
    void ResetAllKizami() override { steps.clear(); }
    std::vector<std::string> Favourites() const override { return favourites; }
    int TaxMethod() const override { return 0; }
    std::shared_ptr<const StockCodeTables> CodeTable() const override { return codes; }

    std::shared_ptr<const StockCodeTables> codes = StockCodeTables::Load();
    std::map<std::string, PKizami> steps;
    std::vector<std::string> favourites = {"7203", "130"};
    int writes = 0;
};

class TestHost : public StockDocumentHost {
public:
    TestHost() : StockDocumentHost(Profile(), settings_store) {}

    platform::MbAnswer Box(const std::string& text, platform::MbButtons, platform::MbIcon, int) override {
        boxes.push_back(text);
        if (answers.empty()) return platform::MbAnswer::Ok;
        const platform::MbAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    ledra::Date AskDate(ledra::Date, ledra::Date, ledra::Date, const std::string& title) override {
        date_titles.push_back(title);
        // A queued date is handed back without a check against the dates passed in.
        if (dates.empty()) return {};
        const ledra::Date date = dates.front();
        dates.pop_front();
        return date;
    }
    bool OptimizerInfo(OptimizeOptions& options, int count) override {
        // Overwrites all that the caller had put in options, so optimizer_options must be set
        // before the document asks.
        options = optimizer_options;
        optimizer_counts.push_back(count);
        return true;
    }
    CBaseDocument* OpenDocument(int template_index, std::int32_t value, PContext*) override {
        opened.emplace_back(template_index, value);
        return nullptr;
    }
    void OpenCode(int template_index, const std::string& code, PContext* = nullptr) override {
        opened_codes.emplace_back(template_index, code);
    }
    // The command is only noted, not run; a test that needs its effect has to carry it out itself.
    void PostCommand(TextSink*, int command) override { posted.push_back(command); }
    // Keeps the bare address and destroys nothing; the document's lifetime stays with its owner.
    void CloseDocument(CBaseDocument& document) override { closed.push_back(&document); }
    int FrameDays(const CBaseDocument&) override { return frame_days; }
    std::unique_ptr<ProgressHost> MakeProgressHost() override {
        return std::make_unique<HeadlessProgressHost>(abort_after);
    }
    ledra::Date FrameDate(const CBaseDocument&) override { return frame_date; }

    MemorySettings settings_store;
    std::deque<platform::MbAnswer> answers;
    std::deque<ledra::Date> dates;
    OptimizeOptions optimizer_options;
    std::vector<std::string> boxes, date_titles;
    std::vector<int> optimizer_counts, posted;
    std::vector<std::pair<int, std::int32_t>> opened;
    std::vector<std::pair<int, std::string>> opened_codes;
    std::vector<CBaseDocument*> closed;
    int frame_days = 0;
    ledra::Date frame_date;
    int abort_after = 0; // presses abort once that many items are done (0: never)

private:
    static PAppProfile& Profile() {
        // One profile serves every host in the process, so a change made through one host is still
        // there for the next.
        static PAppProfile profile;
        return profile;
    }
};

} // namespace morvid::stock::test
