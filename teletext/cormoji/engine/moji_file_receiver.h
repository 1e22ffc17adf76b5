#pragma once
// The saved capture "moji.txt": screens as the decoder writes them, one after the other, read
// whole instead of received from a tuner.
#include "serial_moji_receiver.h"

namespace cormoji {

class MojiFileReceiver : public SerialMojiReceiver {
public:
    static constexpr StageStarts FileStages = {0, 1, 2, 98, 99, 100};
    // Larger files are refused as unreadable: a capture of every page of many programs is a
    // few hundred kilobytes.
    static constexpr std::size_t MaxCaptureSize = 64u << 20;

    explicit MojiFileReceiver(ReceiverContext context) : SerialMojiReceiver(std::move(context), FileStages) {}

protected:
    bool receive() override;
};

} // namespace cormoji
