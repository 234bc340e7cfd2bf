// Drawing windows as Windows 3.1 draws them: the frame, the caption bar with its system-menu
// box and minimise button, the white client area with what the program painted, and every
// control (push buttons, check boxes, edit boxes, static text, list boxes, scroll bars).
#include "platform/render/renderer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/geometry.h"
#include "platform/render/font.h"
#include "platform/render/icons.h"

namespace render {

namespace {

// Side of the check box square and the radio circle. A control less than 15 pixels tall gets a
// mark 2 pixels shorter than its height instead.
constexpr int CHECK_BOX_SIZE = 13;
constexpr int CHECK_TEXT_GAP = 4;
constexpr int LIST_TEXT_LEFT = 2;
// The colour around an iconic window's icon, which shows wherever the icon's rows leave a pixel
// undrawn.
constexpr Color DESKTOP = 0x008080;

// What every control of one top-level window needs to know.
struct Context {
    // False hides the focus of every control: no focus frame, no edit selection and no caret.
    bool hostFocused = true;
    // False keeps Edit from inverting the caret, but its box is still reported through `caret`.
    bool caretOn = true;
    Box* caret = nullptr;  // where the caret is, for a caller that blinks it on its own
};

Box Offset(const Box& box, int dx, int dy) { return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}; }

// A control shows the focus only while the host window has it too.
bool HasFocus(const Context& context, const ControlScene& control) { return context.hostFocused && control.focused; }

// A black triangle of `rows` rows pointing up or down, centred in `box`.
void Triangle(Canvas& canvas, const Box& box, int rows, bool up) {
    // Row i spans 2 * half + 1 pixels about the centre column. Four rows pointing up are 1, 3, 5
    // and 7 pixels wide; pointing down they run 7, 5, 3, 1.
    const int centre = box.left + box.Width() / 2;
    const int top = box.top + (box.Height() - rows) / 2;
    for (int i = 0; i < rows; ++i) {
        const int half = up ? i : rows - 1 - i;
        canvas.HLine(centre - half, centre + half + 1, top + i, BLACK);
    }
}

// A grey button face with raised edges, or sunk when pressed.
void Face(Canvas& canvas, const Box& face, bool pressed, int light, int dark) {
    // A pressed face gets only a dark grey line at its top and left instead of a bevel; `light`
    // and `dark` go to Bevel unchanged.
    canvas.Fill(face, LIGHT_GREY);
    if (pressed) {
        canvas.HLine(face.left, face.right, face.top, DARK_GREY);
        canvas.VLine(face.left, face.top, face.bottom, DARK_GREY);
    } else {
        canvas.Bevel(face, light, dark);
    }
}

// ---- Scroll bars --------------------------------------------------------------------------

void ArrowButton(Canvas& canvas, const Box& box, bool up) {
    canvas.Frame(box, BLACK);
    const Box face = Inset(box, 1, 1);
    Face(canvas, face, false, 1, 1);
    Triangle(canvas, face, 4, up);
}

// A vertical scroll bar; the thumb `thumbOffset` pixels below the top arrow, or none.
void ScrollBar(Canvas& canvas, const Box& bar, int thumbOffset) {
    // SCROLL_BOX is the height of each arrow button and also of the thumb.
    const int arrow = platform::SCROLL_BOX;
    canvas.Fill(bar, LIGHT_GREY);
    canvas.Frame(bar, BLACK);
    // The arrows are drawn only when both fit, and the thumb only when it also fits between them.
    if (bar.Height() >= 2 * arrow) {
        ArrowButton(canvas, {bar.left, bar.top, bar.right, bar.top + arrow}, true);
        ArrowButton(canvas, {bar.left, bar.bottom - arrow, bar.right, bar.bottom}, false);
    }
    if (thumbOffset >= 0 && bar.Height() >= 3 * arrow) {
        // An offset of 0 puts the thumb right under the top arrow. A negative offset draws none,
        // which callers pass when there is nothing to scroll.
        const Box thumb = {bar.left, bar.top + arrow + thumbOffset, bar.right, bar.top + 2 * arrow + thumbOffset};
        canvas.Frame(thumb, BLACK);
        Face(canvas, Inset(thumb, 1, 1), false, 1, 1);
    }
}

// ---- Text ---------------------------------------------------------------------------------

struct Line {
    std::string text;
    // -1 when no character of this line is underlined.
    int underlined = -1;  // index into text
};

// Breaks a paragraph at blanks so that each line fits `width`; leading blanks of the
// paragraph stay, as people indent with them. A word wider than the line stands alone.
void Wrap(const std::string& paragraph, int underlined, int width, std::vector<Line>* lines) {
    size_t start = 0;
    for (;;) {
        std::string rest = paragraph.substr(start);
        size_t cut = rest.size();
        // A rest that fits is one line. Otherwise `cut` becomes the last blank before which the
        // text still fits.
        if (TextWidth(rest) > width) {
            cut = std::string::npos;
            for (size_t i = rest.find(' '); i != std::string::npos; i = rest.find(' ', i + 1)) {
                // A blank at the start, or one after another blank, is not a break point. So
                // leading indentation stays on the first line, and a run of blanks breaks at its
                // first blank.
                if (i == 0 || rest[i - 1] == ' ') continue;
                // The first blank past the width ends the search. If no earlier blank fitted, the
                // cut lands here and the over-wide word stands alone.
                if (TextWidth(rest.substr(0, i)) > width) {
                    if (cut == std::string::npos) cut = i;
                    break;
                }
                cut = i;
            }
            // With no usable blank, the whole rest is one line. Example: if "one two" fits but
            // "one two three" does not, blanks 3 and 7 both fit, the search runs out, and the line
            // is "one two".
            if (cut == std::string::npos) cut = rest.size();
        }
        Line line;
        line.text = rest.substr(0, cut);
        // The paragraph's underline index becomes an index into this line when it falls inside it.
        // An underlined blank dropped between lines is lost.
        if (underlined >= static_cast<int>(start) && underlined < static_cast<int>(start + cut)) {
            line.underlined = underlined - static_cast<int>(start);
        }
        lines->push_back(line);
        start += cut;
        while (start < paragraph.size() && paragraph[start] == ' ') ++start;
        if (start >= paragraph.size()) return;
    }
}

std::vector<Line> Layout(const std::string& text, bool prefixes, int width) {
    int underlined = -1;
    std::string shown = text;
    // `underlined` counts characters of `shown`, the text without its & marks.
    if (prefixes) shown = StripMnemonic(text, &underlined);
    std::vector<Line> lines;
    size_t start = 0;
    // The `<=` lets a text that is empty, or ends in a line feed, yield a last empty line: "a\n"
    // gives "a" and then an empty line.
    while (start <= shown.size()) {
        size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        std::string paragraph;
        int mark = -1;
        for (size_t i = start; i < end; ++i) {
            // Carriage returns are dropped, so the underline index is moved into the paragraph's
            // own count as characters are copied.
            if (shown[i] == '\r') continue;
            if (static_cast<int>(i) == underlined) mark = static_cast<int>(paragraph.size());
            paragraph.push_back(shown[i]);
        }
        if (paragraph.empty()) {
            // An empty paragraph still takes a line, with no underline.
            lines.push_back({});
        } else {
            Wrap(paragraph, mark, width, &lines);
        }
        start = end + 1;
    }
    return lines;
}

void DrawLine(Canvas& canvas, int x, int top, const Line& line, Color color) {
    DrawText(canvas, x, top, line.text, color);
    if (line.underlined >= 0) {
        // The underline runs from the width of the text before the marked character to the width
        // including it, one pixel under the baseline.
        const int from = x + TextWidth(line.text.substr(0, static_cast<size_t>(line.underlined)));
        const int to = x + TextWidth(line.text.substr(0, static_cast<size_t>(line.underlined) + 1));
        canvas.HLine(from, to, top + BASELINE + 1, color);
    }
}

// ---- Controls -----------------------------------------------------------------------------

void PushButton(Canvas& canvas, const ControlScene& control, const Box& box, const Context& context) {
    const bool pressed = control.pushed;
    const bool heavy = control.heavy;
    // A rounded black outline: the corner pixels keep the dialog's colour.
    canvas.HLine(box.left + 1, box.right - 1, box.top, BLACK);
    canvas.HLine(box.left + 1, box.right - 1, box.bottom - 1, BLACK);
    canvas.VLine(box.left, box.top + 1, box.bottom - 1, BLACK);
    canvas.VLine(box.right - 1, box.top + 1, box.bottom - 1, BLACK);
    // A default button's second black frame makes the outline two pixels wide, and the face moves
    // in by as much.
    if (heavy) canvas.Frame(Inset(box, 1, 1), BLACK);
    const int outline = heavy ? 2 : 1;
    const Box face = Inset(box, outline, outline);
    // Faces 18 or more pixels tall get a two-pixel shadow.
    const int shadow = face.Height() >= 18 ? 2 : 1;
    Face(canvas, face, pressed, 1, shadow);

    int underlined = -1;
    const std::string shown = StripMnemonic(control.text, &underlined);
    const int width = TextWidth(shown);
    const int shift = pressed ? 1 : 0;
    // The text is centred in the whole button and moves one pixel right and down while pressed, as
    // the sunk face does.
    const int x = box.left + (box.Width() - width) / 2 + shift;
    const int top = box.top + (box.Height() - LINE_PITCH) / 2 + shift;
    const Box saved = canvas.Clip();
    // Clipped to within the face's edge, so a caption wider than the button cannot draw over the
    // bevel or outline.
    canvas.SetClip(Intersect(saved, Inset(face, 1, 1)));
    DrawLine(canvas, x, top, {shown, underlined}, control.enabled ? BLACK : DARK_GREY);
    // The focus frame surrounds the text with two pixels to spare on each side; a button without
    // text shows none.
    if (HasFocus(context, control) && !shown.empty()) canvas.FocusFrame({x - 2, top, x + width + 2, top + LINE_PITCH});
    canvas.SetClip(saved);
}

void CheckBox(Canvas& canvas, const ControlScene& control, const Box& box, const Context& context) {
    const bool radio = control.kind == ControlKind::RADIO_BUTTON;
    const int size = std::min(CHECK_BOX_SIZE, box.Height() - 2);
    const bool textLeft = control.leftText;
    const int y = box.top + (box.Height() - size) / 2;
    // With the text on the left, the mark sits against the right edge and the text begins at the
    // box's left.
    const int x = textLeft ? box.right - size - 1 : box.left + 1;
    const Box mark = {x, y, x + size, y + size};
    if (radio) {
        // A round mark: a circle, filled in the middle when chosen.
        const int centre2 = size - 1;
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                const int dx = 2 * column - centre2;
                const int dy = 2 * row - centre2;
                const int distance = dx * dx + dy * dy;
                const int outer = size * size;
                // `outer` and `inner` bound a ring one pixel wide. Example for 13: column 0, row 6
                // gives 144, which lies between 121 and 169, so that pixel is rim.
                const int inner = (size - 2) * (size - 2);
                if (distance <= outer && distance > inner) canvas.Pixel(x + column, y + row, BLACK);
                // The chosen dot has a radius of (size - 8) / 2 pixels, which is 2.5 for a
                // 13-pixel mark.
                if (control.checked && distance <= (size - 8) * (size - 8)) canvas.Pixel(x + column, y + row, BLACK);
            }
        }
    } else {
        canvas.Fill(mark, WHITE);
        canvas.Frame(mark, BLACK);
        if (control.checked) {
            // The cross runs corner to corner inside the frame, from pixel 1 to size - 2 on both
            // diagonals.
            for (int i = 1; i < size - 1; ++i) {
                canvas.Pixel(x + i, y + i, BLACK);
                canvas.Pixel(x + size - 1 - i, y + i, BLACK);
            }
        }
    }
    int underlined = -1;
    const std::string shown = StripMnemonic(control.text, &underlined);
    const int width = TextWidth(shown);
    const int textX = textLeft ? box.left : mark.right + CHECK_TEXT_GAP;
    const int top = box.top + (box.Height() - LINE_PITCH) / 2;
    DrawLine(canvas, textX, top, {shown, underlined}, control.enabled ? BLACK : DARK_GREY);
    if (!HasFocus(context, control)) return;
    if (shown.empty()) {
        // With no text, the focus frame goes one pixel outside the mark.
        canvas.FocusFrame(Inset(mark, -1, -1));
    } else {
        canvas.FocusFrame({textX - 1, top, textX + width + 1, top + LINE_PITCH});
    }
}

