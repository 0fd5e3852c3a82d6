// The demo's pictures of the HUD's side windows: the inventory and merchant windows' backgrounds,
// carved rims round the window and round each item list (clear elsewhere) and a coin where the
// gold lies, the item lists' filter buttons, the three windows' close boxes, the character
// window's background (rims round the window and its pages) and the attributes page's border
// strips, and the item buttons' look: the skin theme they are made with and the three backgrounds
// behind an item the character cannot use, an equipped one and a magic one.

#include "rpg/graphics2d/Frame.h"
#include "rpg/models/compiler/main/DemoCanvas.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kClear = 0;  // the colour key: what lies under the picture shows through
constexpr std::uint32_t kCarving = DemoRgb(150, 118, 72);
constexpr std::int32_t  kWindowW = 400, kWindowH = 436;

void PutFrame(const std::string& name, const CDemoCanvas& canvas, bool pack, std::int16_t x, std::int16_t y)
{
    std::unique_ptr<CFrame> frame = CompileDemoPicture(canvas, false, pack);
    frame->SetOffset(x, y);
    PutDemoFrameRecord("Cache/Resources/" + name + ".frm16", *frame);
}

struct SOpening {
    std::int32_t left, top, right, bottom;
};

// A window's carved rims, 436 pixels high: three pixels wide round the window and round each
// opening; the rest is clear, so that the window's own texture shows and the file stays small.
CDemoCanvas Panel(std::int32_t width, std::initializer_list<SOpening> openings)
{
    CDemoCanvas canvas(width, kWindowH);
    canvas.FillRect(0, 0, width, 3, kCarving);
    canvas.FillRect(0, kWindowH - 3, width, kWindowH, kCarving);
    canvas.FillRect(0, 0, 3, kWindowH, kCarving);
    canvas.FillRect(width - 3, 0, width, kWindowH, kCarving);
    for (const SOpening& o : openings) {
        canvas.FillRect(o.left - 3, o.top - 3, o.right + 3, o.bottom + 3, kCarving);
        canvas.FillRect(o.left - 1, o.top - 1, o.right + 1, o.bottom + 1, DemoShade(kCarving, 0.5f));
        canvas.FillRect(o.left, o.top, o.right, o.bottom, kClear);
    }
    return canvas;
}

// A gold coin centred on (x, y), where the windows' gold button or hotspot lies.
void PaintCoin(CDemoCanvas& canvas, float x, float y)
{
    canvas.FillEllipse(x, y, 9.0f, 8.0f, DemoRgb(120, 92, 30));
    canvas.FillEllipse(x, y, 7.0f, 6.0f, DemoRgb(226, 186, 70));
}

// The filter buttons' row above the player's list: where each button's pictures show, the window
// shows its face at rest.
constexpr std::int32_t kFilterW = 24, kFilterH = 22, kFilterStep = 28, kFilterLeft = 24, kFilterTop = 34;
constexpr int          kFilterCount = 5;

void PaintFilterFaces(CDemoCanvas& canvas)
{
    for (int i = 0; i < kFilterCount; ++i) {
        const std::int32_t x = kFilterLeft + kFilterStep * i;
        canvas.FillRect(x, kFilterTop, x + kFilterW, kFilterTop + kFilterH, kCarving);
        canvas.FillRect(x + 2, kFilterTop + 2, x + kFilterW - 2, kFilterTop + kFilterH - 2, DemoShade(kCarving, 0.6f));
    }
}

// The close box in a window's top right corner, 8 pixels in from its right edge: its face at rest
// in the window's background, its pressed and hover pictures over it, a cross on a carved square.
// `artLeft` is where the window's pictures place its left edge (the character window's pictures
// are placed for the whole screen).
constexpr std::int32_t kCloseSize = 20, kCloseTop = 6;

constexpr std::int32_t CloseLeft(std::int32_t windowWidth) { return windowWidth - kCloseSize - 8; }

