// The demo's still pictures: the intro picture (a TGA shown in place of the intro movie), the menu
// background, the loading picture and the fireball's icon (compiled frames of the screen depth,
// run-length packed: they are flat colours), and the ground textures (128 x 128, flat-shaded stones and tufts, dithered
// down to the screen depth). Texts on the intro picture come from its overlay in DemoRules.cpp.

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/Property.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/models/compiler/main/DemoCanvas.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"
#include "rpg/models/sequences/Sequence.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>
#include <string>

namespace {

constexpr std::uint32_t kNight = DemoRgb(18, 22, 46);
constexpr std::uint32_t kDusk  = DemoRgb(92, 60, 96);
constexpr std::uint32_t kHill  = DemoRgb(30, 44, 40);
constexpr std::uint32_t kStone = DemoRgb(70, 70, 82);

// The canvas converted to the screen depth (dithered or not) and, when asked, run-length packed.
std::unique_ptr<CFrame> Compile(const CDemoCanvas& canvas, bool dither, bool pack)
{
    std::unique_ptr<CFrame> frame = canvas.ToFrame();
    CFrameFilter chain;
    chain.SetTargetDepth(demo::kBits);
    chain.AddStep(dither ? FrameFilterConvertDepthDither : FrameFilterConvertDepth);
    if (pack) chain.AddStep(FrameFilterRunLength);
    if (!chain.Run(frame.get()) || frame->GetBitsPerPixel() != demo::kBits) NoteDemoFailure("a picture does not convert");
    return frame;
}

// A row of houses and a tower against the sky, their windows lit.
void PaintTownSkyline(CDemoCanvas& canvas, float ground, CDemoRandom& random)
{
    const std::uint32_t wall = DemoRgb(26, 24, 36), lit = DemoRgb(236, 196, 96);
    float x = -10.0f;
    while (x < static_cast<float>(canvas.Width())) {
        const float width = static_cast<float>(random.Between(40, 90));
        const float height = static_cast<float>(random.Between(40, 80));
        const float roof = static_cast<float>(random.Between(18, 34));
        canvas.FillPolygon({{x, ground}, {x, ground - height}, {x + width / 2, ground - height - roof},
                            {x + width, ground - height}, {x + width, ground}},
                           wall);
        for (int w = 0; w < 2; ++w)
            if (random.Between(0, 2) != 0)
                canvas.FillRect(static_cast<std::int32_t>(x + 10 + w * width / 2),
                                static_cast<std::int32_t>(ground - height + 14),
                                static_cast<std::int32_t>(x + 18 + w * width / 2),
                                static_cast<std::int32_t>(ground - height + 24), lit);
        x += width + static_cast<float>(random.Between(4, 20));
    }
    const float tower = static_cast<float>(canvas.Width()) * 0.7f;
    canvas.FillRect(static_cast<std::int32_t>(tower), static_cast<std::int32_t>(ground - 170),
                    static_cast<std::int32_t>(tower + 36), static_cast<std::int32_t>(ground), wall);
    canvas.FillPolygon({{tower - 6, ground - 170}, {tower + 18, ground - 214}, {tower + 42, ground - 170}}, wall);
}

void WriteIntro()
{
    CDemoCanvas canvas(640, 400);
    canvas.FillBands(kNight, kDusk, 12);
    canvas.FillEllipse(520, 90, 34, 34, DemoRgb(232, 228, 200));
    canvas.FillEllipse(532, 82, 30, 30, DemoMix(kNight, kDusk, 0.3f));
    CDemoRandom random(7);
    for (int i = 0; i < 60; ++i) {
        // Drawn one after the other: the order of a call's arguments is the compiler's choice.
        const std::int32_t x = random.Between(0, 639);
        const std::int32_t y = random.Between(0, 200);
        canvas.Set(x, y, DemoRgb(220, 220, 240));
    }
    canvas.FillPolygon({{0, 330}, {160, 280}, {330, 320}, {480, 270}, {640, 310}, {640, 400}, {0, 400}}, kHill);
    PaintTownSkyline(canvas, 330, random);
    canvas.FillRect(0, 330, 640, 400, DemoShade(kHill, 0.7f));
    PutDemoTga("Interface/Intro.tga", *canvas.ToFrame());
}

// Flagstones in rows, each a flat shade of the wall colour, with dark joints.
void PaintFlagstones(CDemoCanvas& canvas, std::uint32_t colour, std::int32_t rowHeight, CDemoRandom& random)
{
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), DemoShade(colour, 0.45f));
    for (std::int32_t y = 0, row = 0; y < canvas.Height(); y += rowHeight, ++row) {
        std::int32_t x = row % 2 ? -rowHeight : 0;
        while (x < canvas.Width()) {
            const std::int32_t width = random.Between(rowHeight, rowHeight * 2);
            canvas.FillRect(x + 2, y + 2, x + width - 1, y + rowHeight - 1,
                            DemoShade(colour, 0.8f + 0.4f * random.Unit()));
            x += width;
        }
    }
}

}  // namespace

