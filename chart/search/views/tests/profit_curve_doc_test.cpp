/*
 * Tests how a report document opens, saves and combines performance texts. The fixture writes
 * texts made by CurveText into a temporary folder, opens them with a ProfitCurveDoc and checks its
 * curves, statistics and ranges. Questions from the document go to FakeReportHost, which records
 * them and replies from a queue, so a test must fill the answers and the chosen files before it
 * calls AddReports.
 */
#include "profit_report_texts.h"
#include "search/profit_curve_doc.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace chart {
namespace {

using platform::MbAnswer;
using platform::MbButtons;
using test::CurveText;
using test::Line;

struct FakeReportHost : ProfitCurveHost {
    std::vector<std::string> asked;
    std::vector<MbButtons> buttons;
    std::deque<MbAnswer> answers;
    std::optional<std::vector<std::string>> chosen;
    int changed = 0;

    MbAnswer Ask(const std::string& text, MbButtons b, platform::MbIcon, int) override {
        asked.push_back(text);
        buttons.push_back(b);
        // With no queued answer the host agrees: Ok for the Ok and OkCancel button sets, Yes for
        // the others. A test therefore needs to queue only the replies that matter to it.
        if (answers.empty()) return b == MbButtons::Ok || b == MbButtons::OkCancel ? MbAnswer::Ok : MbAnswer::Yes;
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::vector<std::string>> ChooseReports() override { return chosen; }
    void DocumentChanged() override { ++changed; }
};

class ProfitCurveDocTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = (std::filesystem::path(dir_.path()) / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The time is set relative to another file and not to the clock, so an age limit can be tested
    // to the second.
    void Age(const std::string& path, const std::string& from, int seconds) {
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(from) - std::chrono::seconds(seconds));
    }
    struct Dir {
        Dir() {
            // The folder is named after the running test, so a Dir has to be created while a test
            // is active; as a fixture member it is.
            root = std::filesystem::temp_directory_path() /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::filesystem::create_directories(root);
        }
        ~Dir() { std::filesystem::remove_all(root); }
        std::string path() const { return root.string(); }
        std::filesystem::path root;
    } dir_;
    FakeReportHost host_;
};

TEST_F(ProfitCurveDocTest, OpensEveryCurveOfASweepUpToTen) {
    std::string sweep;
    // Twelve curves are written with the variables 1 to 12. Ten are kept, so the last one, index
    // 9, has the variable 10.
    for (int i = 0; i < 12; ++i)
        sweep += CurveText(2, 50, 1, 20, Line(100, 110, 0, float(i)), std::to_string(i + 1).c_str());
    ProfitCurveDoc doc(host_);
    ASSERT_TRUE(doc.OnOpenDocument(Write("twelve.lqi", sweep)));
    EXPECT_EQ(doc.CurveCount(), 10);
    EXPECT_EQ(doc.Variable(9), 10.0f);

    ProfitCurveDoc three(host_);
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += CurveText(1, 10, 0, 0, Line(200, 205, 0, 10), "25");
    // Blank lines after the last curve must not count as a fourth curve or raise a question.
    ASSERT_TRUE(three.OnOpenDocument(Write("three.lqi", text + "\n\n  \n")));
    EXPECT_EQ(three.CurveCount(), 3);
    EXPECT_TRUE(host_.asked.empty());
}

TEST_F(ProfitCurveDocTest, EmptyOrUnreadableFilesDoNotOpen) {
    // An empty file and one of white space alone are both refused, each with a single message.
    for (const std::string text : {"", "  \n\t\n"}) {
        ProfitCurveDoc doc(host_);
        host_.asked.clear();
        EXPECT_FALSE(doc.OnOpenDocument(Write("bad.lqi", text))) << text;
        ASSERT_EQ(host_.asked.size(), 1u);
        EXPECT_EQ(host_.asked[0], "結果を開けませんでした。");
    }
    ProfitCurveDoc missing(host_);
    EXPECT_FALSE(missing.OnOpenDocument(dir_.path() + "/missing.lqi"));
}

TEST_F(ProfitCurveDocTest, SavingDropsVariableLinesAndKeepsStatistics) {
    std::string text;
    for (int i = 0; i < 2; ++i)
        text += CurveText(3, 40, 1, 10, Line(300, 320, -5, 100), "7.5");
    ProfitCurveDoc doc(host_);
    ASSERT_TRUE(doc.OnOpenDocument(Write("sweep.lqi", text)));
    const auto saved = (std::filesystem::path(dir_.path()) / "saved.lqi").string();
    ASSERT_TRUE(doc.OnSaveDocument(saved));
    std::ifstream in(saved);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written.find("Variable value"), std::string::npos);

    ProfitCurveDoc reopened(host_);
    ASSERT_TRUE(reopened.OnOpenDocument(saved));
    ASSERT_EQ(reopened.CurveCount(), 2);
    // The saved text has no variable line, so the reopened curve has no value for it, although the
    // original document was read with 7.5.
    EXPECT_FALSE(reopened.Variable(0));
    for (int k = 0; k < ProfitCurveDoc::StatisticCount; ++k)
        EXPECT_EQ(reopened.Statistic(1, k), doc.Statistic(1, k));
    EXPECT_EQ(reopened.FirstPosition(), 300);
    // The last position is one past the final line of the report: the values run from 300 to 320,
    // which gives 321.
    EXPECT_EQ(reopened.LastPosition(), 321);
    EXPECT_EQ(reopened.MinValue(), -5);
    EXPECT_EQ(reopened.MaxValue(), 100);
    EXPECT_FALSE(doc.OnSaveDocument(dir_.path() + "/no/such/folder.lqi"));
}

