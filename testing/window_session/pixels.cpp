/*
 * Reads colours out of captures that hold three values a pixel, row after row, counts and cuts
 * parts of them, and waits for a window's picture to stop changing. pixel() checks no bounds, so
 * its callers keep x and y inside the image; count_near and crop limit their rectangle to the
 * image themselves.
 */
#include <testing/pixels.h>
#include <testing/user_actions.h>

#include <algorithm>
#include <cstdlib>
#include <thread> // std::chrono without <chrono>, whose µs literal has no CP932 form

namespace testing_support {

Rgb pixel(const Image& image, int x, int y) {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
    return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

bool near(Rgb p, Rgb colour, int tolerance) {
    return std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
           std::abs(p.b - colour.b) <= tolerance;
}

bool white(Rgb p) {
    return p.r > 245 && p.g > 245 && p.b > 245;
}

int count_near(const Image& image, const Rect& part, Rgb colour, int tolerance) {
    int n = 0;
    for (int y = std::max(part.y, 0); y < std::min(part.y + part.height, image.height); ++y)
        for (int x = std::max(part.x, 0); x < std::min(part.x + part.width, image.width); ++x)
            if (near(pixel(image, x, y), colour, tolerance)) ++n;
    return n;
}

Image crop(const Image& image, const Rect& part) {
    // left and top serve as the lower bounds of right and bottom, so a part wholly outside gives
    // an empty image, never a negative size: x 120 and width 30 in an image 100 wide give left 100
    // and right 100.
    const int left = std::clamp(part.x, 0, image.width), top = std::clamp(part.y, 0, image.height);
    const int right = std::clamp(part.x + part.width, left, image.width);
    const int bottom = std::clamp(part.y + part.height, top, image.height);
    Image out;
    out.width = right - left;
    out.height = bottom - top;
    out.rgb.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
    for (int y = top; y < bottom; ++y) {
        const auto row = image.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + left) * 3;
        out.rgb.insert(out.rgb.end(), row, row + static_cast<std::ptrdiff_t>(out.width) * 3);
    }
    return out;
}

Image settled_capture(WindowSession& session, const Rect& part, int timeout_ms) {
    Image last = session.capture(part);
    eventually(
        [&] {
            // Waiting before each capture keeps the two pictures compared at least 150 ms apart.
            // When the time runs out, the newest capture is returned although it may still be
            // changing.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            Image now = session.capture(part);
            const bool alike = now.rgb == last.rgb;
            last = std::move(now);
            return alike;
        },
        timeout_ms);
    return last;
}

} // namespace testing_support
