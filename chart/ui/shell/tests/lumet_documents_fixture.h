#pragma once
// The program's document manager and templates over an MDI frame, in a toolkit started once for
// the test program; a test says where the framework's opens go (the application's routing).
#include "shell/ext_mdi_child_wnd.h"
#include "shell/lumet_doc_manager.h"
#include "shell/tests/plain_documents.h"

#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docmdi.h>

namespace chart::test {

class LumetDocuments : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_support::start_wx_in_process("lumet_documents_test");
        ASSERT_TRUE(testing_support::wx_in_process_running());
    }
    static void TearDownTestSuite() { testing_support::end_wx_in_process(); }

    virtual wxDocument* Route(const wxString& path) = 0;

    void SetUp() override {
        wire_plain_documents();
        manager_ = new LumetDocManager([this](const wxString& path) { return Route(path); });
        frame_ = new wxDocMDIParentFrame(manager_, nullptr, wxID_ANY, "Lumetra");
        manager_->add_templates([this](wxDocument& document, platform::ui::DocView& view) {
            return new ExtMDIChildWnd(&document, &view, frame_, document.GetUserReadableName());
        });
        frame_->Show();
    }
    void TearDown() override {
        manager_->CloseDocuments(true);
        frame_->Destroy();
        wxTheApp->ProcessIdle();
        delete manager_;
    }

    LumetDocManager* manager_ = nullptr;
    wxDocMDIParentFrame* frame_ = nullptr;
};

} // namespace chart::test
