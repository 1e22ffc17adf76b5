#pragma once
// The settings and host of the documents' tests: a settings folder of its own per test with the
// trading parameters of 101, 102, 103 and 581 (not 635), the settings object and a scripted host.
#include "morvid_recording/recording_sink.h"
#include "morvid_recording/scripted_host.h"

#include "core/data/app_profile.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace morvid::test {

class DocsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("CORVANE_SETTINGS_DIR");
        old_ = old ? old : "";
        dir_ = std::string(std::getenv("TMPDIR")) + "/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("CORVANE_SETTINGS_DIR", dir_.c_str(), 1);
        std::ofstream(dir_ + "/futures.ini", std::ios::binary)
            << "[Params]\r\n101=1,1000,0,32767,1,0,15\r\n102=1,1000,0,32767,1,0,15\r\n"
               "103=1,1000,0,32767,1,0,15\r\n581=1,1000,0,32767,1,0,15\r\n";
        profile_ = std::make_unique<PAppProfile>();
        host_ = std::make_unique<morvid_recording::ScriptedHost>(*profile_);
    }
    void TearDown() override {
        host_.reset();
        profile_.reset();
        setenv("CORVANE_SETTINGS_DIR", old_.c_str(), 1);
    }

    void SetMode(int code, int mode) {
        PKizami record;
        profile_->GetKizami(code, record);
        record.mode = mode;
        profile_->SetKizami(code, record, false);
    }

    std::string dir_;
    std::string old_;
    std::unique_ptr<PAppProfile> profile_;
    std::unique_ptr<morvid_recording::ScriptedHost> host_;
    testing_support::MessageBoxRecorder boxes_;
};

} // namespace morvid::test
