// The demo's figures, authored the way artists lay models out (a "-<Name>" folder with
// "Properties.txt" and one folder of TGA frames per sequence) and compiled by the model compiler
// for the screen depth; the authored folders are then removed, since the game reads only the
// compiled files below "Cache". The hero and the goblin are drawn from simple shapes in 8
// directions (the hero also casts); the door opens in place; the loot lies on the ground; the ball
// of fire flies; the pointer is an arrow. The network options' figure is the hero's build in colours
// that its hue remap turns into the player's.

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/compiler/ModelCompiler.h"
#include "rpg/models/compiler/main/DemoCanvas.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr int   kRotations  = 8;
constexpr float kTwoPi      = 6.2831855f;
constexpr float kStride     = 5.0f;  // pixels the walk moves the figure each frame
constexpr int   kWalkFrames = 4;

// A character frame: room for the figure and for the walk's travel within one cycle.
constexpr int kFrameWidth  = 40;
constexpr int kFrameHeight = 56;
constexpr int kFeetY       = 40;  // the figure's feet in the frame, before the walk's travel

struct SLook {
    std::uint32_t skin, tunic, legs, hair, weapon;
    float         scale;  // 1 for a grown man
    bool          ears;   // long pointed ears
    bool          shield;
};

struct SPose {
    float legSwing = 0.0f;  // -1 .. 1, the left leg forward at 1
    float reach    = 0.0f;  // 0 .. 1, the weapon arm thrust forward
    float fall     = 0.0f;  // 0 standing .. 1 lying
};

std::string FrameName(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "%03d.tga", index);
    return name;
}

// The walk's travel after `frame` frames of the cycle in the rotation's direction, as the
// sequence's frame deltas hold it.
void Travel(int rotation, int frame, int& dx, int& dy)
{
    const float angle = static_cast<float>(rotation) * kTwoPi / kRotations;
    dx = static_cast<int>(std::lround(static_cast<float>(frame) * kStride * std::cos(angle)));
    dy = static_cast<int>(std::lround(static_cast<float>(frame) * kStride * std::sin(angle)));
}

