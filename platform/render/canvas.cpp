// Pixel drawing with clipping, for the renderer.
#include "platform/render/canvas.h"

#include <algorithm>

namespace render {

// Overlap of two boxes, or the all-zero box when they do not meet, so callers' loops run zero
// times. For example, {0,0,10,10} with {5,5,20,20} gives {5,5,10,10}, while {0,0,5,5} with
// {8,8,9,9} gives left 8 and right 5, which is empty and so becomes zeros.
Box Intersect(const Box& a, const Box& b) {
    Box out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (out.Empty()) out = {0, 0, 0, 0};
    return out;
}

// Positive amounts shrink the box and negative ones grow it; the result may be empty.
Box Inset(const Box& box, int dx, int dy) { return {box.left + dx, box.top + dy, box.right - dx, box.bottom - dy}; }

// Old pixels are discarded and negative sizes clamp to zero. The clip goes back to the whole
// canvas, so any earlier SetClip is lost.
void Canvas::Resize(int width, int height, Color fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
    ResetClip();
}

Color Canvas::At(int x, int y) const {
    // Reads outside the canvas give black instead of touching memory.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

// Keeping the clip inside the canvas is what lets Pixel, Fill and Invert index pixels_ after
// checking only the clip.
void Canvas::SetClip(const Box& clip) { clip_ = Intersect(clip, {0, 0, width_, height_}); }
void Canvas::ResetClip() { clip_ = {0, 0, width_, height_}; }

void Canvas::Pixel(int x, int y, Color color) {
    if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

void Canvas::Fill(const Box& box, Color color) {
    const Box area = Intersect(box, clip_);
    for (int y = area.top; y < area.bottom; ++y) {
        Color* row = &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)];
        std::fill(row + area.left, row + area.right, color);
    }
}

// A box one pixel high. When x1 <= x0 the box is empty and nothing is drawn.
void Canvas::HLine(int x0, int x1, int y, Color color) { Fill({x0, y, x1, y + 1}, color); }
void Canvas::VLine(int x, int y0, int y1, Color color) { Fill({x, y0, x + 1, y1}, color); }

void Canvas::Frame(const Box& box, Color color, int thickness) {
    // Ring i is inset by i. For example, a 10x4 box of thickness 3 draws 10x4, then 8x2, then
    // stops at the empty 6x0.
    for (int i = 0; i < thickness; ++i) {
        const Box b = Inset(box, i, i);
        if (b.Empty()) return;
        HLine(b.left, b.right, b.top, color);
        HLine(b.left, b.right, b.bottom - 1, color);
        VLine(b.left, b.top, b.bottom, color);
        VLine(b.right - 1, b.top, b.bottom, color);
    }
}

void Canvas::Invert(const Box& box) {
    const Box area = Intersect(box, clip_);
    for (int y = area.top; y < area.bottom; ++y) {
        Color* row = &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)];
        // Flips each colour bit and keeps the top byte zero, so inverting twice restores the
        // pixel.
        for (int x = area.left; x < area.right; ++x) row[x] = ~row[x] & 0xFFFFFF;
    }
}

void Canvas::FocusFrame(const Box& box) {
    if (box.Empty()) return;
    auto invert = [&](int x, int y) {
        if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) return;
        Color& pixel = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
        pixel = ~pixel & 0xFFFFFF;
    };
    // Walk the outline once, so that corners are not inverted twice.
    int step = 0;
    // `step` runs on across all four sides, so the alternation continues around corners. In a 3x3
    // box, (0,0), (2,0), (2,2) and (0,2) are inverted.
    for (int x = box.left; x < box.right; ++x, ++step) {
        if (step % 2 == 0) invert(x, box.top);
    }
    for (int y = box.top + 1; y < box.bottom; ++y, ++step) {
        if (step % 2 == 0) invert(box.right - 1, y);
    }
    // Skipped when the box is one row high, because the top pass already covered that row.
    for (int x = box.right - 2; x >= box.left && box.bottom - 1 > box.top; --x, ++step) {
        if (step % 2 == 0) invert(x, box.bottom - 1);
    }
    // Skipped when the box is one column wide, because the right pass already covered that column.
    for (int y = box.bottom - 2; y > box.top && box.right - 1 > box.left; --y, ++step) {
        if (step % 2 == 0) invert(box.left, y);
    }
}

// Dark edges go first at full length; light edges stop one pixel short, so the outer top-right and
// bottom-left corners stay dark.
void Canvas::Bevel(const Box& box, int light, int dark, Color lightColor, Color darkColor) {
    for (int i = 0; i < dark; ++i) {
        HLine(box.left + i, box.right - i, box.bottom - 1 - i, darkColor);
        VLine(box.right - 1 - i, box.top + i, box.bottom - i, darkColor);
    }
    for (int i = 0; i < light; ++i) {
        HLine(box.left + i, box.right - 1 - i, box.top + i, lightColor);
        VLine(box.left + i, box.top + i, box.bottom - 1 - i, lightColor);
    }
}

}  // namespace render
