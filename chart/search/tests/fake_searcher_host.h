/*
 * Implements the host calls by storing texts in call order, counting notifications and returning
 * preset answers. A test sets answer and ctrl first, runs the document and then looks at the rest;
 * nothing but the timer is ever set back, so the lists and counts cover the object's whole life.
 */
#pragma once
// Records what a search-condition document asks of its windows; answers questions as told.
#include "search/searcher_host.h"

#include <string>
#include <vector>

namespace chart::test {

struct FakeSearcherHost : SearcherHost {
    std::vector<std::string> boxes;
    std::vector<std::string> questions;
    std::vector<std::string> titles;
    std::vector<std::string> opened;
    bool answer = true;
    bool ctrl = false;
    int changes = 0;
    int timer = 0; // the period while running, 0 stopped
    int close_requests = 0;

    void Exclaim(const std::string& text) override { boxes.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    bool IsCtrlHeld() override { return ctrl; }
    void DocumentChanged() override { ++changes; }
    void SetFrameTitle(const std::string& title) override { titles.push_back(title); }
    // A second start replaces the period, so timer shows only the latest one.
    void StartTimer(int milliseconds) override { timer = milliseconds; }
    void StopTimer() override { timer = 0; }
    void PostCloseRequest() override { ++close_requests; }
    void OpenDocument(const std::string& path) override { opened.push_back(path); }
};

} // namespace chart::test
