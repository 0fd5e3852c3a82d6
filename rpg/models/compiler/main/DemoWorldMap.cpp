// The demo's map windows: the automap's options and its window's pictures (a panel at the top
// left around the automap, with its two buttons' faces under it), and the world map (a land of our own
// with three points of interest, "Town", "Crypt" and "Road", their icons, the travel window's
// close button and the blinking "You Are Here" sign). The pictures carry their screen places.
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/compiler/main/DemoCanvas.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

void PutPicture(const std::string& name, const CDemoCanvas& canvas, std::int16_t x, std::int16_t y)
{
    std::unique_ptr<CFrame> frame = CompileDemoPicture(canvas, false, true);
    frame->SetOffset(x, y);
    PutDemoFrameRecord("Cache/Resources/" + name + ".frm16", *frame);
}

struct SButtonLook {
    const char*   suffix;
    std::uint32_t face, rim;
};
const SButtonLook kPressed{" Pressed", DemoRgb(120, 90, 40), DemoRgb(240, 200, 90)};
const SButtonLook kHover{" Hover", DemoRgb(70, 56, 40), DemoRgb(200, 180, 140)};
const SButtonLook kNormal{" Normal", DemoRgb(70, 56, 40), DemoRgb(110, 90, 60)};

// A face with a rim; a mark in the middle tells the buttons apart.
void PaintButton(CDemoCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 const SButtonLook& look, std::uint32_t mark)
{
    canvas.FillRect(x, y, x + width, y + height, look.rim);
    canvas.FillRect(x + 2, y + 2, x + width - 2, y + height - 2, look.face);
    canvas.FillEllipse(static_cast<float>(x) + width / 2.0f, static_cast<float>(y) + height / 2.0f, 5.0f, 5.0f, mark);
}

void PutButtonPictures(const std::string& base, std::int16_t x, std::int16_t y, std::int32_t width,
                       std::int32_t height, std::uint32_t mark, std::initializer_list<SButtonLook> looks)
{
    for (const SButtonLook& look : looks) {
        CDemoCanvas canvas(width, height);
        PaintButton(canvas, 0, 0, width, height, look, mark);
        PutPicture(base + look.suffix, canvas, x, y);
    }
}

void WriteAutoMapWindow()
{
    using demo::kAutoMapX;
    using demo::kAutoMapY;
    PutDemoFile("Resources/AutoMap Options.txt",
                DemoObject("CAutoMapOptions",
                           DemoLine("AutoMap Origin", std::to_string(kAutoMapX) + "," + std::to_string(kAutoMapY)) +
                               DemoLine("AutoMap Size", std::to_string(demo::kAutoMapWidth) + "," +
                                                            std::to_string(demo::kAutoMapHeight)) +
                               DemoLine("Max Zoom Factor", std::to_string(demo::kAutoMapZoom))));
    // A wooden frame around the automap, which shows through the hole; the rest of the window is
    // the map itself.
    constexpr std::int32_t kPanelW = 181, kPanelH = 158;
    CDemoCanvas panel(kPanelW, kPanelH);
    panel.FillBands(DemoRgb(92, 70, 44), DemoRgb(56, 42, 28), 6);
    panel.FillRect(kAutoMapX - 2, kAutoMapY - 2, kAutoMapX + demo::kAutoMapWidth + 2,
                   kAutoMapY + demo::kAutoMapHeight + 2, DemoRgb(170, 140, 80));
    panel.FillRect(kAutoMapX, kAutoMapY, kAutoMapX + demo::kAutoMapWidth, kAutoMapY + demo::kAutoMapHeight, 0);
    CDemoCanvas window(800, 436);
    for (std::int32_t y = 0; y < kPanelH; ++y)
        for (std::int32_t x = 0; x < kPanelW; ++x) window.Set(x, y, panel.At(x, y));
    // The buttons have no picture at rest: their faces are part of the frame.
    const struct {
        const char*   base;
        std::int16_t  x;
        std::uint32_t mark;
    } buttons[] = {{"Map Window MainMap_Button", 13, DemoRgb(90, 160, 220)}, {"Map Window Close Button", 94, DemoRgb(200, 70, 50)}};
    constexpr std::int16_t kButtonY = 122;
    constexpr std::int32_t kButtonW = 74, kButtonH = 26;
    for (const auto& button : buttons) {
        PaintButton(window, button.x, kButtonY, kButtonW, kButtonH, kNormal, button.mark);
        PutButtonPictures(button.base, button.x, kButtonY, kButtonW, kButtonH, button.mark, {kPressed, kHover});
    }
    PutPicture("Map Window Background", window, 0, 0);
}

