/*
 * Answers the questions a document puts to its host from scripts a test fills beforehand, and
 * records other calls for the test to read afterwards. The scripted queues are read through Next,
 * so their answers are used up in order, one per question.
 */
#include "scripted_host.h"

namespace morvid_recording {

namespace {

// Hands the end messages to the host when the display goes.
class RecordingProgressHost : public morvid::HeadlessProgressHost {
public:
    RecordingProgressHost(ScriptedHost& host, int abort_after)
        : morvid::HeadlessProgressHost(abort_after), host_(host) {}
    // The states are handed over only here, so the ScriptedHost must outlive its progress hosts.
    ~RecordingProgressHost() override { host_.end_states = end_states(); }

private:
    ScriptedHost& host_;
};

template <typename T> T Next(std::deque<T>& answers) {
    if (answers.empty()) return T();
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace

ledra::Date ScriptedHost::AskDate(ledra::Date first, ledra::Date last, ledra::Date, const std::string& title) {
    date_titles.push_back(title);
    // The answer is used up even when the range check below turns it into an empty date.
    const ledra::Date date = Next(dates);
    // The dialog takes no date outside its range.
    if (date && ((first && date < first) || (last && date > last))) return {};
    return date;
}

ledra::Date ScriptedHost::AskContractMonth(int, ledra::Date) {
    return Next(months);
}

int ScriptedHost::CodeProperties(int, morvid::PKizami& record) {
    // With no script left the record keeps what the caller put in it.
    if (properties.empty()) return 0;
    auto [answer, answered] = Next(properties);
    record = answered;
    return answer;
}

bool ScriptedHost::OptimizerInfo(morvid::OptimizeOptions& options, int count) {
    optimizer_counts.push_back(count);
    options = optimizer_options;
    return optimizer_ok;
}

morvid::CBaseDocument* ScriptedHost::OpenDocument(int template_index, std::int32_t value,
                                                  morvid::PContext* context) {
    opened.emplace_back(template_index, value);
    // An entry is added either way, so that contexts[i] belongs to opened[i].
    if (context)
        contexts.emplace_back(context->document, context->frame);
    else
        contexts.emplace_back(nullptr, nullptr);
    return nullptr;
}

std::unique_ptr<morvid::ProgressHost> ScriptedHost::MakeProgressHost() {
    return std::make_unique<RecordingProgressHost>(*this, abort_after);
}

} // namespace morvid_recording
