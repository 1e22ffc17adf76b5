#pragma once
// The batch command dialog (144, "バッチ処理") and the progress dialog (147, "作業中...") that
// shows a batch's worker and lets the user abort it.
#include "core/docs/batch.h"

class wxWindow;

namespace morvid {

namespace batch_ids {
inline constexpr int Dialog = 144, Progress = 147;
inline constexpr int FavouriteSignals = 1029, FavouriteSteps = 1027, AllSignals = 1031, AllSteps = 1030;
inline constexpr int ResetSteps = 1028;
inline constexpr int Bar = 1046, Text = 1047;
} // namespace batch_ids

// The id of the button that ended the batch command dialog (2 when cancelled).
int RunBatchDialog(wxWindow* parent);

// The progress display of one batch run on the screen: modal, without a close box; "中止" and
// Escape abort, the timer shows the worker's current item every 250 ms.
class WxProgressHost : public ProgressHost {
public:
    explicit WxProgressHost(wxWindow* parent) : parent_(parent) {}
    ~WxProgressHost() override;

    int RunModal(CBatchProgressBar& bar) override;
    void PostEnd(int state, int value) override;

    struct Shared;

private:
    wxWindow* parent_;
    std::shared_ptr<Shared> shared_;
};

} // namespace morvid