// A figure facing `angle` (0 east, growing clockwise on screen) with its feet at (x, y).
void PaintFigure(CDemoCanvas& canvas, const SLook& look, const SPose& pose, float angle, float x, float y)
{
    const float s = look.scale;
    const float fx = std::cos(angle), fy = std::sin(angle) * 0.5f;     // facing, squashed by the view
    const float sx = -std::sin(angle), sy = std::cos(angle) * 0.5f;    // the figure's left
    canvas.FillEllipse(x, y, 10 * s, 4 * s, DemoRgb(24, 30, 22));      // shadow
    if (pose.fall > 0.0f) {
        // Kneeling, then lying along the facing direction's back.
        const float t = pose.fall;
        const float bx = x - fx * 10 * s * t, by = y - 12 * s * (1 - t) - fy * 10 * s * t;
        canvas.FillEllipse(bx, by, (7 + 6 * t) * s, (9 - 4 * t) * s, DemoShade(look.tunic, 1 - 0.3f * t));
        canvas.FillEllipse(bx - fx * 12 * s * t, by - 10 * s * (1 - t) - 2 * t, 5 * s, 5 * s, DemoShade(look.skin, 1 - 0.3f * t));
        return;
    }
    const float hipY = y - 14 * s, shoulderY = y - 25 * s, headY = y - 33 * s;
    const bool  away = std::sin(angle) < -0.2f;
    const auto  leg = [&](float side, float swing) {
        const float footX = x + sx * side * 4 * s + fx * swing * 5 * s, footY = y + sy * side * 2 * s + fy * swing * 5 * s;
        canvas.FillLine({x + sx * side * 3 * s, hipY}, {footX, footY - 1}, 4 * s, look.legs);
        canvas.FillEllipse(footX + fx * 1.5f * s, footY, 2.5f * s, 1.5f * s, DemoShade(look.legs, 0.6f));
    };
    const auto weaponArm = [&] {
        const float shX = x + sx * 6 * s, shY = shoulderY + sy * 3 * s;
        const float handX = shX + fx * (4 + 9 * pose.reach) * s, handY = shY + 6 * s + fy * (4 + 9 * pose.reach) * s;
        canvas.FillLine({shX, shY}, {handX, handY}, 3 * s, look.skin);
        const float tipX = handX + fx * 10 * s + (1 - pose.reach) * sx * 1 * s;
        const float tipY = handY - (10 - 8 * pose.reach) * s + fy * 10 * s;
        canvas.FillLine({handX, handY}, {tipX, tipY}, 2 * s, look.weapon);
    };
    const auto shieldArm = [&] {
        if (!look.shield) return;
        canvas.FillEllipse(x - sx * 7 * s + fx * 3 * s, shoulderY + 5 * s - sy * 3 * s, 4.5f * s, 6 * s,
                           DemoRgb(150, 120, 60));
    };
    leg(1, pose.legSwing);
    leg(-1, -pose.legSwing);
    if (away) weaponArm(), shieldArm();
    canvas.FillEllipse(x, (hipY + shoulderY) / 2, (6 + 1.5f * std::fabs(fy)) * s, 8 * s, look.tunic);
    canvas.FillEllipse(x - fx * 1 * s, (hipY + shoulderY) / 2 + 2 * s, 5 * s, 5 * s, DemoShade(look.tunic, 0.8f));
    if (!away) weaponArm(), shieldArm();
    if (look.ears) {
        canvas.FillPolygon({{x + sx * 4 * s, headY}, {x + sx * 10 * s, headY - 5 * s}, {x + sx * 4 * s, headY - 2 * s}}, look.skin);
        canvas.FillPolygon({{x - sx * 4 * s, headY}, {x - sx * 10 * s, headY - 5 * s}, {x - sx * 4 * s, headY - 2 * s}}, look.skin);
    }
    canvas.FillEllipse(x, headY, 5 * s, 5 * s, look.skin);
    canvas.FillEllipse(x - fx * 2 * s, headY - 2.5f * s, 4.5f * s, 3 * s, look.hair);
    if (!away) {  // eyes on the side the figure looks to
        canvas.Set(static_cast<int>(x + fx * 3 * s + sx * 2 * s), static_cast<int>(headY), DemoRgb(16, 16, 16));
        canvas.Set(static_cast<int>(x + fx * 3 * s - sx * 2 * s), static_cast<int>(headY), DemoRgb(16, 16, 16));
    }
}

// What the blow frame of an attack makes the character do with the weapon in use.
enum class EBlow { kStrike, kLaunch };

// The sequence folder's properties: 8 rotations, the frame rate, for a walk the travel, and for
// an attack the blow: when the animation reaches `strikeFrame` the character strikes its current
// target with the weapon in use, or launches at it.
std::string RotationProperties(int framesPerRotation, float fps, bool walk, int yOffset, int strikeFrame,
                               EBlow blow = EBlow::kStrike)
{
    const std::string method = blow == EBlow::kLaunch ? DemoLine("Method to execute", "Launch At Current Target") : "";
    std::string body = DemoLine("Num Rotations", std::to_string(kRotations)) +
                       DemoLine("Frames Per Second", DemoNumber(fps)) + DemoLine("Center Hot Spot", "1") +
                       DemoLine("Y Offset", std::to_string(yOffset));
    if (strikeFrame >= 0) {
        std::string triggers = DemoLine("Array Count", std::to_string(framesPerRotation));
        for (int f = 0; f < framesPerRotation; ++f)
            triggers += DemoNested("Array Item",
                                   DemoObject("CAnimationTrigger",
                                              f == strikeFrame
                                                  ? DemoNested("Action", DemoObject("CActionExecutePlugInBehaviorMethod", method))
                                                  : ""));
        body += DemoNested("Trigger", DemoArray(triggers));
    }
    if (walk)
        for (int r = 0; r < kRotations; ++r)
            for (int f = 0; f < framesPerRotation; ++f) {
                int dx = 0, dy = 0;
                Travel(r, f == 0 ? framesPerRotation : f, dx, dy);
                body += DemoLine(("Frame Delta " + std::to_string(r * framesPerRotation + f)).c_str(),
                                 std::to_string(dx) + ", " + std::to_string(dy));
            }
    return DemoObject("CRotationSequence", body);
}