// A sequence written as the game reads it from its cache, its frames packed and standing at
// their own offsets.
void PutMenuSequence(const char* list, const char* name, float fps, std::vector<std::unique_ptr<CFrame>> frames)
{
    CSequence sequence;
    sequence.ResetToDefaults();
    CStr rate;
    rate.Format("%g", static_cast<double>(fps));
    if (CProperty* property = CSequence::GetStaticClassInfo()->FindProperty("Frames Per Second"))
        property->ReadValueText(&sequence, rate.GetCString(), nullptr);
    for (std::unique_ptr<CFrame>& frame : frames) sequence.AppendFrame(frame.release());
    sequence.ComputeBounds();
    CStr path;
    CFileStream file;
    if (!MakeCacheFileName(path, list, name, "seq", demo::kBits) ||
        !file.Open(path.GetCString(), kOpenCreate | kOpenWrite | kOpenMakeFolders))
        NoteDemoFailure(std::string("cannot write the sequence ") + name);
    else
        sequence.WriteBinary(file);
}

void PutDemoSequence(const char* list, const char* name, float fps, std::int16_t x, std::int16_t y, int count,
                     int width, int height, const std::function<void(CDemoCanvas&, int)>& paint)
{
    std::vector<std::unique_ptr<CFrame>> frames;
    for (int f = 0; f < count; ++f) {
        CDemoCanvas canvas(width, height);
        paint(canvas, f);
        frames.push_back(Compile(canvas, false, true));
        frames.back()->SetOffset(x, y);
    }
    PutMenuSequence(list, name, fps, std::move(frames));
}