void GroupBox(Canvas& canvas, const ControlScene& control, const Box& box) {
    // The frame's top runs through the middle of the first text line, so the title sits across it.
    const int middle = box.top + LINE_PITCH / 2;
    canvas.Frame({box.left, middle, box.right, box.bottom}, BLACK);
    int underlined = -1;
    const std::string shown = StripMnemonic(control.text, &underlined);
    if (shown.empty()) return;
    const int width = TextWidth(shown);
    // A white band reaching 2 pixels past the title on each side blanks the frame line under it;
    // the text itself starts at left + 8.
    canvas.Fill({box.left + 6, box.top, box.left + 10 + width, box.top + LINE_PITCH}, WHITE);
    DrawLine(canvas, box.left + 8, box.top, {shown, underlined}, control.enabled ? BLACK : DARK_GREY);
}

void Edit(Canvas& canvas, const ControlScene& control, const Box& box, const Context& context) {
    const bool bordered = control.border;
    canvas.Fill(box, WHITE);
    if (bordered) canvas.Frame(box, BLACK);
    const Box inner = bordered ? Inset(box, 1, 1) : box;
    const Box saved = canvas.Clip();
    canvas.SetClip(Intersect(saved, inner));

    const std::string& text = control.text;
    const int length = static_cast<int>(text.size());
    // A scroll past the end of the text is held at the end, so substr never throws.
    const int scroll = std::clamp<int>(control.scroll, 0, length);
    const std::string shown = text.substr(static_cast<size_t>(scroll));
    const int x = box.left + control.textInset;
    const int top = box.top + (box.Height() - LINE_PITCH) / 2;
    // Maps a character index to its pixel column, clamping indexes scrolled out of sight to the
    // first shown column. Example: "hello" scrolled by 2 shows "llo", and index 4 lands at x plus
    // the width of "ll".
    auto columnOf = [&](int index) {
        index = std::clamp(index, scroll, length);
        return x + TextWidth(shown.substr(0, static_cast<size_t>(index - scroll)));
    };
    const bool focused = HasFocus(context, control);
    int markLeft = 0;
    int markRight = 0;
    // The selection shows only while the box has the focus.
    if (focused && control.selStart != control.selEnd) {
        // The selection may run either way, so its ends are put in order.
        markLeft = columnOf(std::min(control.selStart, control.selEnd));
        markRight = columnOf(std::max(control.selStart, control.selEnd));
        canvas.Fill({markLeft, top, markRight, top + LINE_PITCH}, NAVY);
    }
    // Pixels over the navy band take white in the same pass, so the selected letters match the
    // band exactly.
    DrawText(canvas, x, top, shown, control.enabled ? BLACK : DARK_GREY, markLeft, markRight, WHITE);
    if (focused) {
        const int column = columnOf(control.selEnd);
        // The caret is one pixel wide, just before the character at selEnd. Clipping it to the
        // text area keeps a caret scrolled past the edge out of the reported box.
        const Box caret = Intersect(canvas.Clip(), {column, top, column + 1, top + LINE_PITCH});
        // The box is reported even while the caret is off, so a caller that blinks it knows where
        // it is.
        if (context.caret) *context.caret = caret;
        // Inverting makes the caret show on both the white background and the navy selection.
        if (context.caretOn) canvas.Invert(caret);
    }
    canvas.SetClip(saved);
}

