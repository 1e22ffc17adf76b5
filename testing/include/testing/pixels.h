#pragma once
// Pixels of a captured picture, for the window tests' checks of what a window shows: a colour
// at a point, colours alike within a tolerance, how much of a colour a part holds, and a
// picture taken once the screen has settled.
#include <testing/window_session.h>

namespace testing_support {

struct Rgb {
    int r, g, b;
};

// The colour at (x, y), which must lie inside the picture.
Rgb pixel(const Image& image, int x, int y);
// Each channel within `tolerance` of the colour's.
bool near(Rgb p, Rgb colour, int tolerance);
// Paper white: what a blank page shows.
bool white(Rgb p);
// The pixels of a colour in a part of the picture (the part clipped to the picture).
int count_near(const Image& image, const Rect& part, Rgb colour, int tolerance);
// A part of the picture (clipped to it).
Image crop(const Image& image, const Rect& part);

// The picture of a part of the screen once it has settled: two captures a moment apart alike
// (a window drawn, its idle-time painting done); the last capture after the time-out.
Image settled_capture(WindowSession& session, const Rect& part, int timeout_ms = 10000);

} // namespace testing_support
