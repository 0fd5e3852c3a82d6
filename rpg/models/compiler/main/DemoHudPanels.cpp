// The demo's pictures of the HUD's right-hand panels: the button bar's six buttons in a column at
// the screen's right edge and its background, the help window's page, close button and text, and
// the status icons' demo picture. The pictures carry their screen places.
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/compiler/main/DemoCanvas.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

void PutPicture(const std::string& name, const CDemoCanvas& canvas, std::int16_t x, std::int16_t y)
{
    std::unique_ptr<CFrame> frame = CompileDemoPicture(canvas, false, true);
    frame->SetOffset(x, y);
    PutDemoFrameRecord("Cache/Resources/" + name + ".frm16", *frame);
}

// A button's two looks: a lit face while pressed, a rim while the pointer rests on it; a mark
// in the middle tells the buttons apart.
void PutButtonPictures(const std::string& base, std::int16_t x, std::int16_t y, std::int32_t width, std::int32_t height,
                       std::uint32_t mark)
{
    for (const bool pressed : {true, false}) {
        CDemoCanvas canvas(width, height, pressed ? DemoRgb(120, 90, 40) : 0);
        const std::uint32_t rim = pressed ? DemoRgb(240, 200, 90) : DemoRgb(200, 180, 140);
        canvas.FillRect(0, 0, width, 2, rim);
        canvas.FillRect(0, height - 2, width, height, rim);
        canvas.FillRect(0, 0, 2, height, rim);
        canvas.FillRect(width - 2, 0, width, height, rim);
        canvas.FillEllipse(width / 2.0f, height / 2.0f, 5.0f, 5.0f, mark);
        PutPicture(base + (pressed ? " Pressed" : " Hover"), canvas, x, y);
    }
}

void WriteButtonBarPictures()
{
    const struct {
        const char*   name;
        std::uint32_t mark;
    } buttons[] = {{"Attributes", DemoRgb(200, 60, 60)}, {"Journal", DemoRgb(220, 200, 120)},
                   {"Perks", DemoRgb(90, 180, 90)},      {"Skills", DemoRgb(80, 120, 220)},
                   {"AutoMap", DemoRgb(180, 140, 80)},   {"Help", DemoRgb(230, 230, 230)}};
    // Right of the log's lines (they end at x 768, its scroll bar included), in the last 30 pixels.
    std::int16_t y = 442;
    for (const auto& button : buttons) {
        PutButtonPictures(button.name, 770, y, 28, 24, button.mark);
        y = static_cast<std::int16_t>(y + 26);
    }
    // The bar's background: a carved top edge that follows the bar's top, and a dark page fixed
    // to the screen behind the bar at rest and behind a grown one.
    CDemoCanvas top(400, 24, DemoRgb(70, 52, 34));
    top.FillRect(0, 20, 400, 24, DemoRgb(150, 120, 70));
    PutPicture("HUD Text Window Top", top, 400, 0);
    CDemoCanvas bottom(400, 600);
    bottom.FillBands(DemoRgb(40, 32, 24), DemoRgb(24, 18, 14), 8);
    PutPicture("HUD Text Window Bottom", bottom, 400, 0);
}

void WriteHelpWindow()
{
    CDemoCanvas page(800, 436);
    page.FillBands(DemoRgb(60, 48, 32), DemoRgb(30, 24, 16), 12);
    page.FillRect(20, 20, 780, 24, DemoRgb(170, 140, 80));
    page.FillRect(20, 412, 780, 416, DemoRgb(170, 140, 80));
    PutPicture("Help Window Background", page, 0, 0);
    PutButtonPictures("Help Window Close Button", 720, 380, 56, 26, DemoRgb(200, 70, 50));
    const char* const lines[] = {
        "Click the ground to walk there, a creature to attack it, a door or a person to use or talk to them.",
        "F1 shows and hides this page, F2 hides the lower HUD, F9 saves and F11 loads the quick save.",
        "Space pauses the game; the buttons at the lower right open your character's pages.",
        "Right-click a creature to cast at it the spell chosen on the Skills page."};
    std::string overlays;
    std::int32_t top = 60;
    for (const char* line : lines) {
        overlays += DemoNested("Array Item", DemoObject("CFrameOverlayTextOverlay",
                                                         DemoLine("Text String", line) +
                                                             DemoLine("Text Bounds Left", "60," + std::to_string(top)) +
                                                             DemoLine("Text Bounds Width", "680")));
        top += 60;
    }
    PutDemoFile("Resources/Help.FOO", DemoObject("CFrameOverlayOptions", DemoNested("Text Overlays", DemoArray(overlays))));
}

}  // namespace

void WriteDemoHudPanels()
{
    WriteButtonBarPictures();
    WriteHelpWindow();
}
