// The fake download server as a program, for end-to-end runs of the data manager:
//   corvane-fake-download SCRIPT
// prints "port N" once it listens on 127.0.0.1, then "query: Q" for every request, and ends on
// SIGTERM or SIGINT.
#include <platform/standard_descriptors.h>
#include <testing/fake_download_server.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <sstream>

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    if (argc != 2) {
        std::cerr << "usage: corvane-fake-download SCRIPT\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream script;
    script << file.rdbuf();
    std::string error;
    auto blocks = testing_support::FakeDownloadServer::parse_script(script.str(), &error);
    if (!file || !error.empty()) {
        std::cerr << "corvane-fake-download: " << argv[1] << ": " << (error.empty() ? "cannot read" : error) << "\n";
        return 2;
    }
    // Blocked before the server's thread starts, so only sigwait below sees them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    testing_support::FakeDownloadServer fake(std::move(blocks));
    testing_support::HttpTestServer server;
    server.set_handler([&fake](const std::string& request) {
        auto reply = fake.answer(request);
        std::printf("query: %s\n", fake.queries().back().c_str());
        std::fflush(stdout);
        return reply;
    });
    std::printf("port %d\n", server.port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