void Icon(Canvas& canvas, const ControlScene& control, const Box& box) {
    // A system icon wins over a resource icon; with neither, the control draws nothing.
    if (control.systemIcon != SystemIcon::NONE) {
        DrawSystemIcon(canvas, box.left, box.top, control.systemIcon);
    } else if (control.icon) {
        DrawIcon(canvas, box.left, box.top, *control.icon);
    }
}

void Static(Canvas& canvas, const ControlScene& control, const Box& box) {
    Box inner = box;
    if (control.border) {
        canvas.Frame(box, BLACK);
        inner = Inset(box, 1, 1);
    }
    const Box saved = canvas.Clip();
    canvas.SetClip(Intersect(saved, inner));
    // Lines are wrapped to the width inside the border and stacked one LINE_PITCH apart. Lines
    // below the box are cut off by the clip.
    const std::vector<Line> lines = Layout(control.text, control.prefixes, inner.Width());
    const Color color = control.enabled ? BLACK : DARK_GREY;
    int top = inner.top;
    for (const Line& line : lines) {
        int x = inner.left;
        // When centred or right-aligned, a line wider than the box gets an x left of the box, and
        // its overhang is clipped.
        if (control.align == Align::CENTER) x = inner.left + (inner.Width() - TextWidth(line.text)) / 2;
        if (control.align == Align::RIGHT) x = inner.right - TextWidth(line.text);
        DrawLine(canvas, x, top, line, color);
        top += LINE_PITCH;
    }
    canvas.SetClip(saved);
}

