// A window's picture: 32-bit pixels (0x00RRGGBB), one row after another, with a clip
// rectangle that every drawing call respects.
#ifndef VINTO_PLATFORM_RENDER_CANVAS_H
#define VINTO_PLATFORM_RENDER_CANVAS_H

#include <cstdint>
#include <vector>

namespace render {

using Color = uint32_t;

// The Windows 3.1 colour scheme as the renderer paints it.
constexpr Color BLACK = 0x000000;
constexpr Color WHITE = 0xFFFFFF;
constexpr Color LIGHT_GREY = 0xC0C0C0;  // button faces, frames, scroll bars
constexpr Color DARK_GREY = 0x808080;   // button shadows, disabled text
constexpr Color NAVY = 0x000080;        // the active caption and selections

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0;  // exclusive
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

Box Intersect(const Box& a, const Box& b);
Box Inset(const Box& box, int dx, int dy);

class Canvas {
public:
    void Resize(int width, int height, Color fill);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<Color>& Pixels() const { return pixels_; }
    Color At(int x, int y) const;

    // Drawing stays inside the clip; SetClip intersects with the whole canvas.
    void SetClip(const Box& clip);
    void ResetClip();
    const Box& Clip() const { return clip_; }

    void Pixel(int x, int y, Color color);
    void Fill(const Box& box, Color color);
    void HLine(int x0, int x1, int y, Color color);  // x0 to x1 exclusive
    void VLine(int x, int y0, int y1, Color color);
    void Frame(const Box& box, Color color, int thickness = 1);
    // Every pixel inverted, as the caret is drawn.
    void Invert(const Box& box);
    // The dotted rectangle of the keyboard focus: every other pixel inverted.
    void FocusFrame(const Box& box);
    // Raised 3-D edges: `light` thickness at top and left, `dark` at bottom and right.
    void Bevel(const Box& box, int light, int dark, Color lightColor = WHITE, Color darkColor = DARK_GREY);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
    Box clip_;
};

}  // namespace render

#endif
