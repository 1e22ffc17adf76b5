/*
 * Checks what a message box answers when nobody presses a button, and how a handler installed by
 * set_message_box_handler takes over from the default one. The handler is shared by the whole
 * process, so the tests that install their own put the empty one back before they end; otherwise
 * it would answer the boxes of later tests and touch locals that are gone. The default handler is
 * judged by its answer and by the line it writes, which StderrCapture reads back. One test swaps
 * handlers while four threads show boxes, and the last replaces the handler with a scripted
 * recorder.
 */
#include <platform/message_box.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::MbAnswer;
using platform::MbButtons;
using platform::MessageBoxRequest;

TEST(MessageBox, DefaultAnswerFollowsTheButtons) {
    struct Case {
        MbButtons buttons;
        int default_button;
        MbAnswer answer;
    };
    // Only the rows with Yes and No follow default_button. RetryCancel answers Cancel for 0 just
    // as for -1, and OkCancel stays Ok for 1. An index past the last button counts as no default:
    // YesNo with 2 gives No, the same as -1.
    const Case cases[] = {
        {MbButtons::Ok, -1, MbAnswer::Ok},
        {MbButtons::OkCancel, -1, MbAnswer::Ok},
        {MbButtons::OkCancel, 1, MbAnswer::Ok},
        {MbButtons::RetryCancel, -1, MbAnswer::Cancel},
        {MbButtons::RetryCancel, 0, MbAnswer::Cancel},
        {MbButtons::AbortRetryIgnore, -1, MbAnswer::Abort},
        {MbButtons::YesNo, -1, MbAnswer::No},
        {MbButtons::YesNo, 0, MbAnswer::Yes},
        {MbButtons::YesNo, 1, MbAnswer::No},
        {MbButtons::YesNo, 2, MbAnswer::No}, // no third button
        {MbButtons::YesNoCancel, -1, MbAnswer::No},
        {MbButtons::YesNoCancel, 0, MbAnswer::Yes},
        {MbButtons::YesNoCancel, 1, MbAnswer::No},
        {MbButtons::YesNoCancel, 2, MbAnswer::Cancel},
    };
    for (const Case& c : cases) {
        MessageBoxRequest request;
        request.buttons = c.buttons;
        request.default_button = c.default_button;
        EXPECT_EQ(platform::default_answer(request), c.answer)
            << static_cast<int>(c.buttons) << " default " << c.default_button;
    }
}

// Captures what is written to standard error while it lives.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        // The duplicate keeps the real standard error open, because dup2 below closes what
        // descriptor 2 referred to. Swapping the descriptor rather than the stream catches output
        // written past stdio as well.
        saved_ = dup(STDERR_FILENO);
        file_ = std::tmpfile();
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        // Descriptor 2 has to point back before saved_ is closed, since saved_ is the last handle
        // on the real standard error.
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        std::fclose(file_);
    }
    std::string text() {
        std::string out;
        // Descriptor 2 is a duplicate of the file's own descriptor, so both share one offset,
        // which stands at the end after a write. Without the rewind the read would find nothing.
        std::rewind(file_);
        char buffer[256];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
            out.append(buffer, n);
        return out;
    }

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

TEST(MessageBox, DefaultHandlerWritesOneLineToStandardError) {
    struct Case {
        std::string caption;
        std::string text;
        MbButtons buttons;
        std::string line;
        MbAnswer answer;
    };
    // An empty caption drops the separator too, while an empty text keeps it, so the third line is
    // the caption, a colon and a space.
    const Case cases[] = {
        {"Ledra72", "データベースが見つかりません。", MbButtons::Ok, "Ledra72: データベースが見つかりません。\n",
         MbAnswer::Ok},
        {"", "表示ソフト", MbButtons::RetryCancel, "表示ソフト\n", MbAnswer::Cancel},
        {"確認", "", MbButtons::YesNo, "確認: \n", MbAnswer::No},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the text read back holds that case's line alone.
        StderrCapture capture;
        EXPECT_EQ(platform::message_box(c.text, c.caption, c.buttons), c.answer);
        EXPECT_EQ(capture.text(), c.line); // a file, so the CP932 bytes are kept
    }
}

