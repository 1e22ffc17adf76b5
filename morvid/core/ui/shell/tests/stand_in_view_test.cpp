// The stand-in view of a template: it lists its document's lines, a chart's bars of the window's
// period, and saves them as text through the owner window's save dialog.
#include "rules/save_as_text.h"
#include "rules/stand_in_view.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"
#include "core/docs/hiashi4_doc.h"
#include "core/docs/morvid_doc.h"
#include "morvid_recording/scripted_host.h"

#include <testing/fake_view_host.h>
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using morvid::StandInView;
using testing_support::FakeViewHost;

// Members are destroyed in reverse order, so the window and the host go before the profile the
// host was built on.
class StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        // Both environment variables must be set before the run: std::string cannot be built from
        // the null pointer getenv gives for a missing one.
        dir_ = std::string(std::getenv("TMPDIR")) + "/stand-in";
        std::filesystem::create_directories(dir_);
        // The trading parameters of 101 (the method document needs them).
        std::ofstream(std::string(std::getenv("CORVANE_SETTINGS_DIR")) + "/futures.ini", std::ios::binary)
            << "[Params]\r\n101=1,1000,0,32767,1,0,15\r\n";
        // The settings stream above is a temporary, closed at the end of its statement, so the
        // file is complete before the profile exists.
        profile_ = std::make_unique<morvid::PAppProfile>();
        host_ = std::make_unique<morvid_recording::ScriptedHost>(*profile_);
    }

    // Returns the texts in the order they were drawn, so the first entry is the top line and
    // back() the lowest.
    std::vector<std::string> DrawnTexts(StandInView& view) {
        platform::ui::RecordingCanvas canvas;
        view.OnDraw(canvas);
        std::vector<std::string> texts;
        for (const auto& call : canvas.texts())
            texts.push_back(call.text);
        return texts;
    }

    std::string dir_;
    std::unique_ptr<morvid::PAppProfile> profile_;
    std::unique_ptr<morvid_recording::ScriptedHost> host_;
    FakeViewHost window_;
};

TEST_F(StandIn, AChartListsTheBarsOfItsPeriodNewestAtTheBottom) {
    morvid::CMorvidDoc method(*host_);
    ASSERT_EQ(method.OpenWithValue(101, nullptr), 1);
    // 70 stands for a limited period and 0 for no limit: with 0 the view must list every bar of
    // the document.
    for (int days : {70, 0}) {
        host_->frame_days = days;
        StandInView view(method, StandInView::ChartBars());
        view.attach(&window_);
        view.initial_update();
        const int bars = method.bar_count();
        const int listed = days == 0 ? bars : days;
        ASSERT_EQ(view.GetLineCount(), listed) << days;
        EXPECT_EQ(view.GetLineText(listed - 1), method.RowText(bars - 1));
        EXPECT_EQ(view.GetLineText(0), method.RowText(bars - listed));
        // The window shows the last lines.
        const std::vector<std::string> drawn = DrawnTexts(view);
        // An assertion, since back() on an empty vector is undefined.
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back(), method.RowText(bars - 1));
        // Ties the scroll position to the end of the list: if 30 of 70 lines were drawn,
        // first_shown() would have to be 40.
        EXPECT_EQ(view.first_shown() + static_cast<int>(drawn.size()), listed);
    }
}

TEST_F(StandIn, ASheetListsItsHeaderAndRows) {
    morvid::CHiashi4Doc sheet(*host_);
    ASSERT_EQ(sheet.OpenWithValue(morvid::ContractOpenValue(101, ledra::Date(2005, 12, 1)), nullptr), 1);
    host_->frame_days = 20;
    StandInView view(sheet);
    view.attach(&window_);
    view.initial_update();
    EXPECT_EQ(view.GetLineCount(), 20);
    EXPECT_TRUE(view.IsSheet());
    const std::vector<std::string> drawn = DrawnTexts(view);
    // The 20 rows and the heading line, which is drawn but not counted by GetLineCount().
    ASSERT_EQ(drawn.size(), 21u);
    EXPECT_EQ(drawn[0], "年月日  始値  高値  安値  終値  出来高");
}

TEST_F(StandIn, SavingAsTextProposesTheNameAndWritesNothingWhenCancelled) {
    morvid::CHiashi4Doc sheet(*host_);
    ASSERT_EQ(sheet.OpenWithValue(morvid::ContractOpenValue(101, ledra::Date(2005, 12, 1)), nullptr), 1);
    host_->frame_days = 3;
    StandInView view(sheet);
    view.attach(&window_);
    view.initial_update();

    // Cancelled: 0, nothing written.
    int written = 0;
    // No save_answer is set yet, which the fake window treats as a cancelled dialog. The writer
    // would return 1 if it ran, so the result 0 and the untouched counter both show that it did
    // not.
    EXPECT_EQ(morvid::SaveViewAsText(window_, sheet.GetDefaultFileName(), morvid::LoadString,
                                     [&written](const std::string&) { return ++written; }),
              0);
    EXPECT_EQ(written, 0);
    ASSERT_EQ(window_.save_requests.size(), 1u);
    // This reference is used only before the next save command, which may add a request and move
    // the vector's elements.
    const platform::ui::SaveDialogRequest& request = window_.save_requests[0];
    EXPECT_EQ(request.initial_name, "H0101.txt");
    EXPECT_EQ(request.default_extension, "txt");
    EXPECT_EQ(request.filter, "テキスト文章 (*.txt)|*.txt");
    EXPECT_TRUE(request.overwrite_prompt);

    // The view's own command writes the title and its lines, each ended by CR LF.
    const std::string path = dir_ + "/H0101.txt";
    // From here on the dialog answers with this path, so the same request now ends in a written
    // file.
    window_.save_answer = path;
    EXPECT_TRUE(view.OnCommand(morvid::ID_SAVE_TEXT));
    // The rows are taken from the view and not from the document, so the file must hold just the
    // period the window lists.
    std::string expected = sheet.title() + "\r\n";
    for (int line = 0; line < view.GetLineCount(); ++line)
        expected += view.GetLineText(line) + "\r\n";
    EXPECT_EQ(testing_support::read_whole_file(path), expected);
    // A command the view does not handle returns false, which leaves it to others.
    EXPECT_FALSE(view.OnCommand(morvid::ID_PERIOD_ALL));
}

} // namespace
