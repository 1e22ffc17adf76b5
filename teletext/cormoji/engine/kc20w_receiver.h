#pragma once
// The SophiaSystems KC-20W: binary frames 0x02, a 16-bit little-endian length (payload + 1),
// 0x00, the payload, 0x03. A reply's total length is its bytes 1-2 plus 4; byte 3 is its status
// (0 success), byte 4 is 0, data follow from byte 5. The tuner keeps a registration of the
// program runs it is to collect, per channel, and hands out the pages it has.
#include "serial_moji_receiver.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace cormoji {

class Kc20wReceiver : public SerialMojiReceiver {
public:
    using SerialMojiReceiver::SerialMojiReceiver;

    // One entry of the registration: a channel and a run of program numbers.
    struct Registration {
        std::uint8_t channel;
        std::uint16_t first, last;
    };
    // The index page stands for the program's page count in page lists and requests.
    static constexpr std::uint8_t IndexPage = 0xFF;

    static Bytes frame(const Bytes& payload);
    // The runs of consecutive numbers of a sorted program list, on a channel.
    static std::vector<Registration> program_runs(int channel, const std::vector<std::uint16_t>& programs);
    // A register (0x07) or re-register (0x09) payload; none when there are more runs than a
    // byte counts.
    static std::optional<Bytes> registration_payload(std::uint8_t command, const std::vector<Registration>& entries);

protected:
    // Frames the command; waits for the data bytes plus the frame's six; gives the data length.
    int send_and_wait(const Bytes& payload, int expected) override;
    int reply_length(const Bytes& reply, bool flag) const override;
    bool handshake() override;
    bool receive_program(std::size_t index) override;

private:
    int collect(const Bytes& payload) { return send_and_collect(frame(payload), 3); }
    bool register_programs();
    bool clear_registration();
    // A whole page, its parts put together; the index page's data is kept for its page count.
    bool fetch_page(std::size_t index, int program, int page);
    // A reply that is a success for one data byte.
    bool accepted(int result) const;

    Bytes index_data_;
};

} // namespace cormoji