struct SPoint {
    const char*  name;
    const char*  map;
    const char*  spawn;
    std::int32_t x, y;  // the icon's centre on the world map
    std::uint32_t colour;
};

void WriteWorldMap()
{
    // The land: a green coast with a river, sea to the east.
    CDemoCanvas land(800, 600);
    land.FillBands(DemoRgb(64, 112, 60), DemoRgb(44, 88, 48), 10);
    land.FillPolygon({{600, 0}, {800, 0}, {800, 600}, {520, 600}, {560, 420}, {640, 260}}, DemoRgb(40, 70, 130));
    land.FillLine({120, 0}, {260, 300}, 10, DemoRgb(60, 100, 160));
    land.FillLine({260, 300}, {560, 420}, 10, DemoRgb(60, 100, 160));
    land.FillEllipse(180, 460, 90, 50, DemoRgb(90, 86, 70));  // hills
    land.FillRect(0, 0, 800, 6, DemoRgb(170, 140, 80));
    land.FillRect(0, 594, 800, 600, DemoRgb(170, 140, 80));
    // The window's buttons show their pressed picture in place of the normal one, so the close
    // button's face at rest is also part of the land.
    constexpr std::int16_t kCloseX = 680, kCloseY = 552;
    constexpr std::int32_t kCloseW = 100, kCloseH = 28;
    const std::uint32_t    closeMark = DemoRgb(200, 70, 50);
    PaintButton(land, kCloseX, kCloseY, kCloseW, kCloseH, kNormal, closeMark);
    PutPicture("World Map Background", land, 0, 0);
    PutButtonPictures("Close World Map Button", kCloseX, kCloseY, kCloseW, kCloseH, closeMark, {kPressed, kHover, kNormal});

    // Entry 0 of the list stands for no point; the others in the list's (name) order.
    const SPoint points[] = {{demo::kNoPoint, demo::kTownMap, demo::kTownStart, 0, 0, 0},
                             {"Crypt", demo::kCryptMap, demo::kCryptArrival, 420, 200, DemoRgb(150, 150, 170)},
                             {"Road", demo::kRoadMap, demo::kRoadStart, demo::kRoadIconX, demo::kRoadIconY, DemoRgb(200, 170, 110)},
                             {"Town", demo::kTownMap, demo::kTownStart, demo::kTownIconX, demo::kTownIconY, DemoRgb(220, 120, 60)}};
    constexpr std::int32_t kIcon = 24;
    for (const SPoint& point : points) {
        std::string body = DemoLine("Display Name", point.name) + DemoLine("Main Map File Name", point.map) +
                           DemoLine("Main Spawn Point", point.spawn);
        if (point.colour) {
            const std::string icon = std::string("World Map Icon ") + point.name;
            CDemoCanvas canvas(kIcon, kIcon);
            canvas.FillEllipse(kIcon / 2.0f, kIcon / 2.0f, 11, 11, DemoRgb(30, 24, 16));
            canvas.FillEllipse(kIcon / 2.0f, kIcon / 2.0f, 8, 8, point.colour);
            PutPicture(icon, canvas, static_cast<std::int16_t>(point.x - kIcon / 2),
                       static_cast<std::int16_t>(point.y - kIcon / 2));
            body += DemoLine("World Map Icon", icon) +
                    DemoLine("Icon Position", std::to_string(point.x) + "," + std::to_string(point.y));
        }
        PutDemoFile(std::string("Resources/Interface/World Map/") + point.name + ".PointOfInterest.txt",
                    DemoObject("CPointOfInterest", body));
    }
    // A red ring over the point's icon that pulses twice a second.
    PutDemoSequence("Resources", "You Are Here", 2, -16, -16, 2, 32, 32, [](CDemoCanvas& c, int f) {
        const float r = f == 0 ? 15.0f : 13.0f;
        c.FillEllipse(16, 16, r, r, DemoRgb(220, 40, 40));
        c.FillEllipse(16, 16, r - 3, r - 3, 0);
    });
}

}  // namespace

void WriteDemoMapWindows()
{
    WriteAutoMapWindow();
    WriteWorldMap();
}
