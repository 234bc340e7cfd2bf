// Where the parts of a scroll bar and the rows of a list box lie: one formula each, used by
// the controls to hit-test the mouse and by the renderer to draw, so both always agree.
#ifndef VINTO_PLATFORM_CONTROLS_GEOMETRY_H
#define VINTO_PLATFORM_CONTROLS_GEOMETRY_H

#include <algorithm>

namespace platform {

// A vertical scroll bar's width, and the height of each of its arrows and of its thumb.
constexpr int SCROLL_BOX = 16;

// How far the thumb can travel: the bar without its two arrows and the thumb itself.
constexpr int ThumbTrack(int barHeight) { return barHeight - 3 * SCROLL_BOX; }

// The thumb's distance below the top arrow for `position` steps into `range` (both counted
// from the bar's minimum); 0 when the bar has no range or no room to move the thumb.
constexpr int ThumbOffset(int barHeight, int position, int range) {
    return range > 0 && ThumbTrack(barHeight) > 0 ? position * ThumbTrack(barHeight) / range : 0;
}

// The inverse: the step (counted from the minimum) that a thumb `offset` pixels below the
// top arrow stands for, to the nearest step, not yet clamped to the range.
constexpr int ThumbStep(int barHeight, int offset, int range) {
    return (offset * range + ThumbTrack(barHeight) / 2) / ThumbTrack(barHeight);
}

// A list box shows one item per row of the system font's line, from the top of its client.
constexpr int LIST_ROW_HEIGHT = 16;

// The rows a list box of this client height shows: at least one.
constexpr int ListRows(int clientHeight) { return std::max(1, clientHeight / LIST_ROW_HEIGHT); }

// The row under a point `y` pixels below the client's top.
constexpr int ListRowAt(int y) { return y / LIST_ROW_HEIGHT; }

}  // namespace platform

#endif
