// Opening a document through a template: the steps in their order, and what a failure leaves.
#include "rules/document_opening.h"

#include "core/data/app_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morvid::CBaseDocument;
using morvid::OpenKey;

// Stands in for the real windows: it notes each step by name and can be told to fail at the
// document, the frame or the opening. It owns the document, so a pointer returned by
// CreateWithValue is good only while this object lives.
class RecordingCreation : public morvid::DocumentCreation {
public:
    explicit RecordingCreation(morvid::DocumentHost& host) : host_(host) {}

    bool document_made = true;
    bool frame_made = true;
    // Zero means that the document refused to open; the tests use 1 for success.
    int open_result = 1;
    std::vector<std::string> steps;
    // What the document held when it was asked to open.
    int kind_at_open = -1, template_at_open = -1;
    // The -1 start values differ from anything the tests pass, so a field that was not set before
    // Open shows up.
    std::int32_t value_at_open = -1;

    CBaseDocument* CreateDocument() override {
        steps.push_back("document");
        if (document_made) document_ = std::make_unique<CBaseDocument>(host_);
        return document_.get();
    }
    bool CreateFrame() override {
        steps.push_back("frame");
        return frame_made;
    }
    void DeleteDocument() override {
        steps.push_back("delete document");
        document_.reset();
    }
    void DestroyFrame() override {
        steps.push_back("destroy frame");
        // Destroying the frame takes the document with it, so no separate delete step is expected
        // after it.
        document_.reset();
    }
    void InitialUpdate(bool visible) override { steps.push_back(visible ? "update shown" : "update hidden"); }
    void BeginWait() override { steps.push_back("wait"); }
    void EndWait() override { steps.push_back("end wait"); }
    int Open(CBaseDocument& document, const OpenKey& key, morvid::PContext*) override {
        steps.push_back("open " + std::to_string(key.value));
        // These are copied during the call because the test is about what the document already
        // knows when it starts to open.
        kind_at_open = document.kind;
        template_at_open = document.template_index;
        value_at_open = document.open_value;
        return open_result;
    }
    void ReportCreateFailure() override { steps.push_back("61700"); }

private:
    morvid::DocumentHost& host_;
    std::unique_ptr<CBaseDocument> document_;
};

class DocumentOpening : public ::testing::Test {
protected:
    // The profile has to be declared before the host, which is constructed from it.
    morvid::PAppProfile profile_;
    morvid::DocumentHost host_{profile_};
};

// Kind 2, template 1 and key 581 are all different, so swapped arguments would be noticed. The
// wait ends only after the frame's update, whether it is shown or hidden.
TEST_F(DocumentOpening, AGoodOpenStoresKindTemplateAndKeyThenUpdatesTheFrame) {
    for (bool visible : {true, false}) {
        RecordingCreation creation(host_);
        CBaseDocument* document = morvid::CreateWithValue(creation, 2, 1, OpenKey{581, {}}, nullptr, visible);
        ASSERT_TRUE(document);
        EXPECT_EQ(creation.steps, (std::vector<std::string>{"document", "frame", "wait", "open 581",
                                                            visible ? "update shown" : "update hidden", "end wait"}));
        EXPECT_EQ(creation.kind_at_open, 2);
        EXPECT_EQ(creation.template_at_open, 1);
        EXPECT_EQ(creation.value_at_open, 581);
    }
}

// What is undone depends on how far the creation got: nothing without a document, the document
// alone without a frame, and the frame when opening fails. In that last case the wait is still
// ended.
TEST_F(DocumentOpening, AFailureLeavesNeitherDocumentNorFrame) {
    struct Case {
        bool document_made, frame_made;
        int open_result;
        std::vector<std::string> steps;
    } cases[] = {
        {false, true, 1, {"document", "61700"}},
        {true, false, 1, {"document", "frame", "61700", "delete document"}},
        // The document said why itself: the frame goes, nothing more is shown.
        {true, true, 0, {"document", "frame", "wait", "open 635", "destroy frame", "end wait"}},
    };
    for (const Case& c : cases) {
        RecordingCreation creation(host_);
        creation.document_made = c.document_made;
        creation.frame_made = c.frame_made;
        creation.open_result = c.open_result;
        EXPECT_FALSE(morvid::CreateWithValue(creation, 2, 0, OpenKey{635, {}}, nullptr, true));
        EXPECT_EQ(creation.steps, c.steps);
    }
}

} // namespace