void List(Canvas& canvas, const ControlScene& control, const Box& box, const Context& context) {
    const bool bordered = control.border;
    const bool hasBar = control.scrollBar.present;
    canvas.Fill(box, WHITE);
    if (bordered) canvas.Frame(box, BLACK);
    // A list with a scroll bar keeps SCROLL_BOX pixels at its right for the bar, outside the clip
    // used for its rows.
    const Box client = {box.left, box.top, hasBar ? box.right - platform::SCROLL_BOX : box.right, box.bottom};
    const Box inner = bordered ? Inset(client, 1, 1) : client;
    const Box saved = canvas.Clip();
    canvas.SetClip(Intersect(saved, inner));
    const bool focused = HasFocus(context, control);
    // The focus frame goes on the selected row, or on the top shown row when nothing is selected.
    const int caretRow = control.selection >= 0 ? control.selection : control.top;
    for (size_t shown = 0; shown < control.items.size(); ++shown) {
        // `items` holds only the shown rows, the first being item `top`, so an item's index in the
        // whole list is top plus its row.
        const int index = control.top + static_cast<int>(shown);
        // Row tops are counted from the box's own top, one LIST_ROW_HEIGHT apart.
        const int top = box.top + static_cast<int>(shown) * platform::LIST_ROW_HEIGHT;
        const Box row = {inner.left, top, inner.right, top + platform::LIST_ROW_HEIGHT};
        const bool selected = index == control.selection;
        if (selected) canvas.Fill(row, NAVY);
        DrawText(canvas, inner.left + LIST_TEXT_LEFT, top, control.items[shown],
                 selected ? WHITE : (control.enabled ? BLACK : DARK_GREY));
        if (focused && index == caretRow) canvas.FocusFrame(row);
    }
    // An empty list with the focus still shows a frame where its first row would be.
    if (focused && control.count == 0) canvas.FocusFrame({inner.left, box.top, inner.right, box.top + platform::LIST_ROW_HEIGHT});
    canvas.SetClip(saved);
    // The bar is drawn after the clip is restored, because it lies outside `inner`.
    if (hasBar) {
        const Box bar = {client.right, box.top, box.right, box.bottom};
        const int range = control.scrollBar.range;
        // The thumb is drawn only when there is something to scroll and the bar has room for it to
        // travel.
        const bool movable = range > 0 && platform::ThumbTrack(bar.Height()) > 0;
        ScrollBar(canvas, bar, movable ? platform::ThumbOffset(bar.Height(), control.scrollBar.position, range) : -1);
    }
}