void PaintCloseFace(CDemoCanvas& canvas, std::int32_t left, std::int32_t top, float shade, std::uint32_t ink)
{
    canvas.FillRect(left, top, left + kCloseSize, top + kCloseSize, kCarving);
    canvas.FillRect(left + 2, top + 2, left + kCloseSize - 2, top + kCloseSize - 2, DemoShade(kCarving, shade));
    const float x0 = static_cast<float>(left + 6), y0 = static_cast<float>(top + 6);
    const float x1 = x0 + static_cast<float>(kCloseSize - 12), y1 = y0 + static_cast<float>(kCloseSize - 12);
    canvas.FillLine({x0, y0}, {x1, y1}, 2, ink);
    canvas.FillLine({x1, y0}, {x0, y1}, 2, ink);
}

void PutCloseButton(const char* image, std::int32_t windowWidth, std::int32_t artLeft)
{
    for (const bool pressed : {true, false}) {
        CDemoCanvas canvas(kCloseSize, kCloseSize);
        PaintCloseFace(canvas, 0, 0, pressed ? 0.45f : 0.8f, pressed ? DemoRgb(236, 220, 170) : DemoRgb(255, 244, 210));
        PutFrame(std::string(image) + (pressed ? " Pressed" : " Hover"), canvas, true,
                 static_cast<std::int16_t>(artLeft + CloseLeft(windowWidth)), kCloseTop);
    }
}

// The player's item list: 350 x 285 at (24, 61), in the inventory and the merchant window alike.
constexpr SOpening kPlayersList{24, 61, 374, 346};

void WriteInventoryBackground()
{
    // Drop Gold: (313, 349) to (341, 372).
    CDemoCanvas canvas = Panel(kWindowW, {kPlayersList});
    PaintCoin(canvas, 327.0f, 360.5f);
    PaintFilterFaces(canvas);
    PaintCloseFace(canvas, CloseLeft(kWindowW), kCloseTop, 0.6f, DemoRgb(200, 190, 160));
    PutFrame("Inventory Background", canvas, true, 0, 0);
    PutCloseButton("Close Inventory Button", kWindowW, 0);
}

void WriteMerchantWindowBackground()
{
    // The merchant's goods: 350 x 330 at (426, 51); the gold hotspot: (313, 345), 28 x 23.
    CDemoCanvas canvas = Panel(2 * kWindowW, {kPlayersList, {426, 51, 776, 381}});
    PaintCoin(canvas, 327.0f, 356.5f);
    PaintFilterFaces(canvas);
    PaintCloseFace(canvas, CloseLeft(2 * kWindowW), kCloseTop, 0.6f, DemoRgb(200, 190, 160));
    PutFrame("Merchant Window Background", canvas, true, 0, 0);
    PutCloseButton("Merchant Window Close Button", 2 * kWindowW, 0);
}

void WriteCharacterWindowPictures()
{
    // The pages: 379 x 388 at (6, 36) of the window, which stands at x 400 of the screen.
    CDemoCanvas background = Panel(kWindowW, {{6, 36, 385, 424}});
    PaintCloseFace(background, CloseLeft(kWindowW), kCloseTop, 0.6f, DemoRgb(200, 190, 160));
    PutFrame("Character Window Background", background, true, 400, 0);
    PutCloseButton("Close Character Window", kWindowW, 400);
    CDemoCanvas across(32, 2, kCarving);
    across.FillRect(0, 1, 32, 2, DemoShade(kCarving, 0.5f));
    PutFrame("Interface/Character Window/Borders/Small Horizontal", across, true, 0, 0);
    CDemoCanvas down(2, 32, kCarving);
    down.FillRect(1, 0, 2, 32, DemoShade(kCarving, 0.5f));
    PutFrame("Interface/Character Window/Borders/Small Vertical", down, true, 0, 0);
}

