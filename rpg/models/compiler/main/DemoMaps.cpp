// The demo's maps as designers write them (".kiv" text objects of the map record, its terrain
// and its parts), kept to the properties that differ from the defaults:
// - "Demo/Town": grass with a dirt road to a cobbled square and on to the crypt door in the
//   north-east, lit warm around the square and the door. New games start at "Start Here"; the
//   map's first load gives the hero ("Player1") a short sword, plays the welcome voice-over and
//   starts the quest "Lost Sword". Coming near the door opens it; stepping into the open doorway
//   takes the party down to the crypt, and the way back up ends at "Crypt Door Steps" in front
//   of it. The trader stands on the square (DemoTrade.cpp).
// - "Demo/Crypt": a hall of dark flagstones walled in on every side, lit by three torches, where
//   three goblins patrol and a chest in the east holds the smith's sword; the party arrives at
//   "Crypt Stairs" in the west. North of it a door in the wall opens as the party comes near,
//   and its doorway takes it back up to the town. The smith stands in the town's north-west
//   (DemoDialogs.cpp).
// - "Demo/A" and "Demo/B": two small greens for level swapping. On A the gate opens when the
//   party comes near; the way in the south-east takes it to B's "Player1", and A is not expected
//   back soon ("unlikely soon": it is written to its temporary file and unloaded).
// - "Demo/Fireball": a small green where the hero, arriving at "Fireball Start", faces two
//   standing goblins 50 and 170 pixels east of him: the scene of the fireball.
// - "Multiplayer/Multiplayer Start": a small green where hosted network games start; its first
//   load takes the host's hero on to the town's "Start Here".
// - "Demo/Clicks": a small green with an L-shaped wall, a sword on the ground, a standing goblin,
//   a locked chest and its key: the scene of the mouse.
// - "Demo/Road": a small green whose start stands on a trigger that opens the world map for the
//   way to the town (a script's travel request).
// The town, the crypt and the road belong to the world map's points of interest of their names;
// the town's automap picture is prepared here, from the same terrain.
// Terrain: one vertex every 64 pixels; the elevation picks the texture (the ramp splits 0..255
// evenly between the map's textures), the light overlay tints each vertex (blue, green, red; 128
// is neutral).

#include "rpg/graphics2d/Frame.h"
#include "rpg/models/compiler/main/DemoCanvas.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kTile = 64;

struct SRgb {
    float r, g, b;
};

std::string Hex(int value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", std::clamp(value, 0, 255));
    return text;
}

// The terrain record: textures, elevations and light per vertex from the two functions.
std::string Terrain(int width, int height, const std::vector<const char*>& textures,
                    const std::function<int(float, float)>& elevation, const std::function<SRgb(float, float)>& light)
{
    const int columns = width / kTile + 1, rows = height / kTile + 1;
    std::string body = DemoLine("Num Textures", std::to_string(textures.size()));
    for (std::size_t i = 0; i < textures.size(); ++i) body += DemoLine(("Texture " + std::to_string(i)).c_str(), textures[i]);
    for (int r = 0; r < rows; ++r) {
        std::string row;
        for (int c = 0; c < columns; ++c) row += Hex(elevation(static_cast<float>(c * kTile), static_cast<float>(r * kTile)));
        body += DemoLine(("Elevations Row " + std::to_string(r)).c_str(), row);
    }
    for (int r = 0; r < rows; ++r) {
        std::string row;
        for (int c = 0; c < columns; ++c) {
            const SRgb tint = light(static_cast<float>(c * kTile), static_cast<float>(r * kTile));
            row += Hex(static_cast<int>(tint.b)) + Hex(static_cast<int>(tint.g)) + Hex(static_cast<int>(tint.r));
        }
        body += DemoLine(("Light Overlay Row " + std::to_string(r)).c_str(), row);
    }
    return DemoNested("Plasma Ground", DemoObject("CPlasmaTileMap", body));
}

// The middle of texture band `index` of `count` textures.
int Band(int index, int count) { return (2 * index + 1) * 128 / count; }