void Control(Canvas& canvas, const ControlScene& control, const Box& parentClient, const Context& context) {
    const Box& box = control.box;
    const Box saved = canvas.Clip();
    // Each control is clipped to its parent's client area, and the clip is restored afterwards, so
    // one control cannot narrow the next.
    canvas.SetClip(Intersect(saved, parentClient));
    switch (control.kind) {
    case ControlKind::PUSH_BUTTON: PushButton(canvas, control, box, context); break;
    case ControlKind::CHECK_BOX:
    case ControlKind::RADIO_BUTTON: CheckBox(canvas, control, box, context); break;
    case ControlKind::GROUP_BOX: GroupBox(canvas, control, box); break;
    case ControlKind::EDIT: Edit(canvas, control, box, context); break;
    case ControlKind::TEXT: Static(canvas, control, box); break;
    case ControlKind::ICON: Icon(canvas, control, box); break;
    case ControlKind::LIST_BOX: List(canvas, control, box, context); break;
    // A scroll bar control gets its arrows but no thumb.
    case ControlKind::SCROLL_BAR: ScrollBar(canvas, box, -1); break;
    }
    canvas.SetClip(saved);
}

// ---- The frame ----------------------------------------------------------------------------

bool Inside(const Box& box, int x, int y) {
    // An empty box holds no point, so a caption button the layout leaves out never matches in
    // HitTest.
    return !box.Empty() && x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

void CaptionButton(Canvas& canvas, const Box& box, bool pressed, bool up) {
    // A black line just left of the button divides it from the title.
    canvas.VLine(box.left - 1, box.top, box.bottom, BLACK);
    Face(canvas, box, pressed, 1, 2);
    const int shift = pressed ? 1 : 0;
    Triangle(canvas, Offset(box, shift, shift), 4, up);
}

void DrawFrame(Canvas& canvas, const Scene& scene, bool active, const RenderOptions& options) {
    const FrameScene& layout = scene.frame;
    const int width = canvas.Width();
    const int height = canvas.Height();
    const Box outer = {0, 0, width, height};
    const int f = layout.frame;
    // `f` is the frame's width; any width of 1 or more gets the outer black line.
    if (f > 0) canvas.Frame(outer, BLACK);
    if (f > 2) {
        // Sizing frames are grey; a dialog frame takes the caption's colour.
        const Color band = layout.thick ? LIGHT_GREY : (active ? NAVY : WHITE);
        // Wider frames fill the space between that line and an inner black line at f - 1. Example:
        // f = 4 draws black at 0, the band in pixels 1 and 2, and black at 3.
        canvas.Frame(Inset(outer, 1, 1), band, f - 2);
        canvas.Frame(Inset(outer, f - 1, f - 1), BLACK);
    }
    if (layout.thick && f > 0) {
        // The marks that divide the corners, where dragging sizes both ways, from the sides.
        const int corner = layout.corner;
        // Short lines cross the frame `corner` pixels from each corner, on the top and bottom
        // edges and on the left and right.
        canvas.VLine(corner, 0, f, BLACK);
        canvas.VLine(width - 1 - corner, 0, f, BLACK);
        canvas.VLine(corner, height - f, height, BLACK);
        canvas.VLine(width - 1 - corner, height - f, height, BLACK);
        canvas.HLine(0, f, corner, BLACK);
        canvas.HLine(0, f, height - 1 - corner, BLACK);
        canvas.HLine(width - f, width, corner, BLACK);
        canvas.HLine(width - f, width, height - 1 - corner, BLACK);
    }
    if (!layout.caption) return;
    const Box& bar = layout.bar;
    canvas.Fill(bar, active ? NAVY : WHITE);
    // The black line lies just below the bar, at its bottom edge.
    canvas.HLine(bar.left, bar.right, bar.bottom, BLACK);
    Box title = bar;
    if (!layout.systemBox.Empty()) {
        const Box& box = layout.systemBox;
        canvas.Fill(box, LIGHT_GREY);
        canvas.VLine(box.right, box.top, box.bottom, BLACK);
        // The system-menu mark is a small white bar framed in black, with a dark grey shadow one
        // pixel to the right and below.
        const Box glyph = {box.left + 3, box.top + box.Height() / 2 - 2, box.right - 4, box.top + box.Height() / 2 + 1};
        canvas.Fill(glyph, WHITE);
        canvas.Frame(glyph, BLACK);
        canvas.HLine(glyph.left + 1, glyph.right + 1, glyph.bottom, DARK_GREY);
        canvas.VLine(glyph.right, glyph.top + 1, glyph.bottom + 1, DARK_GREY);
        // The title starts one pixel past the system box's dividing line.
        title.left = box.right + 1;
    }
    if (!layout.maximizeBox.Empty()) {
        CaptionButton(canvas, layout.maximizeBox, options.pressed == FramePart::MAXIMIZE_BOX, true);
        title.right = layout.maximizeBox.left - 1;
    }
    if (!layout.minimizeBox.Empty()) {
        CaptionButton(canvas, layout.minimizeBox, options.pressed == FramePart::MINIMIZE_BOX, false);
        // Checked after the maximise box, the minimise box sets the title's right end whenever it
        // is present.
        title.right = layout.minimizeBox.left - 1;
    }
    // Centred when it fits; a longer title starts at the left and is cut at the right.
    const int textWidth = TextWidth(scene.title);
    // Example: a 40-pixel title in a 100-pixel space starts 30 pixels in.
    const int x = textWidth <= title.Width() ? title.left + (title.Width() - textWidth) / 2 : title.left + 2;
    const Box saved = canvas.Clip();
    canvas.SetClip(Intersect(saved, title));
    // The title sits one pixel below the bar's vertical centre, white on an active caption and
    // black on an inactive one.
    DrawText(canvas, x, bar.top + (bar.Height() - LINE_PITCH) / 2 + 1, scene.title, active ? WHITE : BLACK);
    canvas.SetClip(saved);
}

// A popup menu: white, each item's text with its underlined letter, the shortcut at the
// right, the selected item in the caption's colour, greyed items in grey, separator lines.
void DrawMenu(Canvas& canvas, const Scene& scene) {
    // The menu fills the whole client area and draws no controls.
    canvas.Fill(scene.frame.client, WHITE);
    for (const MenuItemScene& item : scene.menuItems) {
        const Box& row = item.row;
        if (item.separator) {
            canvas.HLine(row.left, row.right, row.top + row.Height() / 2, BLACK);
            continue;
        }
        if (item.selected) canvas.Fill(row, NAVY);
        // A greyed item stays dark grey even when it is selected.
        const Color color = item.grayed ? DARK_GREY : (item.selected ? WHITE : BLACK);
        int underlined = -1;
        const std::string shown = StripMnemonic(item.text, &underlined);
        const int top = row.top + (row.Height() - LINE_PITCH) / 2;
        DrawLine(canvas, item.textLeft, top, {shown, underlined}, color);
        if (!item.shortcut.empty()) {
            // Each shortcut's right edge sits at shortcutRight, so the shortcuts line up on the
            // right.
            DrawText(canvas, item.shortcutRight - TextWidth(item.shortcut), top, item.shortcut, color);
        }
    }
}

void DrawIconic(Canvas& canvas, const Scene& scene) {
    // An iconic window is only its icon on the desktop colour, one icon square in size.
    canvas.Resize(platform::ICON_SIZE, platform::ICON_SIZE, DESKTOP);
    if (scene.icon) DrawIcon(canvas, 0, 0, *scene.icon);
}

}  // namespace

