#pragma once
// Simulated teletext tuners on a pseudo-terminal: a SYSTEC TXR-301 (text commands, replies led
// by a 16-bit payload length) or a SophiaSystems KC-20W (binary frames, a registration of the
// programs to collect, pages in parts). The receiver under test opens port() as its serial
// device; the tuner answers on its own thread with the pages it was given and logs every
// command. Knobs make it misbehave the ways a real line does.
#include <testing/pseudo_terminal.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class SimulatedTuner {
public:
    enum class Model { Txr301, Kc20w };

    // KC-20W registration entries: a channel and a run of programs.
    struct Registration {
        int channel, first, last;
        bool operator==(const Registration&) const = default;
    };

    struct Knobs {
        bool silent = false;             // answers nothing
        bool refuse = false;             // refuses the channel (and, on the TXR, the version)
        int version_length = 1;          // TXR: version reply with N 1 (third byte 5) or N 2 (third byte 0)
        std::size_t split = 0;           // replies go out in pieces of this many bytes, a little apart
        std::size_t part_size = 0;       // KC: page data bytes per part (whole 22-byte units); 0: one part
        std::vector<Registration> registrations; // KC: what the tuner holds already
        std::size_t capacity = 16;       // KC: registration entries it has room for
        std::vector<int> unlisted;       // pages the page lists never name
    };

    // The test's own reply to a command (the command's bytes as they came); nothing: the
    // tuner's usual one. An empty string answers nothing.
    using Override = std::function<std::optional<std::string>(const std::string& command)>;

    explicit SimulatedTuner(Model model);
    SimulatedTuner(Model model, Knobs knobs);
    ~SimulatedTuner();
    SimulatedTuner(const SimulatedTuner&) = delete;
    SimulatedTuner& operator=(const SimulatedTuner&) = delete;

    bool ready() const { return line_.ready(); }
    // The serial device the receiver opens.
    const std::string& port() const { return line_.slave_path(); }

    // A page (1-99) of a program: its data as 22-byte blocks (MojiPageEncoder::blocks()); the
    // TXR-301 sends them as 24-byte packets, the KC-20W behind a 22-byte page header.
    void add_page(int program, int page, std::vector<std::uint8_t> blocks);
    void set_override(Override reply);

    // Every command so far, in order, byte for byte (the TXR's with their CR).
    std::vector<std::string> commands() const;
    std::vector<Registration> registrations() const;

    // A KC frame around a payload, as the tuner expects commands: 02, length, 00, payload, 03.
    static std::string kc_frame(const std::string& payload);
    // A KC reply: 02, length, status, 00, data, 03.
    static std::string kc_reply(int status, const std::string& data);
    // A TXR reply: the payload's 16-bit length, then the payload.
    static std::string txr_reply(const std::string& payload);

private:
    void serve();
    // Takes whole commands off the front of what came in and answers each.
    void take_commands(std::string& pending);
    std::string answer(const std::string& command);
    std::string txr_answer(const std::string& command);
    std::string kc_answer(const std::string& command);
    std::string kc_page_part(int program, int page, bool next);
    void send(const std::string& reply);

    const Model model_;
    const Knobs knobs_;
    PseudoTerminal line_;
    int stop_fd_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<int, std::map<int, std::vector<std::uint8_t>>> pages_;
    std::map<std::pair<int, int>, std::size_t> sent_; // KC: how much of a page went out in parts
    std::vector<std::string> commands_;
    std::vector<Registration> registrations_;
    Override override_;
};

} // namespace testing_support
