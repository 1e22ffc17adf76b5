#pragma once
// The SYSTEC TXR-301: text commands ending in CR; each reply a 16-bit little-endian payload
// length N and N bytes. Channels are two digits, programs three, pages two.
#include "serial_moji_receiver.h"

#include <optional>
#include <string>

namespace cormoji {

class Txr301Receiver : public SerialMojiReceiver {
public:
    using SerialMojiReceiver::SerialMojiReceiver;

    // The commands as written: with a number too large for its digits there is none (the
    // command would lose its CR or overrun its length).
    static Bytes version_command();
    static std::optional<Bytes> channel_command(int channel);
    static std::optional<Bytes> program_command(int channel, int program);
    static Bytes run_command();
    static std::optional<Bytes> page_list_command(int channel, int program);
    static std::optional<Bytes> page_command(int channel, int program, int page);

protected:
    int reply_length(const Bytes& reply, bool flag) const override;
    bool handshake() override;
    bool receive_program(std::size_t index) override;

private:
    // A command and its reply's payload length N (the reply's first two bytes not counted).
    int collect(const Bytes& command);
    bool fetch_page(std::size_t index, int program, int page);
};

} // namespace cormoji
