/*
 * Names compile-time colours whose lowest byte is red, then green, then blue, the reverse of the
 * usual RRGGBB order. DarkRed, 0x000000C0, is thus red 192 alone, and Cyan, 0x00FFFF00, is full
 * blue plus full green.
 */
#pragma once
// The colours the windows are designed in, as COLORREF (&H00BBGGRR&).
#include <platform/ui/canvas.h>

namespace swellmark::forms::palette {

using platform::ui::Colorref;

inline constexpr Colorref Black = 0x00000000;
inline constexpr Colorref Red = 0x000000FF;
inline constexpr Colorref DarkRed = 0x000000C0;
inline constexpr Colorref Maroon = 0x00000080;
inline constexpr Colorref Green = 0x00008000;
inline constexpr Colorref LightGreen = 0x0000C000;
inline constexpr Colorref Blue = 0x00FF0000;
inline constexpr Colorref DarkBlue = 0x00C00000;
inline constexpr Colorref Navy = 0x00800000;
inline constexpr Colorref Cyan = 0x00FFFF00;
inline constexpr Colorref Grey = 0x00C0C0C0;
inline constexpr Colorref White = 0x00FFFFFF;

} // namespace swellmark::forms::palette
