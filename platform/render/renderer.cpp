// Drawing windows as Windows 3.1 draws them: the frame, the caption bar with its system-menu
// box and minimise button, the white client area with what the program painted, and every
// control (push buttons, check boxes, edit boxes, static text, list boxes, scroll bars).
#include "platform/render/renderer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/render/font.h"
#include "platform/render/icons.h"

namespace render {

namespace {

using platform::Find;
using platform::Window;

constexpr int CHECK_BOX_SIZE = 13;
constexpr int CHECK_TEXT_GAP = 4;
constexpr int LIST_TEXT_LEFT = 2;
constexpr Color DESKTOP = 0x008080;

// What every control of one top-level window needs to know.
struct Context {
    HWND focus = 0;
    bool hostFocused = true;
    bool caretOn = true;
    Box* caret = nullptr;  // where the caret is, for a caller that blinks it on its own
};

Box ToBox(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

Box Offset(const Box& box, int dx, int dy) { return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}; }

bool IsPushButton(const Window& window) {
    const DWORD type = window.style & BS_TYPEMASK;
    return window.className == "BUTTON" && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

bool HasFocus(const Context& context, const Window& window) {
    return context.hostFocused && context.focus == window.handle;
}

// The push button that wears the heavy border: the focused one, else the default one.
HWND DefaultLook(const Window& dialog, HWND focus) {
    if (Window* focused = Find(focus)) {
        if (focused->parent == dialog.handle && IsPushButton(*focused)) return focus;
    }
    for (HWND child : dialog.children) {
        Window* control = Find(child);
        if (control && control->visible && IsPushButton(*control) && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return child;
        }
    }
    return 0;
}

// A black triangle of `rows` rows pointing up or down, centred in `box`.
void Triangle(Canvas& canvas, const Box& box, int rows, bool up) {
    const int centre = box.left + box.Width() / 2;
    const int top = box.top + (box.Height() - rows) / 2;
    for (int i = 0; i < rows; ++i) {
        const int half = up ? i : rows - 1 - i;
        canvas.HLine(centre - half, centre + half + 1, top + i, BLACK);
    }
}

// A grey button face with raised edges, or sunk when pressed.
void Face(Canvas& canvas, const Box& face, bool pressed, int light, int dark) {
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
    const int arrow = platform::SCROLLBAR_WIDTH;
    canvas.Fill(bar, LIGHT_GREY);
    canvas.Frame(bar, BLACK);
    if (bar.Height() >= 2 * arrow) {
        ArrowButton(canvas, {bar.left, bar.top, bar.right, bar.top + arrow}, true);
        ArrowButton(canvas, {bar.left, bar.bottom - arrow, bar.right, bar.bottom}, false);
    }
    if (thumbOffset >= 0 && bar.Height() >= 3 * arrow) {
        const Box thumb = {bar.left, bar.top + arrow + thumbOffset, bar.right, bar.top + 2 * arrow + thumbOffset};
        canvas.Frame(thumb, BLACK);
        Face(canvas, Inset(thumb, 1, 1), false, 1, 1);
    }
}

// ---- Text ---------------------------------------------------------------------------------

struct Line {
    std::string text;
    int underlined = -1;  // index into text
};

// Breaks a paragraph at blanks so that each line fits `width`; leading blanks of the
// paragraph stay, as people indent with them. A word wider than the line stands alone.
void Wrap(const std::string& paragraph, int underlined, int width, std::vector<Line>* lines) {
    size_t start = 0;
    for (;;) {
        std::string rest = paragraph.substr(start);
        size_t cut = rest.size();
        if (TextWidth(rest) > width) {
            cut = std::string::npos;
            for (size_t i = rest.find(' '); i != std::string::npos; i = rest.find(' ', i + 1)) {
                if (i == 0 || rest[i - 1] == ' ') continue;
                if (TextWidth(rest.substr(0, i)) > width) {
                    if (cut == std::string::npos) cut = i;
                    break;
                }
                cut = i;
            }
            if (cut == std::string::npos) cut = rest.size();
        }
        Line line;
        line.text = rest.substr(0, cut);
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
    if (prefixes) shown = StripMnemonic(text, &underlined);
    std::vector<Line> lines;
    size_t start = 0;
    while (start <= shown.size()) {
        size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        std::string paragraph;
        int mark = -1;
        for (size_t i = start; i < end; ++i) {
            if (shown[i] == '\r') continue;
            if (static_cast<int>(i) == underlined) mark = static_cast<int>(paragraph.size());
            paragraph.push_back(shown[i]);
        }
        if (paragraph.empty()) {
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
        const int from = x + TextWidth(line.text.substr(0, static_cast<size_t>(line.underlined)));
        const int to = x + TextWidth(line.text.substr(0, static_cast<size_t>(line.underlined) + 1));
        canvas.HLine(from, to, top + BASELINE + 1, color);
    }
}

// ---- Controls -----------------------------------------------------------------------------

void PushButton(Canvas& canvas, const Window& window, const Box& box, const Context& context, bool heavy) {
    const bool pressed = window.button.pushed;
    // A rounded black outline: the corner pixels keep the dialog's colour.
    canvas.HLine(box.left + 1, box.right - 1, box.top, BLACK);
    canvas.HLine(box.left + 1, box.right - 1, box.bottom - 1, BLACK);
    canvas.VLine(box.left, box.top + 1, box.bottom - 1, BLACK);
    canvas.VLine(box.right - 1, box.top + 1, box.bottom - 1, BLACK);
    if (heavy) canvas.Frame(Inset(box, 1, 1), BLACK);
    const int outline = heavy ? 2 : 1;
    const Box face = Inset(box, outline, outline);
    const int shadow = face.Height() >= 18 ? 2 : 1;
    Face(canvas, face, pressed, 1, shadow);

    int underlined = -1;
    const std::string shown = StripMnemonic(window.text, &underlined);
    const int width = TextWidth(shown);
    const int shift = pressed ? 1 : 0;
    const int x = box.left + (box.Width() - width) / 2 + shift;
    const int top = box.top + (box.Height() - LINE_PITCH) / 2 + shift;
    const Box saved = canvas.Clip();
    canvas.SetClip(Intersect(saved, Inset(face, 1, 1)));
    DrawLine(canvas, x, top, {shown, underlined}, window.enabled ? BLACK : DARK_GREY);
    if (HasFocus(context, window) && !shown.empty()) canvas.FocusFrame({x - 2, top, x + width + 2, top + LINE_PITCH});
    canvas.SetClip(saved);
}

void CheckBox(Canvas& canvas, const Window& window, const Box& box, const Context& context) {
    const DWORD type = window.style & BS_TYPEMASK;
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    const int size = std::min(CHECK_BOX_SIZE, box.Height() - 2);
    const bool textLeft = (window.style & BS_LEFTTEXT) != 0;
    const int y = box.top + (box.Height() - size) / 2;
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
                const int inner = (size - 2) * (size - 2);
                if (distance <= outer && distance > inner) canvas.Pixel(x + column, y + row, BLACK);
                if (window.button.check && distance <= (size - 8) * (size - 8)) canvas.Pixel(x + column, y + row, BLACK);
            }
        }
    } else {
        canvas.Fill(mark, WHITE);
        canvas.Frame(mark, BLACK);
        if (window.button.check) {
            for (int i = 1; i < size - 1; ++i) {
                canvas.Pixel(x + i, y + i, BLACK);
                canvas.Pixel(x + size - 1 - i, y + i, BLACK);
            }
        }
    }
    int underlined = -1;
    const std::string shown = StripMnemonic(window.text, &underlined);
    const int width = TextWidth(shown);
    const int textX = textLeft ? box.left : mark.right + CHECK_TEXT_GAP;
    const int top = box.top + (box.Height() - LINE_PITCH) / 2;
    DrawLine(canvas, textX, top, {shown, underlined}, window.enabled ? BLACK : DARK_GREY);
    if (!HasFocus(context, window)) return;
    if (shown.empty()) {
        canvas.FocusFrame(Inset(mark, -1, -1));
    } else {
        canvas.FocusFrame({textX - 1, top, textX + width + 1, top + LINE_PITCH});
    }
}

void GroupBox(Canvas& canvas, const Window& window, const Box& box) {
    const int middle = box.top + LINE_PITCH / 2;
    canvas.Frame({box.left, middle, box.right, box.bottom}, BLACK);
    int underlined = -1;
    const std::string shown = StripMnemonic(window.text, &underlined);
    if (shown.empty()) return;
    const int width = TextWidth(shown);
    canvas.Fill({box.left + 6, box.top, box.left + 10 + width, box.top + LINE_PITCH}, WHITE);
    DrawLine(canvas, box.left + 8, box.top, {shown, underlined}, window.enabled ? BLACK : DARK_GREY);
}

void Button(Canvas& canvas, const Window& window, const Box& box, const Context& context, HWND heavy) {
    switch (window.style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        PushButton(canvas, window, box, context, heavy == window.handle);
        break;
    case BS_GROUPBOX:
        GroupBox(canvas, window, box);
        break;
    default:
        CheckBox(canvas, window, box, context);
        break;
    }
}

void Edit(Canvas& canvas, const Window& window, const Box& box, const Context& context) {
    const bool bordered = (window.style & WS_BORDER) != 0;
    canvas.Fill(box, WHITE);
    if (bordered) canvas.Frame(box, BLACK);
    const Box inner = bordered ? Inset(box, 1, 1) : box;
    const Box saved = canvas.Clip();
    canvas.SetClip(Intersect(saved, inner));

    const std::string& text = window.text;
    const int length = static_cast<int>(text.size());
    const platform::EditState& edit = window.edit;
    const int scroll = std::clamp<int>(edit.scroll, 0, length);
    const std::string shown = text.substr(static_cast<size_t>(scroll));
    const int x = box.left + (bordered ? platform::EDIT_INSET : 1);
    const int top = box.top + (box.Height() - LINE_PITCH) / 2;
    auto columnOf = [&](int index) {
        index = std::clamp(index, scroll, length);
        return x + TextWidth(shown.substr(0, static_cast<size_t>(index - scroll)));
    };
    const bool focused = HasFocus(context, window);
    int markLeft = 0;
    int markRight = 0;
    // The selection shows only while the box has the focus.
    if (focused && edit.selStart != edit.selEnd) {
        markLeft = columnOf(std::min(edit.selStart, edit.selEnd));
        markRight = columnOf(std::max(edit.selStart, edit.selEnd));
        canvas.Fill({markLeft, top, markRight, top + LINE_PITCH}, NAVY);
    }
    DrawText(canvas, x, top, shown, window.enabled ? BLACK : DARK_GREY, markLeft, markRight, WHITE);
    if (focused) {
        const int column = columnOf(edit.selEnd);
        const Box caret = Intersect(canvas.Clip(), {column, top, column + 1, top + LINE_PITCH});
        if (context.caret) *context.caret = caret;
        if (context.caretOn) canvas.Invert(caret);
    }
    canvas.SetClip(saved);
}

void Static(Canvas& canvas, const Window& window, const Box& box) {
    const DWORD type = window.style & BS_TYPEMASK;
    if (type == SS_ICON) {
        DrawNamedIcon(canvas, box.left, box.top, window.text);
        return;
    }
    Box inner = box;
    if (window.style & WS_BORDER) {
        canvas.Frame(box, BLACK);
        inner = Inset(box, 1, 1);
    }
    const Box saved = canvas.Clip();
    canvas.SetClip(Intersect(saved, inner));
    const std::vector<Line> lines = Layout(window.text, !(window.style & SS_NOPREFIX), inner.Width());
    const Color color = window.enabled ? BLACK : DARK_GREY;
    int top = inner.top;
    for (const Line& line : lines) {
        int x = inner.left;
        if (type == SS_CENTER) x = inner.left + (inner.Width() - TextWidth(line.text)) / 2;
        if (type == SS_RIGHT) x = inner.right - TextWidth(line.text);
        DrawLine(canvas, x, top, line, color);
        top += LINE_PITCH;
    }
    canvas.SetClip(saved);
}

void List(Canvas& canvas, const Window& window, const Box& box, const Context& context) {
    const bool bordered = (window.style & WS_BORDER) != 0;
    const bool hasBar = (window.style & WS_VSCROLL) != 0;
    canvas.Fill(box, WHITE);
    if (bordered) canvas.Frame(box, BLACK);
    const Box client = {box.left, box.top, hasBar ? box.right - platform::SCROLLBAR_WIDTH : box.right, box.bottom};
    const Box inner = bordered ? Inset(client, 1, 1) : client;
    const platform::ListState& list = window.list;
    const int count = static_cast<int>(list.items.size());
    // Rows lie where the list box looks for them when clicked: one per line from its top.
    const int rows = platform::ListRows(client.Height());
    const Box saved = canvas.Clip();
    canvas.SetClip(Intersect(saved, inner));
    const bool focused = HasFocus(context, window);
    const int caretRow = list.selection >= 0 ? list.selection : list.top;
    for (int index = list.top; index < count && index <= list.top + rows; ++index) {
        const int top = box.top + (index - list.top) * platform::LIST_ROW_HEIGHT;
        const Box row = {inner.left, top, inner.right, top + platform::LIST_ROW_HEIGHT};
        const bool selected = index == list.selection;
        if (selected) canvas.Fill(row, NAVY);
        DrawText(canvas, inner.left + LIST_TEXT_LEFT, top, list.items[static_cast<size_t>(index)],
                 selected ? WHITE : (window.enabled ? BLACK : DARK_GREY));
        if (focused && index == caretRow) canvas.FocusFrame(row);
    }
    if (focused && count == 0) canvas.FocusFrame({inner.left, box.top, inner.right, box.top + platform::LIST_ROW_HEIGHT});
    canvas.SetClip(saved);
    if (hasBar) {
        const Box bar = {client.right, box.top, box.right, box.bottom};
        const int range = count - rows;
        const bool movable = range > 0 && platform::ThumbTrack(bar.Height()) > 0;
        ScrollBar(canvas, bar, movable ? platform::ThumbOffset(bar.Height(), std::min<int>(list.top, range), range) : -1);
    }
}

void Control(Canvas& canvas, const Window& window, const Box& parentClient, const Context& context, HWND heavy) {
    if (!window.visible) return;
    const Box box = Offset(ToBox(window.rect), parentClient.left, parentClient.top);
    const Box saved = canvas.Clip();
    canvas.SetClip(Intersect(saved, parentClient));
    if (window.className == "BUTTON") {
        Button(canvas, window, box, context, heavy);
    } else if (window.className == "EDIT") {
        Edit(canvas, window, box, context);
    } else if (window.className == "STATIC") {
        Static(canvas, window, box);
    } else if (window.className == "LISTBOX") {
        List(canvas, window, box, context);
    } else if (window.className == "SCROLLBAR") {
        ScrollBar(canvas, box, -1);
    }
    canvas.SetClip(saved);
}

// ---- The frame ----------------------------------------------------------------------------

struct FrameLayout {
    int frame = 0;       // width of the frame on every side
    bool thick = false;  // a sizing frame
    bool caption = false;
    Box bar;             // the caption bar, without its bottom line
    Box systemBox;       // empty when there is none
    Box minimizeBox;
    Box maximizeBox;
    Box client;          // in the window's own coordinates
};

FrameLayout LayoutFrame(const Window& window) {
    FrameLayout layout;
    RECT insets;
    platform::NonClientSize(window.style, true, &insets);
    const int width = window.rect.right - window.rect.left;
    const int height = window.rect.bottom - window.rect.top;
    layout.frame = insets.left;
    layout.thick = (window.style & WS_THICKFRAME) != 0;
    layout.caption = (window.style & WS_CAPTION) == WS_CAPTION;
    layout.client = {insets.left, insets.top, std::max<int>(insets.left, width - insets.right),
                     std::max<int>(insets.top, height - insets.bottom)};
    if (!layout.caption) return layout;
    const int f = layout.frame;
    layout.bar = {f, f, width - f, f + platform::CAPTION_HEIGHT - 1};
    const int side = layout.bar.Height();
    int right = layout.bar.right;
    // The box where the window core finds it for the mouse.
    const RECT box = platform::SystemBoxOnScreen(window);
    if (box.right > box.left) {
        layout.systemBox = Offset(ToBox(box), -window.rect.left, -window.rect.top);
    }
    if (window.style & WS_MAXIMIZEBOX) {
        layout.maximizeBox = {right - side, layout.bar.top, right, layout.bar.bottom};
        right -= side + 1;
    }
    if (window.style & WS_MINIMIZEBOX) layout.minimizeBox = {right - side, layout.bar.top, right, layout.bar.bottom};
    return layout;
}

bool Inside(const Box& box, int x, int y) {
    return !box.Empty() && x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

void CaptionButton(Canvas& canvas, const Box& box, bool pressed, bool up) {
    canvas.VLine(box.left - 1, box.top, box.bottom, BLACK);
    Face(canvas, box, pressed, 1, 2);
    const int shift = pressed ? 1 : 0;
    Triangle(canvas, Offset(box, shift, shift), 4, up);
}

void DrawFrame(Canvas& canvas, const Window& window, const FrameLayout& layout, bool active,
               const RenderOptions& options) {
    const int width = canvas.Width();
    const int height = canvas.Height();
    const Box outer = {0, 0, width, height};
    const int f = layout.frame;
    if (f > 0) canvas.Frame(outer, BLACK);
    if (f > 2) {
        // Sizing frames are grey; a dialog frame takes the caption's colour.
        const Color band = layout.thick ? LIGHT_GREY : (active ? NAVY : WHITE);
        canvas.Frame(Inset(outer, 1, 1), band, f - 2);
        canvas.Frame(Inset(outer, f - 1, f - 1), BLACK);
    }
    if (layout.thick && f > 0) {
        // The marks that divide the corners, where dragging sizes both ways, from the sides.
        const int corner = platform::CAPTION_HEIGHT + f;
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
    canvas.HLine(bar.left, bar.right, bar.bottom, BLACK);
    Box title = bar;
    if (!layout.systemBox.Empty()) {
        const Box& box = layout.systemBox;
        canvas.Fill(box, LIGHT_GREY);
        canvas.VLine(box.right, box.top, box.bottom, BLACK);
        const Box glyph = {box.left + 3, box.top + box.Height() / 2 - 2, box.right - 4, box.top + box.Height() / 2 + 1};
        canvas.Fill(glyph, WHITE);
        canvas.Frame(glyph, BLACK);
        canvas.HLine(glyph.left + 1, glyph.right + 1, glyph.bottom, DARK_GREY);
        canvas.VLine(glyph.right, glyph.top + 1, glyph.bottom + 1, DARK_GREY);
        title.left = box.right + 1;
    }
    if (!layout.maximizeBox.Empty()) {
        CaptionButton(canvas, layout.maximizeBox, options.pressed == FramePart::MAXIMIZE_BOX, true);
        title.right = layout.maximizeBox.left - 1;
    }
    if (!layout.minimizeBox.Empty()) {
        CaptionButton(canvas, layout.minimizeBox, options.pressed == FramePart::MINIMIZE_BOX, false);
        title.right = layout.minimizeBox.left - 1;
    }
    // Centred when it fits; a longer title starts at the left and is cut at the right.
    const int textWidth = TextWidth(window.text);
    const int x = textWidth <= title.Width() ? title.left + (title.Width() - textWidth) / 2 : title.left + 2;
    const Box saved = canvas.Clip();
    canvas.SetClip(Intersect(saved, title));
    DrawText(canvas, x, bar.top + (bar.Height() - LINE_PITCH) / 2 + 1, window.text, active ? WHITE : BLACK);
    canvas.SetClip(saved);
}

// A popup menu: white, each item's text with its underlined letter, the shortcut at the
// right, the selected item in the caption's colour, greyed items in grey, separator lines.
void DrawMenu(Canvas& canvas, const Window& window, const Box& client) {
    canvas.Fill(client, WHITE);
    const platform::MenuState& menu = window.menu;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const platform::MenuItem& item = menu.items[i];
        const Box row = Offset(ToBox(platform::MenuItemRect(window, i)), client.left, client.top);
        if (item.command == 0) {
            canvas.HLine(row.left, row.right, row.top + row.Height() / 2, BLACK);
            continue;
        }
        const bool selected = static_cast<int>(i) == menu.highlight;
        if (selected) canvas.Fill(row, NAVY);
        const Color color = item.grayed ? DARK_GREY : (selected ? WHITE : BLACK);
        int underlined = -1;
        const std::string shown = StripMnemonic(item.text, &underlined);
        const int top = row.top + (row.Height() - LINE_PITCH) / 2;
        DrawLine(canvas, row.left + platform::MENU_TEXT_LEFT, top, {shown, underlined}, color);
        if (!item.shortcut.empty()) {
            DrawText(canvas, row.right - platform::MENU_TEXT_LEFT - TextWidth(item.shortcut), top, item.shortcut, color);
        }
    }
}

void DrawIconic(Canvas& canvas, const Window& window) {
    canvas.Resize(platform::ICON_SIZE, platform::ICON_SIZE, DESKTOP);
    if (const platform::IconResource* icon = platform::IconOf(window.paintedIcon)) DrawIcon(canvas, 0, 0, *icon);
}

}  // namespace

bool RenderTopLevel(HWND top, const RenderOptions& options, Canvas* canvas, Box* caret) {
    if (caret) *caret = Box();
    const Window* found = Find(top);
    if (!found || found->parent) return false;
    if (found->iconic) {
        DrawIconic(*canvas, *found);
        return true;
    }
    // A window moved or sized by the keyboard shows at the place it is being dragged to.
    Window tracked;
    if (found->tracking) {
        tracked = *found;
        tracked.rect = found->trackRect;
    }
    const Window* window = found->tracking ? &tracked : found;
    const int width = window->rect.right - window->rect.left;
    const int height = window->rect.bottom - window->rect.top;
    canvas->Resize(width, height, WHITE);
    const FrameLayout layout = LayoutFrame(*window);
    const bool active = platform::ActiveWindow() == top && options.hostFocused;
    DrawFrame(*canvas, *window, layout, active, options);

    const Box client = layout.client;
    if (window->className == "#32768") {
        DrawMenu(*canvas, *window, client);
        return true;
    }
    canvas->SetClip(client);
    canvas->Fill(client, WHITE);
    for (const platform::TextRun& run : window->painted) {
        DrawText(*canvas, client.left + run.x, client.top + run.y, run.text, BLACK);
    }
    if (const platform::IconResource* icon = platform::IconOf(window->paintedIcon)) {
        DrawIcon(*canvas, client.left, client.top, *icon);
    }
    Context context;
    context.focus = GetFocus();
    context.hostFocused = options.hostFocused;
    context.caretOn = options.caretOn;
    context.caret = caret;
    const HWND heavy = DefaultLook(*window, context.focus);
    for (HWND child : window->children) {
        if (const Window* control = Find(child)) Control(*canvas, *control, client, context, heavy);
    }
    canvas->ResetClip();
    if (window->vscroll.present) {
        // The same geometry the window core uses when the mouse presses the bar.
        const Box bar = {client.right, client.top, client.right + platform::SCROLLBAR_WIDTH, client.bottom};
        const int range = window->vscroll.max - window->vscroll.min;
        int offset = platform::ThumbOffset(bar.Height(), window->vscroll.pos - window->vscroll.min, range);
        INT dragged = 0;
        if (platform::DraggedThumb(top, &dragged)) offset = dragged;
        ScrollBar(*canvas, bar, range > 0 ? offset : -1);
    }
    return true;
}

FramePart HitTest(HWND top, int x, int y) {
    const Window* window = Find(top);
    if (!window || window->parent) return FramePart::NOWHERE;
    const int width = window->rect.right - window->rect.left;
    const int height = window->rect.bottom - window->rect.top;
    if (x < 0 || y < 0 || x >= width || y >= height) return FramePart::NOWHERE;
    if (window->iconic) return FramePart::CAPTION;
    const FrameLayout layout = LayoutFrame(*window);
    if (Inside(layout.systemBox, x, y)) return FramePart::SYSTEM_MENU;
    if (Inside(layout.minimizeBox, x, y)) return FramePart::MINIMIZE_BOX;
    if (Inside(layout.maximizeBox, x, y)) return FramePart::MAXIMIZE_BOX;
    if (layout.caption && Inside({layout.frame, layout.frame, width - layout.frame, layout.client.top}, x, y)) {
        return FramePart::CAPTION;
    }
    if (Inside(layout.client, x, y)) return FramePart::CLIENT;
    if (x >= layout.client.right && y >= layout.client.top && y < layout.client.bottom &&
        x < width - layout.frame) {
        return FramePart::CLIENT;  // a window's own scroll bar
    }
    if (!layout.thick) return FramePart::BORDER;
    const int corner = platform::CAPTION_HEIGHT + layout.frame;
    const bool left = x < corner;
    const bool right = x >= width - corner;
    const bool topSide = y < corner;
    const bool bottom = y >= height - corner;
    if (y < layout.frame) return left ? FramePart::TOP_LEFT : right ? FramePart::TOP_RIGHT : FramePart::TOP;
    if (y >= height - layout.frame) {
        return left ? FramePart::BOTTOM_LEFT : right ? FramePart::BOTTOM_RIGHT : FramePart::BOTTOM;
    }
    if (x < layout.frame) return topSide ? FramePart::TOP_LEFT : bottom ? FramePart::BOTTOM_LEFT : FramePart::LEFT;
    return topSide ? FramePart::TOP_RIGHT : bottom ? FramePart::BOTTOM_RIGHT : FramePart::RIGHT;
}

}  // namespace render
