#pragma once
// What a view draws on: GDI-shaped pens, brushes, shapes and text in a box, with COLORREF
// colours (0x00BBGGRR) and code page 932 text. The wx adapter (wx_canvas.h) draws on a wxDC;
// the recording adapter (recording_canvas.h) keeps every call so layout and drawing are
// tested without a display.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

using Colorref = std::uint32_t;

constexpr Colorref rgb(int r, int g, int b) {
    return static_cast<Colorref>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
};

// Right and bottom are exclusive, as on the original platform.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool intersects(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// How draw_text places text in its box, by the original platform's DrawText values (column
// formats are stored as these).
enum TextFormat : unsigned {
    DtLeft = 0x0,
    DtCenter = 0x1,
    DtRight = 0x2,
    DtVCenter = 0x4,
    DtBottom = 0x8,
    DtSingleLine = 0x20,
    DtNoClip = 0x100,
};

enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };

// The pen style of a stored GDI style number; any other number draws solid.
constexpr PenStyle pen_style_of(int style) {
    return style >= 0 && style <= static_cast<int>(PenStyle::Null) ? static_cast<PenStyle>(style) : PenStyle::Solid;
}

// How shapes combine with what lies beneath. NotXorPen is the GDI raster operation; a device
// without it (GTK 3) draws light grey at half opacity instead.
enum class BlendMode { Copy = 0, NotXorPen = 1 };

// The stock objects drawing code selects by name.
enum class StockObject { LightGrayBrush, WhiteBrush, BlackPen, NullPen };

// The system colours views ask for (COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT,
// COLOR_HIGHLIGHTTEXT).
enum class SystemColor { Window = 5, WindowText = 8, Highlight = 13, HighlightText = 14 };

// A font as the settings describe it. `height` follows the original platform: negative is the
// character height in pixels, positive the cell height, 0 the default size. The face name is
// code page 932 as stored ("ＭＳ Ｐゴシック" is mapped to an installed Japanese Gothic face when shown).
struct Font {
    std::string face;
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool operator==(const Font&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // A null font selects the device's default font.
    virtual void set_font(const Font* font) = 0;
    virtual void set_pen(PenStyle style, int width, Colorref color) = 0;
    // Nothing selects the hollow brush.
    virtual void set_brush(std::optional<Colorref> color) = 0;
    virtual void set_text_color(Colorref color) = 0;
    virtual Colorref text_color() const = 0;
    virtual void set_background_color(Colorref color) = 0;
    virtual void set_transparent_background(bool transparent) = 0;

    // The brush in use (nothing: hollow).
    virtual std::optional<Colorref> brush() const = 0;
    void select_stock(StockObject object);

    virtual void line(Point from, Point to) = 0;
    // The current position, and a line from it that excludes its end pixel and moves it there.
    virtual void move_to(Point to) = 0;
    virtual void line_to(Point to) = 0;
    virtual void polyline(const std::vector<Point>& points) = 0;
    virtual void polygon(const std::vector<Point>& points) = 0;
    // Outline with the pen, inside with the brush; right and bottom exclusive.
    virtual void rectangle(const Rect& rect) = 0;
    virtual void fill_rect(const Rect& rect, Colorref color) = 0;
    // The ellipse inscribed in the rectangle: outline with the pen, inside with the brush.
    virtual void ellipse(const Rect& rect) = 0;
    // Text in a box, aligned by TextFormat flags; clipped to the box unless DtNoClip.
    virtual void draw_text(const Rect& box, std::string_view text, unsigned format) = 0;
    // Width and height of a single line of text in the selected font.
    virtual Size text_extent(std::string_view text) = 0;

    // Whether any part of the rectangle lies in the area being drawn (RectVisible).
    virtual bool is_visible(const Rect& rect) const = 0;
    // Restricts drawing to a rectangle; nothing removes the restriction.
    virtual void set_clip(std::optional<Rect> rect) = 0;
    // The restriction in force, so that it can be saved, removed and restored.
    virtual std::optional<Rect> clip() const = 0;
    virtual void set_blend(BlendMode mode) = 0;
    // Where the logical point (0, 0) appears, in the canvas's units (the viewport origin).
    virtual void set_origin(Point origin) = 0;
    virtual Point origin() const = 0;

    virtual Colorref system_color(SystemColor which) const = 0;

    // Whether the canvas is a printer's (or its preview's): views pick print pens by it.
    bool is_printing() const { return printing_; }
    void set_printing(bool printing) { printing_ = printing; }

private:
    bool printing_ = false;
};

inline void Canvas::select_stock(StockObject object) {
    switch (object) {
    case StockObject::LightGrayBrush:
        set_brush(rgb(192, 192, 192));
        break;
    case StockObject::WhiteBrush:
        set_brush(rgb(255, 255, 255));
        break;
    case StockObject::BlackPen:
        set_pen(PenStyle::Solid, 1, rgb(0, 0, 0));
        break;
    case StockObject::NullPen:
        set_pen(PenStyle::Null, 1, rgb(0, 0, 0));
        break;
    }
}

} // namespace platform::ui
