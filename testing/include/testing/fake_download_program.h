#pragma once
// The fake download server as a program (corvane-fake-download), for tests of the data manager
// that must not load the library themselves: it serves the script's blocks on 127.0.0.1 and
// logs each query in "server.out" of the current folder.
#include <platform/process.h>

#include <optional>
#include <string>

namespace testing_support {

class FakeDownloadProgram {
public:
    // Writes the script to "server.script" and waits until the server listens (port() is 0
    // when it never does).
    explicit FakeDownloadProgram(const std::string& script);
    ~FakeDownloadProgram();
    FakeDownloadProgram(const FakeDownloadProgram&) = delete;
    FakeDownloadProgram& operator=(const FakeDownloadProgram&) = delete;

    int port() const { return port_; }
    // What it has printed: "port N", then "query: Q" a request.
    std::string output() const;

private:
    std::optional<platform::Process> process_;
    int port_ = 0;
};

} // namespace testing_support