void Render(const Scene& scene, const RenderOptions& options, Canvas* canvas, Box* caret) {
    // Cleared first, so the caller gets an empty box when no edit box draws a caret.
    if (caret) *caret = Box();
    if (scene.frame.iconic) {
        DrawIconic(*canvas, scene);
        return;
    }
    canvas->Resize(scene.frame.width, scene.frame.height, WHITE);
    // The caption looks active only while both the window and the host have the focus.
    DrawFrame(*canvas, scene, scene.active && options.hostFocused, options);

    const Box& client = scene.frame.client;
    // For a menu, only the frame and the menu items are drawn.
    if (scene.menu) {
        DrawMenu(*canvas, scene);
        return;
    }
    // Painted text, the window's icon and its controls are all clipped to the client area.
    canvas->SetClip(client);
    canvas->Fill(client, WHITE);
    for (const Scene::PaintedText& run : scene.painted) {
        // Painted runs are placed relative to the client area's top-left corner.
        DrawText(*canvas, client.left + run.x, client.top + run.y, run.text, BLACK);
    }
    if (scene.icon) DrawIcon(*canvas, client.left, client.top, *scene.icon);
    Context context;
    context.hostFocused = options.hostFocused;
    context.caretOn = options.caretOn;
    context.caret = caret;
    for (const ControlScene& control : scene.controls) Control(*canvas, control, client, context);
    // The window's own scroll bar lies right of the client area, so the clip is lifted before it
    // is drawn.
    canvas->ResetClip();
    if (scene.vscroll.present) {
        // The same geometry the window core uses when the mouse presses the bar.
        const Box bar = {client.right, client.top, client.right + platform::SCROLL_BOX, client.bottom};
        const int range = scene.vscroll.range;
        int offset = platform::ThumbOffset(bar.Height(), scene.vscroll.position, range);
        // While the thumb is being dragged, it follows the drag rather than the position.
        if (scene.vscroll.dragged >= 0) offset = scene.vscroll.dragged;
        // A range of 0 draws the bar without a thumb.
        ScrollBar(*canvas, bar, range > 0 ? offset : -1);
    }
}