namespace {

// The main menu's scene over its background: a stone head whose eye follows the pointer (30
// directions of 11 distances) and whose mouth opens, flies, a lantern swinging on its chain, and
// the glow that runs through a hovered caption.
void WriteMainMenuScene()
{
    using demo::kMenuEyeX;
    using demo::kMenuEyeY;
    PutDemoSequence("Resources", "Eye", 0, kMenuEyeX - 9, kMenuEyeY - 7, 330, 18, 14, [](CDemoCanvas& c, int f) {
        const int direction = f / 11, ring = f % 11;
        // Direction 0 looks down the screen; the angle grows with the direction.
        const float angle = (static_cast<float>(direction) + 0.5f) * 6.2831853f / 30.0f + 1.5707963f;
        const float reach = 4.0f * static_cast<float>(ring) / 10.0f;
        c.FillEllipse(9, 7, 9, 7, DemoRgb(236, 230, 214));
        c.FillEllipse(9 + reach * std::cos(angle), 7 + reach * std::sin(angle), 3, 3, DemoRgb(40, 110, 90));
    });
    PutDemoSequence("Resources", "Menu Head", 8, kMenuEyeX - 50, kMenuEyeY - 40, 4, 100, 130, [](CDemoCanvas& c, int f) {
        const std::uint32_t stone = DemoRgb(120, 112, 104);
        c.FillEllipse(50, 68, 48, 62, stone);
        c.FillEllipse(50, 40, 10, 8, 0);  // the eye shows through
        c.FillRect(28, 26, 72, 30, DemoShade(stone, 0.6f));
        c.FillEllipse(50, 98, 18, 3.0f + 4.0f * static_cast<float>(f), DemoRgb(30, 20, 22));
    });
    for (const bool reverse : {false, true}) {
        PutDemoSequence("Resources", reverse ? "FlyReverse" : "Fly", 16, -4, -3, 2, 9, 7, [reverse](CDemoCanvas& c, int f) {
            c.FillEllipse(reverse ? 5.0f : 3.0f, 4, 3, 2, DemoRgb(24, 24, 20));
            c.FillEllipse(4, f == 0 ? 1.5f : 2.5f, 2, 1.5f, DemoRgb(190, 200, 220));
        });
    }
    PutDemoSequence("Resources", "Swing", 4, 340, 0, 4, 40, 72, [](CDemoCanvas& c, int f) {
        const float swing = 12.0f * std::sin(static_cast<float>(f) * 1.5707963f);
        c.FillLine({20, 0}, {20 + swing, 54}, 2, DemoRgb(60, 56, 50));
        c.FillEllipse(20 + swing, 60, 9, 11, DemoRgb(230, 180, 80));
    });
    PutDemoSequence("Animated Textures", "Menu Font Effect", 8, 0, 0, 2, 16, 16, [](CDemoCanvas& c, int f) {
        c.FillBands(DemoRgb(255, 236, 170), DemoRgb(200, 120, 40), 4);
        c.FillRect(0, 4 * f, 16, 4 * f + 4, DemoRgb(255, 250, 220));
    });
}

// The cursors that the player's point-and-click controller shows over ground it can walk to (a
// ring on the ground that pulses, centred on the pointer) and over ground it cannot reach.
void WriteWalkHereCursor()
{
    PutDemoSequence("Resources", "Walk Here Icon", 4, -9, -6, 2, 18, 12, [](CDemoCanvas& c, int f) {
        const float grow = static_cast<float>(f);
        c.FillEllipse(9, 6, 8.0f + grow, 5.0f + grow * 0.6f, DemoRgb(236, 212, 150));
        c.FillEllipse(9, 6, 5.0f + grow, 3.0f + grow * 0.6f, 0);
    });
    PutDemoFile("Resources/Interaction Types/Walk Here.Cursor.txt",
                DemoObject("CMouseOverAnimatedCursor", DemoLine("Cursor Hovering Over", "Walk Here Icon")));
    // Over ground it cannot reach: a red cross in the ring's place.
    PutDemoSequence("Resources", "Cant Walk Here Icon", 1, -9, -6, 1, 18, 12, [](CDemoCanvas& c, int) {
        c.FillLine({3, 1}, {15, 11}, 2.5f, DemoRgb(200, 40, 30));
        c.FillLine({15, 1}, {3, 11}, 2.5f, DemoRgb(200, 40, 30));
    });
    PutDemoFile("Resources/Interaction Types/Cant Walk Here.Cursor.txt",
                DemoObject("CMouseOverAnimatedCursor", DemoLine("Cursor Hovering Over", "Cant Walk Here Icon")));
}

void WriteMenuBackground()
{
    CDemoCanvas canvas(800, 600);
    CDemoRandom random(11);
    PaintFlagstones(canvas, kStone, 40, random);
    // A dark panel behind the main menu's buttons.
    canvas.FillRect(470, 170, 730, 450, DemoRgb(24, 22, 30));
    canvas.FillRect(478, 178, 722, 442, DemoRgb(44, 38, 52));
    PutDemoFrameRecord("Cache/Interface/Menu Background.frm16", *Compile(canvas, false, true));

    // The main menu stands in the session's place with the same picture as its "Background".
    std::vector<std::unique_ptr<CFrame>> background;
    background.push_back(Compile(canvas, false, true));
    PutMenuSequence("Resources", "Background", 0, std::move(background));
}

// The tile that the window toolkit fills window bodies with, so that a window hides what lies
// behind it: dark plum with faint grain.
void WriteWindowTexture()
{
    constexpr std::uint32_t kPlum = DemoRgb(40, 34, 46);
    CDemoCanvas canvas(64, 64, kPlum);
    CDemoRandom random(31);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (random.Between(0, 4) == 0) canvas.Set(x, y, DemoShade(kPlum, 0.9f + 0.2f * random.Unit()));
    PutDemoFrameRecord("Cache/Interface/Textures/Window Texture.frm16", *Compile(canvas, true, false));
}

void WriteLoadingPicture()
{
    CDemoCanvas canvas(800, 600);
    canvas.FillBands(DemoRgb(12, 12, 20), DemoRgb(40, 30, 48), 8);
    // A lantern in the middle of the screen.
    canvas.FillEllipse(400, 300, 60, 60, DemoRgb(70, 56, 40));
    canvas.FillEllipse(400, 300, 36, 36, DemoRgb(200, 150, 70));
    canvas.FillEllipse(400, 300, 16, 16, DemoRgb(250, 226, 150));
    PutDemoFrameRecord("Cache/Resources/Loading Default.frm16", *Compile(canvas, false, true));
}

// The character creator's pictures: a background for each of its three pages (a parchment-dark
// panel for the pages on the left, one for the character sheet on the right, a strip for the
// description below), the tabs of the first page and of the character sheet, pressed and
// hovered, placed where they stand on the screen, and the damage readout's column heads.
void WriteCharacterCreatorPictures()
{
    for (int page = 1; page <= 3; ++page) {
        CDemoCanvas canvas(800, 600);
        canvas.FillBands(DemoRgb(20, 18, 28), DemoRgb(44, 34, 40), 6);
        canvas.FillRect(10, 60, 530, 452, DemoRgb(56, 46, 40));
        canvas.FillRect(536, 60, 790, 452, DemoRgb(48, 42, 44));
        canvas.FillRect(20, 456, 780, 540, DemoRgb(34, 30, 36));
        // A mark per page in the top corner, so the pages tell apart.
        for (int mark = 0; mark < page; ++mark) canvas.FillEllipse(24.0f + 18.0f * mark, 24, 6, 6, DemoRgb(200, 160, 80));
        PutDemoFrameRecord("Cache/Resources/Interface/Character Creation Screens/Page " + std::to_string(page) +
                               "/Background.frm16",
                           *Compile(canvas, false, true));
    }
    // The first page's two tabs above its list, the character sheet's four above its pages.
    const struct {
        const char*  name;
        std::int16_t x, y, width;
    } tabs[] = {{"PreGenerated Tab", 20, 70, 130},   {"Load Character Tab", 160, 70, 130},
                {"Character Tab", 540, 70, 60},      {"Attributes Tab", 602, 70, 60},
                {"Damage Tab", 664, 70, 60},         {"Skills Tab", 726, 70, 60}};
    for (const auto& tab : tabs)
        for (const bool pressed : {true, false}) {
            CDemoCanvas canvas(tab.width, 28, pressed ? DemoRgb(150, 110, 60) : DemoRgb(110, 90, 70));
            canvas.FillRect(2, 2, tab.width - 2, 26, pressed ? DemoRgb(190, 150, 90) : DemoRgb(140, 118, 92));
            std::unique_ptr<CFrame> frame = Compile(canvas, false, true);
            frame->SetOffset(tab.x, tab.y);
            PutDemoFrameRecord(std::string("Cache/Resources/") + tab.name + (pressed ? " Pressed" : " Hover") + ".frm16",
                               *frame);
        }
    // The damage readout's column heads: a blade's red, a shield's grey, a ward's blue.
    const struct {
        const char*   name;
        std::uint32_t colour;
    } heads[] = {{"Damage Icon", DemoRgb(200, 60, 50)}, {"Threshold Icon", DemoRgb(150, 150, 160)},
                 {"Resist Icon", DemoRgb(70, 110, 210)}};
    for (const auto& head : heads) {
        CDemoCanvas canvas(16, 16);
        canvas.FillEllipse(8, 8, 7, 7, head.colour);
        PutDemoFrameRecord(std::string("Cache/Resources/") + head.name + ".frm16", *Compile(canvas, false, true));
    }
}

// The creator's spirit slots, pressed and hovered, where they stand on the third page (three
// stacked frames in the spirit panel's column), and a picture of each spirit for its slot.
void WriteSpiritPictures()
{
    const char* const slots[] = {"Top Slot", "Mid Slot", "Bot Slot"};
    for (int slot = 0; slot < 3; ++slot)
        for (const bool pressed : {true, false}) {
            // A frame round the slot; the spirit's picture shows through its middle.
            const std::uint32_t rim = pressed ? DemoRgb(220, 170, 70) : DemoRgb(130, 110, 90);
            CDemoCanvas canvas(100, 100);
            canvas.FillRect(0, 0, 100, 4, rim);
            canvas.FillRect(0, 96, 100, 100, rim);
            canvas.FillRect(0, 4, 4, 96, rim);
            canvas.FillRect(96, 4, 100, 96, rim);
            std::unique_ptr<CFrame> frame = Compile(canvas, false, true);
            frame->SetOffset(220, static_cast<std::int16_t>(100 + 110 * slot));
            PutDemoFrameRecord(std::string("Cache/Resources/") + slots[slot] + (pressed ? " Pressed" : " Hover") + ".frm16",
                               *frame);
        }
    const std::uint32_t colours[] = {DemoRgb(140, 90, 50), DemoRgb(200, 190, 150), DemoRgb(130, 130, 140)};
    for (int spirit = 0; spirit < 3; ++spirit)
        PutDemoSequence("Resources",
                         (std::string("Interface/Character Creation Screens/Spirit images/") + demo::kCreationSpirits[spirit]).c_str(),
                         0, 0, 0, 1, 60, 60, [&](CDemoCanvas& c, int) {
                             c.FillEllipse(30, 30, 28, 24, colours[spirit]);
                             c.FillEllipse(20, 24, 4, 4, DemoRgb(20, 16, 14));
                             c.FillEllipse(40, 24, 4, 4, DemoRgb(20, 16, 14));
                         });
}

// The fireball's icon, which its skill names as its picture: the skills page's button shows it,
// and the stat bar shows it while the spell is equipped. A ball of fire trailing flame on a dark
// ground, centred on the frame's origin, where a button draws a centred picture.
void WriteFireballIcon()
{
    constexpr std::int16_t kSize = 48;
    CDemoCanvas canvas(kSize, kSize, DemoRgb(44, 24, 20));
    canvas.FillLine({8, 8}, {26, 26}, 10, DemoRgb(180, 70, 24));
    canvas.FillEllipse(28, 28, 14, 14, DemoRgb(226, 104, 30));
    canvas.FillEllipse(30, 30, 8, 8, DemoRgb(250, 210, 84));
    std::unique_ptr<CFrame> frame = Compile(canvas, false, true);
    frame->SetOffset(-kSize / 2, -kSize / 2);
    PutDemoFrameRecord(std::string("Cache/Resources/") + demo::kFireballIcon + ".frm16", *frame);
}

// A 128 x 128 ground texture: a base colour with flat-shaded stones or tufts scattered over it,
// each lit from the upper left; seamless because shapes wrap round the edges.
void WriteGroundTexture(const char* name, std::uint32_t base, std::uint32_t detail, int shapes, float size,
                        std::uint32_t seed)
{
    CDemoCanvas canvas(128, 128, base);
    CDemoRandom random(seed);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (random.Between(0, 5) == 0) canvas.Set(x, y, DemoShade(base, 0.85f + 0.3f * random.Unit()));
    for (int i = 0; i < shapes; ++i) {
        const float cx = random.Unit() * 128, cy = random.Unit() * 128;
        const float rx = size * (0.6f + random.Unit()), ry = rx * 0.7f;
        const std::uint32_t shade = DemoShade(detail, 0.8f + 0.4f * random.Unit());
        for (float ox : {-128.0f, 0.0f, 128.0f})
            for (float oy : {-128.0f, 0.0f, 128.0f}) {
                canvas.FillEllipse(cx + ox + 1, cy + oy + 1, rx, ry, DemoShade(shade, 0.55f));
                canvas.FillEllipse(cx + ox, cy + oy, rx, ry, shade);
                canvas.FillEllipse(cx + ox - rx / 3, cy + oy - ry / 3, rx / 3, ry / 3, DemoShade(shade, 1.25f));
            }
    }
    PutDemoFrameRecord(std::string("Cache/Textures/") + name + ".frm16", *Compile(canvas, true, false));
}

}  // namespace

std::unique_ptr<CFrame> CompileDemoPicture(const CDemoCanvas& canvas, bool dither, bool pack)
{
    return Compile(canvas, dither, pack);
}

void WriteDemoPictures()
{
    WriteIntro();
    WriteMenuBackground();
    WriteMainMenuScene();
    WriteWalkHereCursor();
    WriteWindowTexture();
    WriteLoadingPicture();
    WriteCharacterCreatorPictures();
    WriteSpiritPictures();
    WriteFireballIcon();
    WriteGroundTexture("Grass", DemoRgb(58, 98, 44), DemoRgb(84, 132, 56), 40, 3.0f, 21);
    WriteGroundTexture("Dirt", DemoRgb(104, 80, 54), DemoRgb(128, 104, 76), 24, 3.5f, 22);
    WriteGroundTexture("Cobbles", DemoRgb(72, 70, 66), DemoRgb(128, 124, 116), 30, 9.0f, 23);
    WriteGroundTexture("Crypt Floor", DemoRgb(46, 44, 52), DemoRgb(82, 78, 90), 16, 14.0f, 24);
}