TEST_F(ProfitCurveDocTest, ReportsWithoutTradesOrWithZeroNet) {
    ProfitCurveDoc none(host_);
    ASSERT_TRUE(none.OnOpenDocument(Write("none.lqi", CurveText(0, 0, 0, 0, {}))));
    EXPECT_EQ(none.Statistic(0, 0), "(取引なし)");
    EXPECT_EQ(none.MinValue(), 0);
    EXPECT_EQ(none.MaxValue(), 0);
    // Without any values the first position lies above the last, so the range is empty, and both
    // value limits are 0.
    EXPECT_EQ(none.FirstPosition(), 8192);
    EXPECT_EQ(none.LastPosition(), 0);

    ProfitCurveDoc even(host_);
    // One win of 100 and one loss of 100 give a net of 0, and no statistic may then show the
    // result of a division of zero by zero.
    ASSERT_TRUE(even.OnOpenDocument(Write("even.lqi", CurveText(1, 100, 1, 100, Line(10, 12, 0, 0)))));
    for (int k = 0; k < ProfitCurveDoc::StatisticCount; ++k)
        EXPECT_EQ(even.Statistic(0, k).find("nan"), std::string::npos) << even.Statistic(0, k);
}

TEST_F(ProfitCurveDocTest, AddReportsAsksAndAddsToTheFirstCurve) {
    const auto own = Write("own.lqi", CurveText(1, 10, 0, 0, Line(100, 110, 0, 10)));
    const auto other = Write("other.lqi", CurveText(1, 5, 0, 0, Line(100, 110, 0, 5)));
    const auto unreadable = Write("bad.lqi", "garbage\n");
    struct Case {
        const char* name;
        int age; // seconds the added file is older than the document's
        bool addOwn;
        std::vector<MbAnswer> answers;
        int questions;
        float endValue; // curve 0 at position 110 afterwards
    };
    // The document's own curve ends at 10 and the other report at 5. Adding the own file again
    // gives 20, adding the other gives 15, and a refusal leaves 10. The age limit is 20 hours, 20
    // × 3600 = 72000 seconds: at exactly that age the file is added without a question, one second
    // more asks.
    const Case cases[] = {
        {"own path, Yes adds it again", 0, true, {MbAnswer::Yes}, 1, 20},
        {"own path, No skips it", 0, true, {MbAnswer::No}, 1, 10},
        {"20 hours older, no question", 72000, false, {}, 0, 15},
        {"a second older asks", 72001, false, {MbAnswer::No}, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh host, because the questions, the leftover answers and the
        // change count would otherwise carry over.
        host_ = {};
        ProfitCurveDoc doc(host_);
        ASSERT_TRUE(doc.OnOpenDocument(own));
        Age(other, own, c.age);
        host_.chosen = std::vector<std::string>{c.addOwn ? own : other};
        host_.answers.assign(c.answers.begin(), c.answers.end());
        doc.AddReports();
        EXPECT_EQ(int(host_.asked.size()), c.questions);
        if (c.questions) {
            EXPECT_EQ(host_.buttons[0], MbButtons::YesNoCancel);
        }
        if (c.age > 72000) {
            EXPECT_NE(host_.asked[0].find(" は古いかもしれません。"), std::string::npos);
        }
        EXPECT_EQ(doc.Curve(0).get(110), c.endValue);
        // One change notice is expected for each call, even where the only file was skipped.
        EXPECT_EQ(host_.changed, 1);
    }

    host_ = {};
    ProfitCurveDoc doc(host_);
    ASSERT_TRUE(doc.OnOpenDocument(own));
    Age(other, own, 0);
    // The unreadable file takes the Ok. The other report is as new as the document and is added
    // silently, 10 + 5 = 15. The document's own path then asks and takes the Cancel, so the last
    // entry, which would make 20, is not reached.
    host_.chosen = std::vector<std::string>{unreadable, other, own, other};
    host_.answers = {MbAnswer::Ok, MbAnswer::Cancel};
    doc.AddReports();
    ASSERT_EQ(host_.asked.size(), 2u);
    EXPECT_EQ(host_.asked[0], unreadable + " を読めません。");
    EXPECT_EQ(doc.Curve(0).get(110), 15) << "the unreadable file leaves curve 0 alone, Cancel stops before the rest";
    EXPECT_EQ(doc.MaxValue(), 15);
    EXPECT_EQ(host_.changed, 1);
}

TEST_F(ProfitCurveDocTest, AddingToASweepAsksFirst) {
    std::string text;
    for (int i = 0; i < 2; ++i)
        text += CurveText(1, 10, 0, 0, Line(100, 110, 0, 10));
    ProfitCurveDoc doc(host_);
    ASSERT_TRUE(doc.OnOpenDocument(Write("two.lqi", text)));
    // A document with two curves asks with OK and Cancel before adding; Cancel ends the command
    // without a change notice.
    host_.answers = {MbAnswer::Cancel};
    host_.chosen = std::vector<std::string>{};
    doc.AddReports();
    ASSERT_EQ(host_.asked.size(), 1u);
    EXPECT_EQ(host_.buttons[0], MbButtons::OkCancel);
    EXPECT_EQ(host_.changed, 0);
}

} // namespace
} // namespace chart