// One sequence of a character: frames of every rotation drawn by `pose` (frame index in the
// rotation, frame count).
void AuthorCharacterSequence(const std::string& folder, const SLook& look, const char* name, int frames, float fps,
                             bool walk, const std::function<SPose(int)>& pose, int strikeFrame = -1,
                             EBlow blow = EBlow::kStrike)
{
    const std::string path = folder + "/" + name + "/";
    // The hot spot sits at the frame's centre; "Y Offset" lifts the frame by the feet's distance
    // below that centre (a positive offset moves a picture up), so the feet stand on the position.
    PutDemoFile(path + "Properties.txt",
                RotationProperties(frames, fps, walk, kFeetY - kFrameHeight / 2, strikeFrame, blow));
    for (int r = 0; r < kRotations; ++r)
        for (int f = 0; f < frames; ++f) {
            int dx = 0, dy = 0;
            if (walk) Travel(r, f, dx, dy);
            CDemoCanvas canvas(kFrameWidth, kFrameHeight);
            // The travel is drawn from the frame's middle back, so the figure fits both ways.
            int backX = 0, backY = 0;
            if (walk) Travel(r, frames - 1, backX, backY);
            PaintFigure(canvas, look, pose(f), static_cast<float>(r) * kTwoPi / kRotations,
                        kFrameWidth / 2.0f + static_cast<float>(dx - backX / 2),
                        static_cast<float>(kFeetY + dy - backY / 2));
            PutDemoTga(path + FrameName(r * frames + f), *canvas.ToFrame());
        }
}

void AuthorCharacter(const char* model, const SLook& look, const std::string& properties)
{
    const std::string folder = std::string("Models/-") + model;
    PutDemoFile(folder + "/Properties.txt", properties);
    AuthorCharacterSequence(folder, look, "Idle", 1, 4.0f, false, [](int) { return SPose{}; });
    AuthorCharacterSequence(folder, look, "Walk", kWalkFrames, 16.0f, true, [](int f) {
        static const float swing[kWalkFrames] = {1.0f, 0.0f, -1.0f, 0.0f};
        return SPose{swing[f], 0.0f, 0.0f};
    });
    AuthorCharacterSequence(
        folder, look, "Attack", 3, 8.0f, false,
        [](int f) { return SPose{0.3f, f == 1 ? 1.0f : 0.3f * static_cast<float>(f), 0.0f}; }, 1);
    AuthorCharacterSequence(folder, look, "Death", 3, 6.0f, false,
                            [](int f) { return SPose{0.0f, 0.0f, 0.35f + 0.325f * static_cast<float>(f)}; });
}

// The hero also casts: the arm thrust forward, launching at the second frame.
void AuthorCast(const SLook& look)
{
    AuthorCharacterSequence(
        "Models/-Hero", look, "Cast", 3, 8.0f, false,
        [](int f) { return SPose{0.0f, f == 1 ? 1.0f : 0.5f, 0.0f}; }, 1, EBlow::kLaunch);
}

// The ball of fire: a glowing orange ball, one frame, one rotation, flying 240 pixels a second,
// drawn 12 pixels above the ground point it flies over.
void AuthorFireball()
{
    const std::string folder = "Models/-Fireball";
    PutDemoFile(folder + "/Properties.txt",
                DemoObject("CModel", DemoLine("Printable Name", "Fireball") + DemoLine("Max Velocity", "240")));
    PutDemoFile(folder + "/Fly/Properties.txt",
                DemoObject("CRotationSequence", DemoLine("Center Hot Spot", "1") + DemoLine("Y Offset", "12")));
    CDemoCanvas canvas(16, 16);
    canvas.FillEllipse(8, 8, 7, 7, DemoRgb(220, 70, 20));
    canvas.FillEllipse(8, 8, 5, 5, DemoRgb(250, 150, 40));
    canvas.FillEllipse(7, 7, 2.5f, 2.5f, DemoRgb(255, 236, 150));
    PutDemoTga(folder + "/Fly/" + FrameName(0), *canvas.ToFrame());
}