float Distance(float x, float y, float cx, float cy) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)); }

// Distance from (x, y) to the segment a-b.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay, length = dx * dx + dy * dy;
    const float t = length > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0f, 1.0f) : 0.0f;
    return Distance(x, y, ax + t * dx, ay + t * dy);
}

// A pool of light: `strength` of the colour at the centre, fading out at `radius`.
SRgb AddLight(SRgb base, float x, float y, float cx, float cy, float radius, SRgb colour, float strength)
{
    const float t = std::max(0.0f, 1.0f - Distance(x, y, cx, cy) / radius) * strength;
    return {base.r + (colour.r - base.r) * t, base.g + (colour.g - base.g) * t, base.b + (colour.b - base.b) * t};
}

std::string Points(const std::vector<std::pair<int, int>>& points)
{
    std::string text;
    for (const auto& [x, y] : points) text += (text.empty() ? "" : ", ") + std::to_string(x) + ", " + std::to_string(y);
    return text;
}

std::string Box(int left, int top, int right, int bottom)
{
    return Points({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
}

// An invisible region that nothing collides with: a named place, or the area of a trigger.
std::string Region(const char* name, int x, int y, int half, const std::vector<std::string>& ais = {})
{
    return DemoLevelPart("CFreeRangePoly", DemoLine("Name", name) + DemoLine("Collideable", "0") +
                                      (ais.empty() ? DemoLine("Active", "0") : DemoActivity(ais)) +
                                      DemoLine("Polygon", Box(x - half, y - half, x + half, y + half)));
}

std::string Wall(int left, int top, int right, int bottom)
{
    return DemoLevelPart("CFreeRangePoly", DemoLine("Name", "Wall") + DemoLine("Polygon", Box(left, top, right, bottom)));
}

// A trigger that runs `action` when a player character comes within `radius` of the region.
std::string TouchTrigger(float radius, const std::string& action)
{
    return DemoObject("CTouchingOvalTriggerAI", DemoLine("X Radius", DemoNumber(radius)) + DemoNested("Enter Action", action));
}

std::string MapRecord(int width, int height, const std::string& rest)
{
    return DemoObject("CLayerSaveData", DemoLine("Width", std::to_string(width)) + DemoLine("Height", std::to_string(height)) + rest);
}

constexpr int kTownWidth = 1280, kTownHeight = 896;

// The town's ground: 0 grass, 1 the dirt road, 2 the cobbled square.
int TownGround(float x, float y)
{
    if (Distance(x, y, 700, 500) < 150) return 2;
    const float road = std::min(SegmentDistance(x, y, 0, 560, 600, 500), SegmentDistance(x, y, 600, 500, 1000, 360));
    return road < 56 ? 1 : 0;
}

// The town's automap picture: the automap area with the town fitted in it as the map places it
// (at most one pixel per "Max Zoom Factor" map pixels, centred), each pixel the colour of the
// ground under its centre; the margins are left black.
void WriteTownAutoMap()
{
    const int width = kTownWidth / demo::kAutoMapZoom, height = kTownHeight / demo::kAutoMapZoom;
    const int left = (demo::kAutoMapWidth - width) / 2, top = (demo::kAutoMapHeight - height) / 2;
    const std::uint32_t colours[] = {DemoRgb(70, 116, 50), DemoRgb(116, 92, 64), DemoRgb(100, 98, 92)};
    CDemoCanvas picture(demo::kAutoMapWidth, demo::kAutoMapHeight, DemoRgb(0, 0, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float mapX = (static_cast<float>(x) + 0.5f) * kTownWidth / static_cast<float>(width);
            const float mapY = (static_cast<float>(y) + 0.5f) * kTownHeight / static_cast<float>(height);
            picture.Set(left + x, top + y, colours[TownGround(mapX, mapY)]);
        }
    PutDemoTga(std::string("IntermediateData/Levels/") + demo::kTownMap + ".tga", *picture.ToFrame());
}

std::string Affiliation(const char* point) { return DemoLine("Point of interest affiliation", point); }

// What the load window's Location column and a saved game's description call the map.
std::string Description(const char* name) { return DemoLine("Map Description", name); }

// A door of the crypt door's model standing at (x, y), the region `approach` 80 pixels south of
// it, which opens the door as a player character comes within 110 pixels, and the region
// `doorway` in its opening, which runs `through` (the way to another map) when a player
// character comes within `reach` pixels of it.
std::string DoorWay(const char* door, const char* approach, const char* doorway, int x, int y, float reach,
                    const std::string& through)
{
    return DemoLevelPart("CEntityAnimated", DemoLine("Name", door) + DemoLine("Model", "Crypt Door") +
                                                DemoLine("Position X", std::to_string(x)) +
                                                DemoLine("Position Y", std::to_string(y)) +
                                                DemoActivity({DemoObject("CDoorAI", "")})) +
           Region(approach, x, y + 80, 8, {TouchTrigger(110, DemoObject("COpenDoorAction", DemoLine("Door Name", door)))}) +
           Region(doorway, x, y - 2, 4, {TouchTrigger(reach, through)});
}

// The way from one map to a place of another; `returnTo` says how soon the party comes back to
// the map it leaves ("Return to map").
std::string WayTo(const char* map, const char* place, const char* returnTo)
{
    return DemoObject("CRelocateAction", DemoLine("New Map Name", map) + DemoLine("New Location", place) +
                                             DemoLine("Return to map", returnTo));
}

void WriteTown()
{
    constexpr int kWidth = kTownWidth, kHeight = kTownHeight;
    const auto elevation = [](float x, float y) { return Band(TownGround(x, y), 3); };
    const auto light = [](float x, float y) {
        SRgb tint{112, 112, 120};
        tint = AddLight(tint, x, y, 700, 500, 260, {190, 170, 130}, 0.8f);
        tint = AddLight(tint, x, y, 1000, 330, 200, {200, 160, 110}, 0.7f);
        return tint;
    };
    const std::string firstLoad = DemoObject(
        "CMultipleActionsAction",
        DemoNested("Action", DemoArray(DemoNested("Action", DemoObject("CActionGiveStandardInventoryItem",
                                                                       DemoLine("Who to give to", "Player1") +
                                                                           DemoLine("Notify Player", "0") +
                                                                           DemoLine("Inventory Item To Give", "Items/Short Sword"))) +
                                       DemoNested("Action", DemoObject("CPlayVOAction", DemoLine("VO", "Demo/Town/Welcome.ogg"))) +
                                       DemoNested("Action", DemoSmithTalkAction()))));
    const std::string parts = Region(demo::kTownStart, 560, 560, 8) +
                              DoorWay(demo::kCryptDoor, "Door Approach", "Crypt Stairs Down", 1000, 300, 18,
                                      WayTo(demo::kCryptMap, demo::kCryptArrival, "definitely soon")) +
                              Region(demo::kTownFromCrypt, 1000, 360, 8) + DemoTradeParts() + DemoSmithPart();
    PutDemoFile(std::string("Levels/") + demo::kTownMap + ".kiv",
                MapRecord(kWidth, kHeight,
                          Description("The Town") + Affiliation("Town") + DemoNested("First Load Action", firstLoad) +
                              DemoNested("Tree List", DemoObject("CSortList2D", parts)) +
                              Terrain(kWidth, kHeight, {"Grass", "Dirt", "Cobbles"}, elevation, light)));
    WriteTownAutoMap();
}

// A goblin that patrols within 50 pixels of where it stands, spots a player character within
// 150 pixels in front of it, runs up to him and fights with its claws (1 or 2 a blow) once he is
// within their reach, never from farther; a click on it attacks it.
std::string Goblin(const char* name, int x, int y)
{
    constexpr int     kClawReach = 36;
    const std::string claws = DemoObject("CInventoryItem", DemoWeapon("Goblin Claws", kClawReach, 1, 2));
    const std::string profile = DemoObject("CAICharacterProfile", DemoLine("User Assigned Name", "Goblin") + DemoLine("Race", "Goblin"));
    const std::string inventory = DemoObject("CAIInventory", DemoNested("Default Inventory Item", claws));
    const std::string brain = DemoObject(
        "CSkeletonAI",
        DemoNested("Patrol AI", DemoObject("CPatrolAreaAI", DemoLine("Radius", "50"))) +
            DemoNested("Target Type", DemoObject("CEntityBehaviorStateSetClosestTarget",
                                                 DemoLine("Max Distance", "150") + DemoLine("Vision Cone", "140") +
                                                     DemoLine("Valid Targets", "Player"))) +
            DemoNested("Pursue AI", DemoObject("CChasePursueAI", "")) + DemoLine("Max Dist", std::to_string(kClawReach)) +
            DemoNested("Attack AI", DemoObject("CNormalAttackAI", DemoLine("Minimum Attack Distance", "24") +
                                                                       DemoLine("Move Buffer Zone", "8"))));
    return DemoLevelPart("CEntityWalking", DemoLine("Name", name) + DemoLine("Model", "Goblin") + DemoLine("Category", "Enemy") +
                                      DemoLine("Stationary", "0") + DemoLine("Tries To Collide", "1") +
                                      DemoLine("Has Hit Points", "1") + DemoLine("Default Death Type", "Goblin Death") +
                                      DemoNested("Destroyed Script Action", DemoGoblinLootAction()) +
                                      DemoLine("Position X", std::to_string(x)) + DemoLine("Position Y", std::to_string(y)) +
                                      DemoLine("Home Pos X", std::to_string(x)) + DemoLine("Home Pos Y", std::to_string(y)) +
                                      DemoActivity({profile, inventory, brain,
                                                    DemoObject("CAIInteractionSpecifier",
                                                               DemoLine("Interaction Type", "GetCloseThenTriggerAndFight") +
                                                                   DemoLine("X Radius", "0"))}));
}

// The crypt's three goblins, far enough apart (more than their sight and patrols together) that
// the hero meets them one at a time on his way east to the chest.
std::string CryptGoblins()
{
    return Goblin("Goblin 1", 560, 330) + Goblin("Goblin 2", 680, 560) + Goblin("Goblin 3", 860, 360);
}

void WriteCrypt()
{
    constexpr int kWidth = 1024, kHeight = 768;
    const auto inside = [](float x, float y) { return x >= 96 && x <= 928 && y >= 192 && y <= 608; };
    const auto elevation = [&](float x, float y) {
        return inside(x, y) && Distance(x, y, 640, 400) < 130 ? Band(1, 2) : Band(0, 2);
    };
    const auto light = [&](float x, float y) {
        SRgb tint = inside(x, y) ? SRgb{80, 78, 96} : SRgb{24, 22, 30};
        for (const auto& [tx, ty] : {std::pair{260.0f, 400.0f}, {640.0f, 240.0f}, {640.0f, 560.0f}})
            tint = AddLight(tint, x, y, tx, ty, 190, {210, 150, 90}, 0.75f);
        return tint;
    };
    // The door stands against the north wall, so a hero sent into it while it is still closed
    // stops at its foot, anywhere along its width: the doorway reaches that far.
    const std::string parts = Region(demo::kCryptArrival, 170, 400, 8) +
                              DoorWay(demo::kCryptStairsDoor, "Stairs Approach", "Crypt Stairs Up", demo::kCryptStairsDoorX,
                                      demo::kCryptStairsDoorY, demo::kCryptStairsReach,
                                      WayTo(demo::kTownMap, demo::kTownFromCrypt, "probably soon")) +
                              Wall(0, 0, kWidth, 192) + Wall(0, 608, kWidth, kHeight) + Wall(0, 192, 96, 608) +
                              Wall(928, 192, kWidth, 608) + CryptGoblins() + DemoCryptChestPart();
    PutDemoFile(std::string("Levels/") + demo::kCryptMap + ".kiv",
                MapRecord(kWidth, kHeight,
                          Description("The Crypt") + Affiliation("Crypt") +
                              DemoNested("Tree List", DemoObject("CSortList2D", parts)) +
                              Terrain(kWidth, kHeight, {"Crypt Floor", "Cobbles"}, elevation, light)));
}

// A small green lit evenly; `record` holds more lines of the map record.
std::string Green(int width, int height, const std::string& parts, const std::string& record = "")
{
    const auto elevation = [](float, float) { return Band(0, 1); };
    const auto light = [](float, float) { return SRgb{128, 128, 128}; };
    return MapRecord(width, height,
                     record + DemoNested("Tree List", DemoObject("CSortList2D", parts)) +
                         Terrain(width, height, {"Grass"}, elevation, light));
}

void WriteSwapMaps()
{
    const std::string toB = DemoObject("CRelocateAction", DemoLine("New Map Name", demo::kMapB) +
                                                              DemoLine("New Location", demo::kMapBArrival) +
                                                              DemoLine("Return to map", "unlikely soon"));
    const std::string partsA =
        Region(demo::kMapAStart, 256, 224, 8) + Region(demo::kMapAFromB, 100, 340, 8) +
        DemoLevelPart("CEntityAnimated", DemoLine("Name", demo::kMapAGate) + DemoLine("Model", "Crypt Door") +
                                    DemoLine("Position X", "256") + DemoLine("Position Y", "120") +
                                    DemoActivity({DemoObject("CDoorAI", "")})) +
        Region("Gate Approach", 256, 200, 8,
               {TouchTrigger(110, DemoObject("COpenDoorAction", DemoLine("Door Name", demo::kMapAGate)))}) +
        Region("Way To B", 420, 300, 4, {TouchTrigger(18, toB)});
    PutDemoFile(std::string("Levels/") + demo::kMapA + ".kiv", Green(512, 384, partsA));
    PutDemoFile(std::string("Levels/") + demo::kMapB + ".kiv", Green(512, 384, Region(demo::kMapBArrival, 200, 200, 8)));
}

// A goblin that only stands and never fights back: a click on it attacks it, a right click casts
// the selected spell at it.
std::string StandingGoblin(const char* name, int x, int y)
{
    const std::string profile = DemoObject("CAICharacterProfile", DemoLine("User Assigned Name", "Goblin") + DemoLine("Race", "Goblin"));
    return DemoLevelPart("CEntityWalking",
                         DemoLine("Name", name) + DemoLine("Model", "Goblin") + DemoLine("Category", "Enemy") +
                             DemoLine("Has Hit Points", "1") + DemoLine("Default Death Type", "Goblin Death") +
                             DemoLine("Position X", std::to_string(x)) + DemoLine("Position Y", std::to_string(y)) +
                             DemoActivity({profile, DemoObject("CAIInteractionSpecifier",
                                                               DemoLine("Interaction Type", "GetCloseThenTriggerAndFight") +
                                                                   DemoLine("X Radius", "0"))}));
}

// A chest west of the mouse scene's start, locked, that a click opens with its key (used up)
// and a second click empties (a healing draught for the hero), or that a hero picking locks
// opens and empties with one click; the key lies south-east of the start.
std::string LockedChestAndKey()
{
    const std::string pickUp = DemoObject("CActionGiveStandardInventoryItem",
                                          DemoLine("Who to give to", "$instigator") + DemoLine("Delete Trigger", "1") +
                                              DemoLine("Inventory Item To Give", "Items/Chest Key"));
    const std::string key = DemoLevelPart(
        "CEntityAnimated",
        DemoLine("Name", demo::kClicksKey) + DemoLine("Model", "Loot/Chest Key") +
            DemoLine("Position X", std::to_string(demo::kClicksKeyX)) +
            DemoLine("Position Y", std::to_string(demo::kClicksKeyY)) +
            DemoActivity({DemoObject("CAIInteractionSpecifier", DemoLine("Interaction Type", "GetCloseThenPickUp") +
                                                                DemoLine("X Radius", "30") + DemoNested("Action", pickUp))}));
    const std::string open = DemoObject("CActionGiveStandardInventoryItem",
                                        DemoLine("Who to give to", "$instigator") +
                                            DemoLine("Inventory Item To Give", "Items/Healing Draught"));
    const std::string chest = DemoLevelPart(
        "CEntityAnimated",
        DemoLine("Name", demo::kClicksChest) + DemoLine("Model", "Loot/Chest") +
            DemoLine("Position X", std::to_string(demo::kClicksChestX)) +
            DemoLine("Position Y", std::to_string(demo::kClicksChestY)) +
            DemoActivity({DemoObject("CAIInteractionSpecifier",
                                 DemoLine("Interaction Type", "GetCloseThenTrigger") + DemoLine("X Radius", "30") +
                                     DemoLine("Is Locked", "1") + DemoLine("Inventory item to use as key", "Items/Chest Key") +
                                     DemoNested("Action", open))}));
    return chest + key;
}

// The scene of the mouse: an L-shaped wall east of the hero's start, a sword lying south-west of
// him and a goblin that only stands, north of him, both of which a click uses; a locked chest and
// its key.
void WriteClicksScene()
{
    const std::string pickUp = DemoObject("CActionGiveStandardInventoryItem",
                                          DemoLine("Who to give to", "$instigator") + DemoLine("Delete Trigger", "1") +
                                              DemoLine("Inventory Item To Give", "Items/Short Sword"));
    const std::string sword = DemoLevelPart(
        "CEntityAnimated",
        DemoLine("Name", demo::kClicksSword) + DemoLine("Model", "Loot/Rusty Dagger") + DemoLine("Position X", "180") +
            DemoLine("Position Y", "380") +
            DemoActivity({DemoObject("CAIInteractionSpecifier", DemoLine("Interaction Type", "GetCloseThenPickUp") +
                                                                DemoLine("X Radius", "30") + DemoNested("Action", pickUp))}));
    const std::string parts = Region(demo::kClicksStart, 240, 300, 8) + Wall(360, 160, 376, 400) + Wall(376, 384, 520, 400) +
                              sword + StandingGoblin(demo::kClicksGoblin, 240, 170) + LockedChestAndKey();
    PutDemoFile(std::string("Levels/") + demo::kClicksMap + ".kiv", Green(640, 480, parts));
}

void WriteMultiplayerStart()
{
    // Every hosted game starts on this map, by its name; its first load takes the host's hero on
    // to the town's start, where the players who join then arrive beside him. The green is not
    // come back to.
    const std::string toTown = DemoObject("CRelocateAction", DemoLine("Who To Switch", "Player1") +
                                                                  DemoLine("New Map Name", demo::kTownMap) +
                                                                  DemoLine("New Location", demo::kTownStart) +
                                                                  DemoLine("Return to map", "never") +
                                                                  DemoLine("Ignore Party Ready Rules", "1"));
    PutDemoFile(std::string("Levels/") + demo::kMultiplayerStartMap + ".kiv",
                Green(512, 384, Region(demo::kTownStart, 256, 192, 8), DemoNested("First Load Action", toTown)));
}

void WriteFireballScene()
{
    const std::string parts = Region(demo::kFireballStart, 240, 240, 8) + StandingGoblin(demo::kNearGoblin, 290, 240) +
                              StandingGoblin(demo::kFarGoblin, 410, 240);
    PutDemoFile(std::string("Levels/") + demo::kFireballMap + ".kiv", Green(640, 480, parts));
}

// The road: the hero arrives on the trigger, which asks whether the party may leave and opens the
// world map for the way to the town.
void WriteRoad()
{
    const std::string travel = DemoObject("CGotoPointOfInterestOnWorldMapAction", DemoLine("Point Of Interest to go to", "Town"));
    const std::string parts = Region(demo::kRoadStart, 320, 240, 8, {TouchTrigger(40, travel)});
    PutDemoFile(std::string("Levels/") + demo::kRoadMap + ".kiv", Green(640, 480, parts, Affiliation("Road")));
}

}  // namespace

void WriteDemoMaps()
{
    WriteTown();
    WriteCrypt();
    WriteSwapMaps();
    WriteMultiplayerStart();
    WriteFireballScene();
    WriteClicksScene();
    WriteRoad();
}