// The item lists' five filter buttons, a row of small pictures above the player's list in the
// inventory and the merchant window alike (both take the pictures' places as the buttons'): all
// items (four squares), armour (a shield), weapons (a blade), the rest (a pouch), quest items (a
// scroll). Pressed dark, hovered light.
void WriteFilterButtons()
{
    const struct {
        const char*                              image;
        std::function<void(CDemoCanvas&, std::uint32_t)> paint;
    } buttons[] = {
        {"Show All",
         [](CDemoCanvas& c, std::uint32_t ink) {
             for (const std::int32_t x : {6, 13})
                 for (const std::int32_t y : {5, 12}) c.FillRect(x, y, x + 5, y + 5, ink);
         }},
        {"Show Armor", [](CDemoCanvas& c, std::uint32_t ink) { c.FillPolygon({{6, 4}, {18, 4}, {18, 11}, {12, 18}, {6, 11}}, ink); }},
        {"Show Weapons",
         [](CDemoCanvas& c, std::uint32_t ink) {
             c.FillLine({6, 17}, {18, 4}, 2, ink);
             c.FillLine({6, 12}, {11, 17}, 2, ink);
         }},
        {"Show Misc", [](CDemoCanvas& c, std::uint32_t ink) { c.FillEllipse(12, 12, 6, 5, ink); c.FillRect(10, 4, 14, 8, ink); }},
        {"Show Quest Items",
         [](CDemoCanvas& c, std::uint32_t ink) {
             c.FillRect(7, 5, 17, 17, ink);
             c.FillRect(5, 4, 19, 6, ink);
             c.FillRect(5, 16, 19, 18, ink);
         }},
    };
    static_assert(std::size(buttons) == kFilterCount);
    for (int i = 0; i < kFilterCount; ++i)
        for (const bool pressed : {true, false}) {
            CDemoCanvas canvas(kFilterW, kFilterH, kCarving);
            canvas.FillRect(2, 2, kFilterW - 2, kFilterH - 2,
                            pressed ? DemoShade(kCarving, 0.45f) : DemoShade(kCarving, 0.8f));
            buttons[i].paint(canvas, pressed ? DemoRgb(236, 220, 170) : DemoRgb(255, 244, 210));
            PutFrame(std::string(buttons[i].image) + (pressed ? " Pressed" : " Hover"), canvas, true,
                     static_cast<std::int16_t>(kFilterLeft + kFilterStep * i), kFilterTop);
        }
}

// 16 x 16 textures (the item button tiles them from its top left): a dark ground with a pattern.
void PutItemBackground(const char* name, std::uint32_t ground, std::uint32_t mark, std::int32_t spacing)
{
    CDemoCanvas canvas(16, 16, ground);
    for (std::int32_t y = 0; y < 16; y += spacing)
        for (std::int32_t x = (y / spacing % 2) * spacing / 2; x < 16; x += spacing) canvas.Set(x, y, mark);
    PutFrame(name, canvas, false, 0, 0);
}

// A classic border's fill and its four bevel colours: the bevel clear, so only the fill shows.
std::string PlainBorder(const char* fill)
{
    std::string lines = DemoLine("Background Color", fill);
    for (const char* bevel : {"Top Outer Color", "Top Inner Color", "Bottom Inner Color", "Bottom Outer Color"})
        lines += DemoLine(bevel, "0,0,0,0");
    return lines;
}

void WriteItemButtonLook()
{
    // An alpha theme whose buttons are a plain dark fill inside a one-pixel margin, with no bevel,
    // and whose windows and list boxes add nothing of their own. It keeps the toolkit's spacing:
    // an alpha theme's spacing step becomes every later window's small spacing.
    const std::string options =
        DemoNested("Window Border", DemoObject("CAlphaSkinBorder", DemoLine("Background Color", "0,0,0,0"))) +
        DemoNested("ListBox Border", DemoObject("CClassicSkinBorder", PlainBorder("0,0,0,0"))) +
        DemoNested("Button Border",
                   DemoObject("CClassicSkinBorder", PlainBorder("30,26,34,255") + DemoLine("Texture Margin", "1")));
    PutDemoFile("Resources/QURN Picture Buttons Theme.JWindowSkin",
                DemoObject("CJWindowAlphaTheme", DemoNested("Options", DemoObject("CAlphaSkinData", options))));
    PutItemBackground("Cannot Equip Item Background", DemoRgb(92, 28, 28), DemoRgb(150, 60, 50), 4);
    PutItemBackground("Equiped Item Background", DemoRgb(96, 78, 32), DemoRgb(170, 140, 60), 8);
    PutItemBackground("Magic Item Background", DemoRgb(36, 40, 100), DemoRgb(140, 150, 230), 6);
}

}  // namespace

void WriteDemoSideWindowPictures()
{
    WriteInventoryBackground();
    WriteMerchantWindowBackground();
    WriteFilterButtons();
    WriteCharacterWindowPictures();
    WriteItemButtonLook();
}
