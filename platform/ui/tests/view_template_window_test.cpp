// A template's view factory that finds nothing in the document to show: no view is made, the
// frame factory is never asked and the document keeps no view (it used to get one over nothing).
#include <platform/ui/doc_view.h>

#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/docview.h>

#include <memory>

namespace {

[[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("view_template_window_test");

TEST(ViewTemplate, AFactoryWithNothingToShowMakesNoView) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    wxDocManager manager;
    bool frameAsked = false;
    auto* kind = new platform::ui::ViewTemplate(
        &manager, "kind", "*.none", "none", "Kind", "Kind", wxCLASSINFO(wxDocument),
        [](wxDocument&) -> std::unique_ptr<platform::ui::View> { return nullptr; },
        [&frameAsked](wxDocument&, platform::ui::DocView&) -> wxWindow* {
            frameAsked = true;
            return nullptr;
        });
    wxDocument document;
    EXPECT_EQ(kind->CreateView(&document), nullptr);
    EXPECT_FALSE(frameAsked);
    EXPECT_TRUE(document.GetViewsVector().empty());
}

} // namespace