TEST(MessageBox, InstalledHandlerIsCalledAndSwappedBack) {
    std::vector<std::string> seen;
    auto previous = platform::set_message_box_handler([&](const MessageBoxRequest& request) {
        seen.push_back(request.caption + "|" + request.text);
        return MbAnswer::Retry;
    });
    EXPECT_FALSE(previous); // the default handler is no installed handler
    EXPECT_EQ(platform::message_box("text", "caption", MbButtons::RetryCancel), MbAnswer::Retry);
    EXPECT_EQ(seen, std::vector<std::string>{"caption|text"});

    // An empty handler brings the default one back, and the call returns the lambda installed
    // above. This must happen before seen goes out of scope, as the lambda holds a reference to
    // it.
    auto mine = platform::set_message_box_handler({});
    EXPECT_TRUE(mine);
    StderrCapture capture;
    EXPECT_EQ(platform::message_box("back", "", MbButtons::RetryCancel), MbAnswer::Cancel);
    EXPECT_EQ(capture.text(), "back\n");
    EXPECT_EQ(seen.size(), 1u);
}

TEST(MessageBox, HandlerMayShowABoxItself) {
    // A handler that shows another box must not dead-lock on the handler lock.
    int depth = 0;
    platform::set_message_box_handler([&](const MessageBoxRequest& request) {
        // The count stops the recursion: the outer box makes depth 1 and shows the inner one,
        // which makes it 2 and shows no more.
        if (++depth == 1) platform::message_box("inner");
        return request.text == "outer" ? MbAnswer::Yes : MbAnswer::Ok;
    });
    EXPECT_EQ(platform::message_box("outer", "", MbButtons::YesNo), MbAnswer::Yes);
    EXPECT_EQ(depth, 2);
    platform::set_message_box_handler({});
}

TEST(MessageBox, HandlerSwapsWhileBoxesAreShown) {
    // Workers show boxes while the handler is swapped under them; each box must reach one
    // complete handler (captured state included), never a half-replaced one.
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    // Installed before the workers start, because the default handler would answer No to a YesNo
    // box and be counted as wrong.
    platform::set_message_box_handler([](const MessageBoxRequest&) { return MbAnswer::Yes; });
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            while (!stop) {
                MbAnswer a = platform::message_box("x", "", MbButtons::YesNo);
                if (a != MbAnswer::Yes && a != MbAnswer::Retry) ++wrong;
            }
        });
    for (int i = 0; i < 2000; ++i) {
        // Each handler carries its own 64-character string, so a swap also replaces and destroys
        // captured state that a worker may be using. Odd rounds answer Retry and even ones Yes,
        // the two answers the workers accept.
        std::string tag(64, static_cast<char>('a' + i % 26));
        platform::set_message_box_handler(
            [tag, i](const MessageBoxRequest&) { return tag.size() == 64 && i % 2 ? MbAnswer::Retry : MbAnswer::Yes; });
    }
    stop = true;
    for (auto& w : workers)
        w.join();
    // The default handler comes back only after the join; a worker still running would get No from
    // it.
    platform::set_message_box_handler({});
    EXPECT_EQ(wrong, 0);
}

TEST(MessageBox, RecorderAnswersFromItsScriptThenByDefault) {
    testing_support::MessageBoxRecorder recorder;
    recorder.script({MbAnswer::Yes, MbAnswer::Ignore});
    EXPECT_EQ(platform::message_box("one", "c", MbButtons::YesNo), MbAnswer::Yes);
    EXPECT_EQ(platform::message_box("two", "c", MbButtons::AbortRetryIgnore), MbAnswer::Ignore);
    // The script holds two answers, so this third box falls back to its default button: index 2 of
    // YesNoCancel is Cancel.
    EXPECT_EQ(platform::message_box("three", "c", MbButtons::YesNoCancel, platform::MbIcon::Question, 2),
              MbAnswer::Cancel);
    ASSERT_EQ(recorder.boxes().size(), 3u);
    EXPECT_EQ(recorder.boxes()[2].text, "three");
    EXPECT_EQ(recorder.boxes()[2].icon, platform::MbIcon::Question);
}

} // namespace
