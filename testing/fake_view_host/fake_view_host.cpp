/*
 * Records what a view asks of its host in plain members, and takes answers such as save_answer
 * from members too.
 */
#include <testing/fake_view_host.h>

namespace testing_support {

void FakeViewHost::set_scroll_range(ScrollBar bar, int min, int max, bool) {
    bars[bar].min = min;
    bars[bar].max = max;
}

std::unique_ptr<Canvas> FakeViewHost::client_canvas() {
    auto canvas = std::make_unique<RecordingCanvas>();
    canvas->measure = measure;
    return canvas;
}

bool FakeViewHost::set_clipboard_text(const std::string& cp932) {
    if (clipboard_fails) return false;
    clipboard = cp932;
    return true;
}

std::optional<std::string> FakeViewHost::save_file_dialog(const SaveDialogRequest& request) {
    save_requests.push_back(request);
    return save_answer;
}

platform::MbAnswer FakeViewHost::message_box(const std::string& text, const std::string& caption, platform::MbButtons,
                                             platform::MbIcon icon) {
    boxes.push_back({text, caption, icon});
    return platform::MbAnswer::Ok;
}

void FakeViewHost::resize_frame(Size size) {
    frame_resizes.push_back(size);
    // The client area changes by as much as the frame does: a frame going from 400 to 450 wide
    // takes a 380 client to 430. The old frame size is needed for this, so it is overwritten last.
    client.cx += size.cx - frame.cx;
    client.cy += size.cy - frame.cy;
    frame = size;
}

} // namespace testing_support
