#pragma once
// The receivers that talk to a tuner on a serial port through CorComm (and, sharing their
// opening and decoding, the saved-capture receiver): the port and its receive buffer, commands
// with their waits, the page texts of the program being received, progress while pages come in.
#include "moji_receiver.h"
#include "receive_buffer.h"

#include <corcomm/corcomm.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cormoji {

using Bytes = std::vector<unsigned char>;

class SerialMojiReceiver : public MojiReceiver {
public:
    // Waits that end without the awaited bytes give this; results from FailedFrom up fail.
    static constexpr int TimedOut = 0xFFFF;
    static constexpr int FailedFrom = 0xFEFF;
    static bool failed(int result) { return result < 0 || result >= FailedFrom; }

    explicit SerialMojiReceiver(ReceiverContext context, StageStarts stages = TunerStages);
    ~SerialMojiReceiver() override;

    // The receive buffer's current size (what the reader's deliveries have grown it to).
    std::size_t buffer_capacity() const { return buffer_.capacity(); }

protected:
    bool open() override;
    bool receive() override;

    // Writes the command; with expected > 0, waits until that many bytes are in and gives the
    // reply's length (reply_length with the flag set), else TimedOut.
    virtual int send_and_wait(const Bytes& command, int expected);
    // Writes the command and collects the reply: once `header` bytes are in, reply_length
    // (flag clear) says how many make it whole; gives that length, or TimedOut.
    int send_and_collect(const Bytes& command, std::size_t header);
    // The length a reply's header announces.
    virtual int reply_length(const Bytes& reply, bool flag) const;
    virtual void finish() {}
    virtual bool handshake() { return true; }
    // Receives the pages of programs()[index] into the page texts and, complete, appends them.
    virtual bool receive_program(std::size_t index);

    // What came in since the command.
    Bytes reply() const { return buffer_.contents(); }
    const Timing& timing() const { return context().timing; }
    int channel() const { return channel_; }
    const std::vector<std::uint16_t>& programs() const { return programs_; }

    // The progress after a page of programs()[index].
    void page_progress(std::size_t index);
    // Between rounds that brought nothing: the cancel check, and now and then the progress again.
    void keep_alive(int remaining_tries);
    // After a round or a request that brought nothing: counts one try down; with none left,
    // false; otherwise the keep-alive and a pause before the next.
    bool another_try(int& tries_left);

    // Page texts of the program being received (1-99), their flags, and the counts.
    enum PageFlag : std::uint8_t { NotListed = 0, ToFetch = 1, Fetched = 2 };
    std::array<std::string, 100> page_texts_;
    std::array<std::uint8_t, 100> page_flags_{};
    int pages_ = 0; // 0 while unknown
    int received_ = 0;
    // A page's screen kept, its flag set and the received count raised.
    void keep_page(int page, std::string screen);
    // Appends the screens of pages 1 to last to the text.
    void append_pages(int last);
    void clear_pages();

private:
    static void delivered(std::intptr_t self, int length, int status);
    bool receive_all();

    CorCommHandle port_{};
    std::array<unsigned char, 1024> chunk_{};
    ReceiveBuffer buffer_;
    int channel_ = 0;
    std::vector<std::uint16_t> programs_;
};

// The screen of a page's data (MojiToText; packed: 24-byte packets). Empty data is a blank
// screen; an empty string only when memory ran out.
std::string screen_of(const unsigned char* data, std::size_t length, bool packed);

// A BCD page number 1-99; 0 for any other byte.
int bcd_page(unsigned char byte);

} // namespace cormoji