FramePart HitTest(const FrameScene& layout, int x, int y) {
    const int width = layout.width;
    const int height = layout.height;
    // Points outside the window are nowhere, and an iconic window is all caption.
    if (x < 0 || y < 0 || x >= width || y >= height) return FramePart::NOWHERE;
    if (layout.iconic) return FramePart::CAPTION;
    // The caption buttons are tested before the caption, which surrounds them.
    if (Inside(layout.systemBox, x, y)) return FramePart::SYSTEM_MENU;
    if (Inside(layout.minimizeBox, x, y)) return FramePart::MINIMIZE_BOX;
    if (Inside(layout.maximizeBox, x, y)) return FramePart::MAXIMIZE_BOX;
    // The caption area spans from inside the frame down to the client area's top.
    if (layout.caption && Inside({layout.frame, layout.frame, width - layout.frame, layout.client.top}, x, y)) {
        return FramePart::CAPTION;
    }
    if (Inside(layout.client, x, y)) return FramePart::CLIENT;
    // The strip right of the client area and inside the frame, where the window's scroll bar is,
    // counts as client.
    if (x >= layout.client.right && y >= layout.client.top && y < layout.client.bottom &&
        x < width - layout.frame) {
        return FramePart::CLIENT;  // a window's own scroll bar
    }
    // A frame that is not thick cannot size the window, so every part of it is BORDER.
    if (!layout.thick) return FramePart::BORDER;
    const int corner = layout.corner;
    const bool left = x < corner;
    const bool right = x >= width - corner;
    const bool topSide = y < corner;
    const bool bottom = y >= height - corner;
    // On the top or bottom edge, the first and last `corner` pixels are corners. Example: with
    // corner 20 and frame 4, the point 5, 1 is TOP_LEFT.
    if (y < layout.frame) return left ? FramePart::TOP_LEFT : right ? FramePart::TOP_RIGHT : FramePart::TOP;
    if (y >= height - layout.frame) {
        return left ? FramePart::BOTTOM_LEFT : right ? FramePart::BOTTOM_RIGHT : FramePart::BOTTOM;
    }
    // On the left edge, the same holds within `corner` of the top or bottom.
    if (x < layout.frame) return topSide ? FramePart::TOP_LEFT : bottom ? FramePart::BOTTOM_LEFT : FramePart::LEFT;
    // Every point still left is taken as the right edge.
    return topSide ? FramePart::TOP_RIGHT : bottom ? FramePart::BOTTOM_RIGHT : FramePart::RIGHT;
}

}  // namespace render