// The crypt door in its stone arch: closed, half open, open; one rotation. The picture stands on
// the door's position: "Y Offset" lifts it by 40 pixels from its centred hot spot (a positive
// offset moves a picture up), so its threshold, the foot of the passage, lies on the position,
// where the door's bounds and a doorway in front of it are placed.
void AuthorDoor()
{
    const std::string folder = "Models/-Crypt Door";
    PutDemoFile(folder + "/Properties.txt",
                DemoObject("CModel", DemoLine("Printable Name", "Crypt Door") + DemoLine("Default Sequence", "Closed") +
                                         DemoLine("Bounds Poly", "-30, -6, 30, -6, 30, 6, -30, 6") +
                                         DemoLine("Activate Sound", "Door.wav") + DemoLine("Close Sound", "Door.wav")));
    const auto door = [](float open) {
        CDemoCanvas canvas(72, 88);
        const std::uint32_t stone = DemoRgb(96, 94, 104), wood = DemoRgb(112, 72, 40);
        canvas.FillRect(4, 8, 68, 84, stone);
        canvas.FillEllipse(36, 22, 32, 18, stone);
        canvas.FillRect(14, 24, 58, 84, DemoRgb(14, 12, 20));  // the dark passage
        canvas.FillEllipse(36, 26, 22, 14, DemoRgb(14, 12, 20));
        const float width = 44 * (1 - open);
        if (width >= 1) {
            canvas.FillRect(14, 22, 14 + static_cast<int>(width), 84, wood);
            for (int plank = 1; plank < 4; ++plank)
                canvas.FillRect(14 + static_cast<int>(width * plank / 4), 22, 15 + static_cast<int>(width * plank / 4), 84,
                                DemoShade(wood, 0.6f));
            canvas.FillRect(14, 40, 14 + static_cast<int>(width), 43, DemoRgb(60, 60, 66));
            canvas.FillRect(14, 66, 14 + static_cast<int>(width), 69, DemoRgb(60, 60, 66));
        }
        for (int y = 10; y < 84; y += 12) canvas.FillRect(4, y, 68, y + 1, DemoShade(stone, 0.7f));
        return canvas;
    };
    const struct {
        const char* name;
        std::vector<float> frames;
    } sequences[] = {{"Closed", {0.0f}}, {"Opening", {0.3f, 0.65f}}, {"Open", {1.0f}}, {"Closing", {0.65f, 0.3f}}};
    for (const auto& sequence : sequences) {
        const std::string path = folder + "/" + sequence.name + "/";
        PutDemoFile(path + "Properties.txt",
                    DemoObject("CRotationSequence", DemoLine("Frames Per Second", "6") + DemoLine("Center Hot Spot", "1") +
                                                        DemoLine("Y Offset", "40")));
        for (std::size_t f = 0; f < sequence.frames.size(); ++f)
            PutDemoTga(path + FrameName(static_cast<int>(f)), *door(sequence.frames[f]).ToFrame());
    }
}

// A loot item lying on the ground: one frame, one rotation.
void AuthorLoot(const char* model, const std::function<void(CDemoCanvas&)>& paint)
{
    const std::string folder = std::string("Models/Loot/-") + model;
    PutDemoFile(folder + "/Properties.txt",
                DemoObject("CModel", DemoLine("Printable Name", model) + DemoLine("Bounds Poly", "-6, -4, 6, -4, 6, 4, -6, 4")));
    PutDemoFile(folder + "/Idle/Properties.txt",
                DemoObject("CRotationSequence", DemoLine("Center Hot Spot", "1") + DemoLine("Render On Ground", "1")));
    CDemoCanvas canvas(20, 14);
    paint(canvas);
    PutDemoTga(folder + "/Idle/" + FrameName(0), *canvas.ToFrame());
}

