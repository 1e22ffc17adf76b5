// A performance report in a real window under Xvfb: the view paints through the wx canvas
// without a toolkit assertion.
#include "search/profit_curve_wx_document.h"
#include "search/views/profit_curve_view.h"
#include "search/views/tests/profit_report_texts.h"

#include <platform/ui/view_window.h>
#include <platform/ui/wx_canvas.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <filesystem>
#include <fstream>

namespace chart {
namespace {

// Curves get blue and negative indexes a dark red without any blue, so counting blue pixels later
// finds the curves and not the pens of the negative indexes.
struct BluePens : ProfitCurvePens {
    SeriesPen GetPen(int index, bool) const override {
        return {platform::ui::PenStyle::Solid, 1,
                index >= 0 ? platform::ui::rgb(0, 0, 255) : platform::ui::rgb(160, 0, 0)};
    }
};

TEST(ProfitCurveWindowTest, AReportWindowRenders) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    const auto path = (std::filesystem::temp_directory_path() / "window.lqi").string();
    // The stream is a temporary that closes at the end of this statement, so the report is fully
    // written before it is opened.
    std::ofstream(path) << test::CurveText(2, 50, 1, 20, test::Line(8000, 8150, -10, 80), "3")
                        << test::CurveText(1, 30, 0, 0, test::Line(8000, 8150, 0, 30), "4");
    auto* document = new ProfitCurveWxDocument;
    ASSERT_TRUE(document->OnOpenDocument(wxString::FromUTF8(path)));
    EXPECT_EQ(document->Doc().CurveCount(), 2);

    BluePens pens;
    // The remainders keep month and day valid: position 8000 gives month 1 + 8 and day 1 + 20, 21
    // September 2020.
    ProfitCurveView view(document->Doc(), pens, [](int p) { return ledra::Date(2020, 1 + p % 12, 1 + p % 28); });
    auto* frame = new wxFrame(nullptr, wxID_ANY, "report", wxDefaultPosition, wxSize(640, 480));
    auto* window = new platform::ui::ViewWindow(frame, view);
    frame->Show();
    view.OnSize(window->client_size().cx, window->client_size().cy);
    view.initial_update();
    window->Refresh();
    // Forces the pending repaint now, so the window's own paint path runs before the test goes on.
    window->Update();
    wxYield();

    wxBitmap bitmap(window->client_size().cx, window->client_size().cy);
    {
        // The inner block ends the memory DC, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        platform::ui::WxCanvas canvas(dc);
        view.OnDraw(canvas);
    }
    const wxImage image = bitmap.ConvertToImage();
    int blue = 0;
    // The limit on red leaves out the white background, whose blue is 255 as well.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetBlue(x, y) > 200 && image.GetRed(x, y) < 80) ++blue;
    EXPECT_GT(blue, 50) << "the curves are drawn";

    // The view is a local object that the window uses, so the window lets go of it first. Destroy
    // may delete the frame later, which wxYield allows to happen before the document is deleted.
    window->detach();
    frame->Destroy();
    wxYield();
    delete document;
    std::filesystem::remove(path);
}

} // namespace
} // namespace chart
