// The demo's HUD pictures, authored in screen coordinates as the game's HUD expects: the lower
// HUD's background (a panel from y 436 down, under a decorated edge from y 402), with the face of
// every stat bar button painted in, the buttons' pressed and hover pictures, the two vital
// gauges, the crest's sequences, the targeting windows' pictures and the minimal HUD's symbols.

#include "rpg/graphics2d/Frame.h"
#include "rpg/models/compiler/main/DemoCanvas.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <cmath>
#include <string>

namespace {

constexpr std::int32_t kTop = 402;           // the stat bar's top edge on the screen
constexpr std::int32_t kPanelTop = 436;      // where the solid panel starts
constexpr std::uint32_t kPanel = DemoRgb(58, 52, 60);
constexpr std::uint32_t kEdge = DemoRgb(112, 96, 70);

// The crest's place: the stat bar's crest window on the screen.
constexpr std::int32_t kCrestX = 154, kCrestY = kTop + 71, kCrestW = 89, kCrestH = 109;

struct SHudButton {
    const char*   picture;  // the picture base name the stat bar asks for
    std::int32_t  x, y;     // the face's screen rectangle
    std::int32_t  w, h;
    std::uint32_t hue;
};

// One row along the top of the panel, above the gauges and the crest, left of the spell.
constexpr std::int32_t kButtonY = 444, kButtonW = 24, kButtonH = 20, kButtonStep = 26;
constexpr std::int32_t ButtonX(int slot) { return 8 + kButtonStep * slot; }
const SHudButton kButtons[] = {
    {"Target", ButtonX(0), kButtonY, kButtonW, kButtonH, DemoRgb(190, 60, 50)},
    {"Interface/HUD Pieces/Buttons/Inventory", ButtonX(1), kButtonY, kButtonW, kButtonH, DemoRgb(170, 130, 60)},
    {"Menu", ButtonX(2), kButtonY, kButtonW, kButtonH, DemoRgb(110, 110, 130)},
    {"Quick Save", ButtonX(3), kButtonY, kButtonW, kButtonH, DemoRgb(80, 130, 90)},
    {"Quick Load", ButtonX(4), kButtonY, kButtonW, kButtonH, DemoRgb(80, 110, 150)},
    {"Search Traps", ButtonX(5), kButtonY, kButtonW, kButtonH, DemoRgb(150, 150, 70)},
    {"Pick Lock", ButtonX(6), kButtonY, kButtonW, kButtonH, DemoRgb(120, 90, 150)},
    {"Player Attack", ButtonX(7), kButtonY, kButtonW, kButtonH, DemoRgb(180, 70, 70)},
    {"Paused", ButtonX(8), kButtonY, kButtonW, kButtonH, DemoRgb(90, 140, 170)},
    {"Show Quick Status", ButtonX(9), kButtonY, kButtonW, kButtonH, DemoRgb(80, 160, 110)},
    {"Center on Character", ButtonX(10), kButtonY, kButtonW, kButtonH, DemoRgb(170, 150, 90)},
    {"Sneak", ButtonX(11), kButtonY, kButtonW, kButtonH, DemoRgb(70, 80, 110)},
    {"NonPlayer Follow", ButtonX(12), kButtonY, kButtonW, kButtonH, DemoRgb(130, 110, 80)},
};

// The gauges: hit points left of the crest, mana right of it.
struct SGauge {
    const char*   effect;
    const char*   empty;
    std::int32_t  x;
    std::uint32_t fill;
};
constexpr std::int32_t kGaugeY = 470, kGaugeW = 36, kGaugeH = 112;
const SGauge kGauges[] = {{"Blood Effect", "Empty Blood", 108, DemoRgb(190, 30, 30)},
                          {"Mana Effect", "Empty Mana", 252, DemoRgb(40, 80, 200)}};

void PaintButtonFace(CDemoCanvas& canvas, std::int32_t x, std::int32_t y, const SHudButton& button, float shade)
{
    canvas.FillRect(x, y, x + button.w, y + button.h, DemoShade(kEdge, 0.6f));
    canvas.FillRect(x + 2, y + 2, x + button.w - 2, y + button.h - 2, DemoShade(button.hue, shade));
    // A light dot marks the face, so a glance finds each button.
    canvas.FillEllipse(static_cast<float>(x + button.w / 2), static_cast<float>(y + button.h / 2), 3, 3,
                       DemoShade(button.hue, shade * 1.6f));
}

void PutFrameAt(const std::string& name, const CDemoCanvas& canvas, std::int32_t x, std::int32_t y)
{
    std::unique_ptr<CFrame> frame = CompileDemoPicture(canvas, false, true);
    frame->SetOffset(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    PutDemoFrameRecord("Cache/Resources/" + name + ".frm16", *frame);
}

// The whole lower HUD, 800 by 198 at (0, 402); without the crest, its place is left open for
// the portrait behind it.
void WriteBackground(bool withCrest)
{
    CDemoCanvas canvas(800, 600 - kTop);
    const std::int32_t panel = kPanelTop - kTop;
    canvas.FillRect(0, panel, 800, 600 - kTop, kPanel);
    // The decorated edge: an arch over the crest and the spell, a rim along the panel's top.
    canvas.FillEllipse(200, static_cast<float>(panel + 10), 200, 44, kPanel);
    canvas.FillRect(0, panel - 4, 800, panel, kEdge);
    canvas.FillEllipse(370, static_cast<float>(panel + 22), 26, 26, kEdge);
    canvas.FillRect(350, 39, 390, 79, DemoShade(kPanel, 0.6f));  // the spell's place
    for (const SGauge& gauge : kGauges)
        canvas.FillRect(gauge.x - 2, kGaugeY - kTop - 2, gauge.x + kGaugeW + 2, kGaugeY - kTop + kGaugeH + 2, kEdge);
    for (const SHudButton& button : kButtons) PaintButtonFace(canvas, button.x, button.y - kTop, button, 0.7f);
    const float cx = kCrestX + kCrestW / 2.0f, cy = static_cast<float>(kCrestY - kTop) + kCrestH / 2.0f;
    if (withCrest) {
        canvas.FillEllipse(cx, cy, 40, 50, DemoRgb(150, 120, 60));
        canvas.FillEllipse(cx, cy, 30, 40, DemoRgb(90, 40, 40));
        canvas.FillLine({cx, cy - 32}, {cx, cy + 32}, 6, DemoRgb(220, 190, 110));
        canvas.FillLine({cx - 22, cy - 8}, {cx + 22, cy - 8}, 6, DemoRgb(220, 190, 110));
    } else {
        canvas.FillRect(kCrestX, kCrestY - kTop, kCrestX + kCrestW, kCrestY - kTop + kCrestH, 0);
    }
    PutFrameAt(withCrest ? "Hud Background" : "Hud Background Without Varn", canvas, 0, kTop);
}

void WriteButtons()
{
    for (const SHudButton& button : kButtons)
        for (const bool pressed : {true, false}) {
            CDemoCanvas canvas(button.w, button.h);
            PaintButtonFace(canvas, 0, 0, button, pressed ? 0.45f : 1.15f);
            PutFrameAt(std::string(button.picture) + (pressed ? " Pressed" : " Hover"), canvas, button.x, button.y);
        }
}

void WriteGauges()
{
    for (const SGauge& gauge : kGauges) {
        // The fill in bands; one frame, so that screenshots do not depend on the clock.
        PutDemoSequence("Resources", gauge.effect, 1, static_cast<std::int16_t>(gauge.x), kGaugeY, 1, kGaugeW, kGaugeH,
                         [&gauge](CDemoCanvas& c, int) {
                             for (std::int32_t y = 0; y < kGaugeH; y += 8)
                                 c.FillRect(0, y, kGaugeW, y + 8, DemoShade(gauge.fill, (y / 8) % 2 ? 1.0f : 0.8f));
                         });
        // The glass over the gauge: a rim and a highlight, clear elsewhere.
        PutDemoSequence("Resources", gauge.empty, 1, static_cast<std::int16_t>(gauge.x), kGaugeY, 1, kGaugeW, kGaugeH,
                         [](CDemoCanvas& c, int) {
                             c.FillRect(0, 0, kGaugeW, 3, kEdge);
                             c.FillRect(0, kGaugeH - 3, kGaugeW, kGaugeH, kEdge);
                             c.FillRect(6, 8, 9, kGaugeH - 8, DemoRgb(220, 220, 230));
                         });
    }
}

// The crest's three sequences at the crest's place: at rest, the spin (a narrowing emblem) and
// the target picture (a body outline to aim at).
void WriteCrest()
{
    const auto x = static_cast<std::int16_t>(kCrestX);
    const auto y = static_cast<std::int16_t>(kCrestY);
    const float cx = kCrestW / 2.0f, cy = kCrestH / 2.0f;
    PutDemoSequence("Resources", "Varn", 1, x, y, 1, kCrestW, kCrestH, [cx, cy](CDemoCanvas& c, int) {
        c.FillEllipse(cx, cy, 40, 50, DemoRgb(150, 120, 60));
    });
    PutDemoSequence("Resources", "Spin", 4, x, y, 4, kCrestW, kCrestH, [cx, cy](CDemoCanvas& c, int f) {
        const float width = 40.0f * std::fabs(std::cos(static_cast<float>(f) * 0.5f));
        c.FillEllipse(cx, cy, width + 2.0f, 50, DemoRgb(150, 120, 60));
    });
    PutDemoSequence("Resources", "Target", 1, x, y, 1, kCrestW, kCrestH, [cx, cy](CDemoCanvas& c, int) {
        c.FillEllipse(cx, cy, 40, 50, DemoRgb(60, 60, 70));
        c.FillEllipse(cx, cy - 30, 9, 9, DemoRgb(200, 190, 170));
        c.FillRect(static_cast<std::int32_t>(cx) - 10, static_cast<std::int32_t>(cy) - 20,
                   static_cast<std::int32_t>(cx) + 10, static_cast<std::int32_t>(cy) + 14, DemoRgb(200, 190, 170));
    });
}

// The targeting windows' pictures, in screen coordinates: for each body part of the crest's
// target figure a pressed and a hover picture over its place (head, left arm, torso, legs; the
// places do not overlap, so each click finds one button), and the accuracy slider's ground.
void WriteTargeting()
{
    const struct {
        const char*  part;
        std::int32_t left, top, right, bottom;  // in the crest
    } parts[] = {{"Arms", 18, 34, 34, 62}, {"Head", 35, 14, 55, 34}, {"Legs", 34, 69, 56, 100}, {"Torso", 34, 34, 56, 69}};
    for (const auto& p : parts)
        for (const bool pressed : {true, false}) {
            CDemoCanvas canvas(p.right - p.left, p.bottom - p.top, kEdge);
            canvas.FillRect(1, 1, p.right - p.left - 1, p.bottom - p.top - 1,
                            pressed ? DemoRgb(200, 60, 40) : DemoRgb(230, 210, 150));
            PutFrameAt(std::string(p.part) + (pressed ? " Pressed" : " Hover"), canvas, kCrestX + p.left, kCrestY + p.top);
        }
    CDemoCanvas slider(199, 76, kEdge);
    slider.FillRect(3, 3, 196, 73, kPanel);
    PutFrameAt("Target Window Slider Background", slider, 0, 359);
}

// The minimal HUD's symbols, centred on the point the game draws them at.
void WriteWithoutHudSymbols()
{
    const struct {
        const char*   name;
        std::uint32_t colour;
    } symbols[] = {{"WithoutHudhealth", DemoRgb(190, 30, 30)},
                   {"WithoutHudmana", DemoRgb(40, 80, 200)},
                   {"WithoutHud Sneaking", DemoRgb(70, 80, 110)},
                   {"WithoutHud FindTraps", DemoRgb(150, 150, 70)}};
    for (const auto& symbol : symbols) {
        CDemoCanvas canvas(28, 28);
        canvas.FillEllipse(14, 14, 13, 13, kEdge);
        canvas.FillEllipse(14, 14, 10, 10, symbol.colour);
        PutFrameAt(symbol.name, canvas, -14, -14);
    }
}

}  // namespace

void WriteDemoHud()
{
    WriteBackground(true);
    WriteBackground(false);
    WriteButtons();
    WriteGauges();
    WriteCrest();
    WriteTargeting();
    WriteWithoutHudSymbols();
}
