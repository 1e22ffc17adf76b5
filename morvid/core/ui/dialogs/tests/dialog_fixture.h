/*
 * SetUp empties a folder named after the running test, points CORVANE_SETTINGS_DIR at it and
 * writes futures.ini, all before it creates the profile. The services are then built on that
 * profile, with their beep sent to a counter. Tests change files through Write, look at results
 * through Read and UserHive, and collect messages through Boxes, which forgets them afterwards.
 * TearDown drops the profile before it restores the variable.
 */
#pragma once
// The dialogs' tests: a settings folder of each test's own holding the trading parameters of
// 101 and 581, the futures edition's services and a recorder answering the boxes.
#include "rules/dialog_services.h"

#include <platform/settings_store.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dialogs_test {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("CORVANE_SETTINGS_DIR");
        old_ = old ? old : "";
        // TMPDIR has to be set in the environment.
        dir_ =
            std::string(std::getenv("TMPDIR")) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ::setenv("CORVANE_SETTINGS_DIR", dir_.c_str(), 1);
        Write("futures.ini", "[Params]\r\n101=1,1000,0,32767,1,0,15\r\n581=5,1000,300,32767,1,2,10\r\n");
        profile_ = std::make_unique<morvid::PAppProfile>();
        services_ = morvid::FuturesDialogServices(profile_.get());
        services_.beep = [this] { ++beeps_; };
    }
    void TearDown() override {
        // The profile goes first, so whatever it does while closing still finds the test's folder.
        profile_.reset();
        ::setenv("CORVANE_SETTINGS_DIR", old_.c_str(), 1);
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        // A missing file reads as empty text, so a hive not yet written can be compared too.
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string UserHive() const { return Read("user.reg"); }
    // The texts of the boxes shown since the last look.
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : boxes_.boxes())
            texts.push_back(box.text);
        boxes_.clear();
        return texts;
    }

    std::string dir_, old_;
    std::unique_ptr<morvid::PAppProfile> profile_;
    morvid::DialogServices services_;
    testing_support::MessageBoxRecorder boxes_;
    int beeps_ = 0;
};

} // namespace dialogs_test