// The arrow pointer with its tip at the hot spot, glinting in its second frame.
void AuthorPointer()
{
    PutDemoFile("Resources/-Pointer/Properties.txt",
                DemoObject("CSequence", DemoLine("Frames Per Second", "2") + DemoLine("Center Hot Spot", "0")));
    for (int f = 0; f < 2; ++f) {
        CDemoCanvas canvas(16, 20);
        const std::vector<SDemoPoint> arrow = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {10, 18}, {7, 11}, {12, 11}};
        canvas.FillPolygon(arrow, DemoRgb(20, 16, 12));
        canvas.FillPolygon({{1, 2}, {1, 14}, {4.5f, 10.5f}, {7.5f, 17}, {8.5f, 16.5f}, {5.5f, 10}, {10, 10}},
                           f == 0 ? DemoRgb(236, 212, 150) : DemoRgb(255, 244, 200));
        PutDemoTga("Resources/-Pointer/" + FrameName(f), *canvas.ToFrame());
    }
}

void Compile(const char* list, const char* entry, bool model)
{
    const bool done = model ? CompileModel(list, entry, demo::kBits) : CompileSequence(list, entry, demo::kBits);
    if (!done) NoteDemoFailure(std::string(list) + "/" + entry + " does not compile");
}

// The authored folders go once compiled: the game reads the cache.
void RemoveAuthored(const char* path)
{
    std::error_code error;
    std::filesystem::remove_all(GetDiskPath(path, 0).GetCString(), error);
    if (error) NoteDemoFailure(std::string("cannot remove ") + path);
}

// The locked chest of the mouse's scene and its key lying on the ground, compiled like the rest.
void WriteLockedChestFigures()
{
    AuthorLoot("Chest Key", [](CDemoCanvas& c) {
        c.FillEllipse(5, 7, 4, 4, DemoRgb(236, 196, 80));
        c.FillEllipse(5, 7, 1.5f, 1.5f, DemoRgb(40, 34, 24));
        c.FillLine({8, 7}, {18, 7}, 2, DemoRgb(236, 196, 80));
        c.FillLine({15, 7}, {15, 11}, 2, DemoRgb(236, 196, 80));
    });
    AuthorLoot("Chest", [](CDemoCanvas& c) {
        c.FillRect(1, 2, 19, 13, DemoRgb(120, 78, 40));
        c.FillRect(1, 5, 19, 6, DemoRgb(70, 70, 76));
        c.FillRect(9, 4, 12, 8, DemoRgb(236, 196, 80));
    });
    for (const char* model : {"Loot/Chest Key", "Loot/Chest"}) Compile("Models", model, true);
}

// The key of a hue remap's property for its first or second range ("Source Hue 1").
std::string RemapKey(const char* name, int range)
{
    std::string key(name);
    key += ' ';
    key += std::to_string(range);
    return key;
}

// One range of a hue remap: the colours near the source hue take the player's colour.
std::string RemapRange(int range, float sourceHue)
{
    return DemoLine(RemapKey("Source Hue", range).c_str(), DemoNumber(sourceHue)) +
           DemoLine(RemapKey("Source Hue Error", range).c_str(), "20") +
           DemoLine(RemapKey("Source Saturation", range).c_str(), "0.5") +
           DemoLine(RemapKey("Source Saturation Error", range).c_str(), "0.25");
}

// The figure that the network options show: the hero's build in a blue tunic (about 223 degrees)
// and green hose (about 128 degrees), which its hue remap turns into the player's two colours.
void WriteMultiplayerFigure(const SLook& hero)
{
    SLook look = hero;
    look.legs = DemoRgb(56, 140, 70);
    AuthorCharacter("Caldwick Multiplayer", look,
                    DemoObject("CModel", DemoLine("Printable Name", "Caldwick Multiplayer") +
                                             DemoNested("Default Entity",
                                                        DemoObject("CEntityAnimated",
                                                                   DemoNested("Hue Remap",
                                                                              DemoObject("CHueRemapHolder",
                                                                                         RemapRange(1, 223.0f) +
                                                                                             RemapRange(2, 128.0f)))))));
    Compile("Models", "Caldwick Multiplayer", true);
}

}  // namespace

