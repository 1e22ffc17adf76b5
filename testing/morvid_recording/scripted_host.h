#pragma once
// A document host that answers the date, contract-month, properties and optimiser questions
// from scripts, records what the documents ask of the program, and runs batches headless.
// Message boxes go through platform::message_box (a test's recorder answers them).
#include "core/docs/base_document.h"
#include "core/docs/batch.h"

#include <deque>
#include <utility>
#include <vector>

namespace morvid_recording {

class ScriptedHost : public morvid::DocumentHost {
public:
    using morvid::DocumentHost::DocumentHost;

    ledra::Date AskDate(ledra::Date first, ledra::Date last, ledra::Date proposed, const std::string& title) override;
    ledra::Date AskContractMonth(int code, ledra::Date preselected) override;
    int CodeProperties(int code, morvid::PKizami& record) override;
    bool OptimizerInfo(morvid::OptimizeOptions& options, int count) override;
    int BatchDialog() override { return batch_answer; }
    morvid::CBaseDocument* OpenDocument(int template_index, std::int32_t value, morvid::PContext* context) override;
    void PostCommand(morvid::TextSink*, int command) override { posted.push_back(command); }
    void ActivateDocument(morvid::CBaseDocument&) override { ++activations; }
    void CloseDocument(morvid::CBaseDocument&) override { ++closes; }
    int FrameDays(const morvid::CBaseDocument&) override { return frame_days; }
    const void* ActiveFrame() override { return active_frame; }
    std::unique_ptr<morvid::ProgressHost> MakeProgressHost() override;

    std::deque<ledra::Date> dates;  // answers of the date dialog (none, or outside its range: cancel)
    std::deque<ledra::Date> months; // answers of the contract-month dialog
    std::deque<std::pair<int, morvid::PKizami>> properties;
    bool optimizer_ok = true;
    morvid::OptimizeOptions optimizer_options;
    int batch_answer = 1;
    int frame_days = 0;
    const void* active_frame = nullptr; // the window program's active child frame
    int abort_after = 0; // presses abort once that many items are done (0: never)

    std::vector<std::string> date_titles;
    std::vector<std::pair<int, std::int32_t>> opened;
    // The source document and frame each open's context named (none: no context).
    std::vector<std::pair<const morvid::CBaseDocument*, const void*>> contexts;
    std::vector<int> posted;
    std::vector<int> end_states; // of the last batch
    std::vector<int> optimizer_counts;
    int activations = 0;
    int closes = 0;
};

} // namespace morvid_recording
