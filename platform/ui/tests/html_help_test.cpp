/*
 * Runs HtmlHelp against a scripted viewer and a message box recorder. Each request must either
 * reach the viewer and return true, or return false and raise one box naming the book, the command
 * and the data. The other tests check the default book path and the conversion between code page
 * 932 and wx strings.
 */
#include <platform/ui/html_help.h>
#include <platform/ui/wx_text.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

struct FakeViewer : HelpViewer {
    bool book_exists = true;
    bool topic_exists = true;
    // Borrowed: the string must outlive the viewer. Null is allowed only while neither show method
    // succeeds, since both write through it.
    std::string* shown;
    explicit FakeViewer(std::string* s) : shown(s) {}
    bool open(const std::string&) override { return book_exists; }
    bool show_context(unsigned long id) override {
        if (topic_exists) *shown = "context " + std::to_string(id);
        return topic_exists;
    }
    bool show_contents() override {
        *shown = "contents";
        return true;
    }
};

// A row's empty message doubles as the expected success. For 0x20082 the viewer gets 131072 + 130
// = 131202; command 2 fails though book and topic exist, and its data 0xAB is reported as 0xab.
TEST(HtmlHelp, ServesCommandsOrReportsTheGap) {
    struct Case {
        bool book_exists, topic_exists;
        unsigned command;
        unsigned long data;
        const char* shown;   // what the viewer showed
        const char* message; // the box's text, empty when none
    } cases[] = {
        {true, true, HelpContext, 0x20082, "context 131202", ""},
        {true, true, HelpContents, 0, "contents", ""},
        {true, true, HelpFinder, 0, "contents", ""},
        {true, false, HelpContext, 0x200B4, "", "その項目にはヘルプがありません。\n/opt/c/bin/CorMenu.htb: 1, 0x200b4"},
        {false, true, HelpContents, 0, "", "その項目にはヘルプがありません。\n/opt/c/bin/CorMenu.htb: 3, 0x0"},
        {true, true, 2, 0xAB, "", "その項目にはヘルプがありません。\n/opt/c/bin/CorMenu.htb: 2, 0xab"},
    };
    for (const auto& c : cases) {
        testing_support::MessageBoxRecorder recorder;
        std::string shown;
        auto viewer = std::make_unique<FakeViewer>(&shown);
        // The flags must be set before the move below hands the viewer to HtmlHelp.
        viewer->book_exists = c.book_exists;
        viewer->topic_exists = c.topic_exists;
        HtmlHelp help(std::move(viewer), "/opt/c/bin/CorMenu.htb");
        EXPECT_EQ(help.request(c.command, c.data), std::string(c.message).empty()) << c.command;
        EXPECT_EQ(shown, c.shown);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(recorder.boxes().empty());
        } else {
            // Fatal on a wrong count, because the checks below index the first box.
            ASSERT_EQ(recorder.boxes().size(), 1u);
            EXPECT_EQ(recorder.boxes()[0].text, c.message);
            EXPECT_EQ(recorder.boxes()[0].caption, "ヘルプの不備");
            EXPECT_EQ(recorder.boxes()[0].icon, platform::MbIcon::Question);
        }
    }
}

TEST(HtmlHelp, BookIsTheProgramPathWithHtb) {
    HtmlHelp help(std::make_unique<FakeViewer>(nullptr));
    EXPECT_EQ(help.book().substr(help.book().size() - 4), ".htb");
    // The first match is also the last four characters, so the extension appears once and is not
    // doubled.
    EXPECT_EQ(help.book().find(".htb"), help.book().size() - 4);
}

TEST(WxText, RoundTripsCp932) {
    for (const char* text : {"", "CorMenu - Corvane  相場アプリケーション", "ﾃﾞｰﾀ", "①"}) {
        EXPECT_EQ(from_wx(to_wx(text)), text);
    }
    // The u8 literal gives an expected value that does not pass through from_wx, so two matching
    // conversion errors cannot cancel out here as they could in the round trip.
    EXPECT_EQ(to_wx("起動中!!"), wxString::FromUTF8(reinterpret_cast<const char*>(u8"起動中!!")));
}

} // namespace