void WriteDemoFigures()
{
    const SLook hero{DemoRgb(232, 184, 150), DemoRgb(52, 84, 168), DemoRgb(70, 60, 52), DemoRgb(120, 76, 36),
                     DemoRgb(210, 214, 226), 1.0f, false, true};
    const SLook goblin{DemoRgb(112, 150, 64), DemoRgb(110, 78, 44), DemoRgb(84, 64, 40), DemoRgb(56, 72, 30),
                       DemoRgb(150, 140, 120), 0.8f, true, false};
    // A player character that dies opens the game-over window, which offers to load a saved game.
    const std::string gameOver =
        DemoObject("CPlayerDiedAction", DemoLine("Game Over Window Title", "You Have Fallen") +
                                            DemoLine("Game Over Message", "The hero has fallen. Load a saved game to go on."));
    AuthorCharacter("Hero", hero,
                    DemoObject("CModel", DemoLine("Printable Name", "Hero") + DemoLine("Max Velocity", "90") +
                                             DemoLine("Bounds Poly", "-7, -4, 7, -4, 7, 4, -7, 4") +
                                             DemoNested("Default Entity",
                                                        DemoObject("CEntityWalking", DemoLine("Category", "Player") +
                                                                                         DemoLine("Tries To Collide", "1") +
                                                                                         DemoLine("Has Hit Points", "1") +
                                                                                         DemoNested("Destroyed Script Action", gameOver)))));
    AuthorCharacter("Goblin", goblin,
                    DemoObject("CModel", DemoLine("Printable Name", "Goblin") + DemoLine("Max Velocity", "80") +
                                             DemoLine("Max Hit Points", "12") +
                                             DemoLine("Bounds Poly", "-6, -4, 6, -4, 6, 4, -6, 4") +
                                             DemoLine("Activate Sound", "Goblin Alert.wav") +
                                             DemoLine("Get Pain Sound", "Hit.wav")));
    AuthorCast(hero);
    AuthorFireball();
    AuthorDoor();
    AuthorLoot("Gold Coins", [](CDemoCanvas& c) {
        for (int i = 0; i < 5; ++i) c.FillEllipse(6.0f + 2.5f * i, 8.0f - (i % 2) * 2, 3.5f, 2.0f, DemoRgb(230, 190, 60));
    });
    AuthorLoot("Rusty Dagger", [](CDemoCanvas& c) {
        c.FillLine({3, 11}, {16, 3}, 2, DemoRgb(150, 110, 80));
        c.FillLine({3, 11}, {7, 8.5f}, 3, DemoRgb(90, 60, 30));
    });
    AuthorLoot("Healing Draught", [](CDemoCanvas& c) {
        c.FillEllipse(10, 9, 5, 4, DemoRgb(200, 40, 60));
        c.FillRect(9, 2, 12, 6, DemoRgb(170, 170, 190));
    });
    AuthorLoot("Short Sword", [](CDemoCanvas& c) {
        c.FillLine({3, 12}, {17, 2}, 2, DemoRgb(200, 204, 216));
        c.FillLine({4, 8}, {8, 13}, 2, DemoRgb(120, 76, 36));
    });
    AuthorPointer();

    // The models name their sounds and their default entities' categories, which the compile
    // looks up.
    ScanGameSounds();
    SetUpCategoryDefinitionList();
    for (const char* model : {"Hero", "Goblin", "Fireball", "Crypt Door", "Loot/Gold Coins", "Loot/Rusty Dagger",
                              "Loot/Healing Draught", "Loot/Short Sword"})
        Compile("Models", model, true);
    Compile("Resources", "Pointer", false);
    WriteLockedChestFigures();
    WriteMultiplayerFigure(hero);
    RemoveAuthored("Models");
    RemoveAuthored("Resources/-Pointer");
}
