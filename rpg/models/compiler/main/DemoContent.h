#pragma once
// The demo adventure's content, written by qurn_demo_generator into the mounted data folder, one
// writer per kind: pictures, figures (authored and compiled models and sequences), the rules'
// text objects, the sounds and the maps. The names below are the ones the content files refer
// to each other by, and the ones the end-to-end tests look for.
//
// Every writer is deterministic: the same bytes on every run and machine (the generator's own
// random numbers, fixed seeds). Writers report failures through DemoFiles.h. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CDemoCanvas;
class CFrame;

namespace demo {

// Maps and their places.
inline constexpr const char* kTownMap        = "Demo/Town";
inline constexpr const char* kCryptMap       = "Demo/Crypt";
inline constexpr const char* kTownStart      = "Start Here";
inline constexpr const char* kCryptArrival   = "Crypt Stairs";
inline constexpr const char* kCryptDoor      = "Crypt Door";
// The way back: the door at the head of the crypt's stairs, in its west, whose doorway takes the
// party up to the town's "Crypt Door Steps", just in front of the crypt door.
inline constexpr const char* kCryptStairsDoor = "Stairs Door";
inline constexpr const char* kTownFromCrypt   = "Crypt Door Steps";
inline constexpr int kCryptStairsDoorX = 170, kCryptStairsDoorY = 198;
// How far from the middle of its opening the way back takes a player character up: as far as
// the foot of the closed door at either end (the door is 60 pixels wide and 12 deep, a
// character 14 wide and 8 deep).
inline constexpr float kCryptStairsReach = 42.0f;
inline constexpr const char* kStartupSong    = "Demo Theme.ogg";
// Two small maps for level swapping: a gate on "Demo/A" and a way to "Demo/B", which A's party
// takes with A written to its temporary file; B's arrival is "Player1", A's way back "From B".
inline constexpr const char* kMapA           = "Demo/A";
inline constexpr const char* kMapB           = "Demo/B";
inline constexpr const char* kMapAStart      = "A Start";
inline constexpr const char* kMapAGate       = "Gate";
inline constexpr const char* kMapAFromB      = "From B";
inline constexpr const char* kMapBArrival    = "Player1";

// The map on which a network game hosted from the command line or the host options starts: a
// small green whose first load takes the host on to the town's kTownStart.
inline constexpr const char* kMultiplayerStartMap = "Multiplayer/Multiplayer Start";

// The fireball scene: the hero at its start with a goblin 50 and one 170 pixels east of him;
// the fireball spell, its icon, the wand that casts it and the ball of fire it sends.
inline constexpr const char* kFireballMap    = "Demo/Fireball";
inline constexpr const char* kFireballStart  = "Fireball Start";
inline constexpr const char* kFireballSpell  = "Fireball";
inline constexpr const char* kFireballWand   = "Fireball Wand";
inline constexpr const char* kFireballIcon   = "Fireball Icon";
inline constexpr const char* kNearGoblin     = "Near Goblin";
inline constexpr const char* kFarGoblin      = "Far Goblin";

// The mouse's scene: the hero at its start (240, 300), an L-shaped wall east of him (a column
// from (360, 160) down to (376, 400) and a foot east to 520), the sword on the ground at
// (180, 380), a standing goblin at (240, 170), a locked chest and, on the ground, its key.
inline constexpr const char* kClicksMap      = "Demo/Clicks";
inline constexpr const char* kClicksStart    = "Clicks Start";
inline constexpr const char* kClicksSword    = "Sword";
inline constexpr const char* kClicksGoblin   = "Clicks Goblin";
inline constexpr const char* kClicksChest    = "Locked Chest";
inline constexpr const char* kClicksKey      = "Chest Key";
inline constexpr int         kClicksChestX = 140, kClicksChestY = 250;
inline constexpr int         kClicksKeyX = 300, kClicksKeyY = 385;

// The road: a small green whose start stands on a trigger that opens the world map for travel to
// the town; the points of interest of the world map (entry 0 of the list stands for none).
inline constexpr const char* kRoadMap        = "Demo/Road";
inline constexpr const char* kRoadStart      = "Road Start";
inline constexpr const char* kNoPoint        = "Anywhere";
// The world map's icons of the town and the road, in screen pixels.
inline constexpr int kTownIconX = 330, kTownIconY = 270;
inline constexpr int kRoadIconX = 250, kRoadIconY = 380;

// The automap: where it stands in its window, its size and its zoom limit (map pixels per automap
// pixel), by which the town's overview picture is prepared.
inline constexpr int kAutoMapX = 13, kAutoMapY = 17;
inline constexpr int kAutoMapWidth = 155, kAutoMapHeight = 95;
inline constexpr int kAutoMapZoom = 10;

// The quest the town's first load starts, and the journal state it starts on.
inline constexpr const char* kQuest           = "Lost Sword";
inline constexpr const char* kQuestStartState = "FindSword";
inline constexpr const char* kSmithTree       = "Smith";
inline constexpr const char* kSmithNode       = "Sword";
inline constexpr const char* kGreetingNode    = "Greeting";  // the crypt door's balloon
inline constexpr const char* kQuestReturnState = "Return";   // the sword found

// The smith in person, in the town's north-west: a click on him talks about his sword. Until the
// quest begins he asks again (his first reply takes it on and gives an advance of gold); while
// the hero looks he waits; once the hero carries the sword the first reply hands it over, which
// completes the quest and pays the reward. The sword lies in the chest in the crypt's east.
inline constexpr const char* kSmith          = "Smith";
inline constexpr const char* kSmithSword     = "Smith Sword";   // the item's file name
inline constexpr const char* kCryptChest     = "Crypt Chest";
inline constexpr int kSmithX = 200, kSmithY = 200;
inline constexpr int kCryptChestX = 880, kCryptChestY = 260;
inline constexpr int kSmithAdvance = 25, kSmithReward = 50;
inline constexpr int kDraughtHealing = 20;  // hit points a healing draught gives back

// The trade on the town's square: the trader, the part that keeps his stock (five healing
// draughts and five rusty daggers each restock), his farewell and a pile of gold coins on the
// grass south-west of the hero's start.
inline constexpr const char* kTrader              = "Trader";
inline constexpr const char* kTraderStock         = "Trader Stock";
inline constexpr const char* kTraderTree          = "Trader";
inline constexpr const char* kTraderFarewellNode  = "Farewell";
inline constexpr const char* kGoldPile            = "Gold Pile";
inline constexpr int kTraderX = 760, kTraderY = 520;
inline constexpr int kGoldPileX = 480, kGoldPileY = 620;

// The main menu: the centre of its eye and the column of its buttons, in menu pixels.
inline constexpr int kMenuEyeX = 200, kMenuEyeY = 250;
inline constexpr int kMenuButtonsX = 600, kMenuButtonsY = 200;

// What the character creator offers a custom character: the playable race (race 2), its racial
// trait that every character may take, and the three spirits in list order (entries 1 to 3).
inline constexpr const char* kCreationRace        = "Human";
inline constexpr const char* kCreationRacialTrait = "Keen Eyes";
inline constexpr const char* kCreationSpirits[3]  = {"Bear", "Hawk", "Wolf"};

// The screen depth every compiled file is made for.
inline constexpr unsigned kBits = 16;

}  // namespace demo

// Intro picture, menu background, the main menu's scene, the walk-here cursor, the windows' body
// texture, loading picture, ground textures.
void WriteDemoPictures();
// The figures' models (hero, goblin, door, loot) and their compiled files.
void WriteDemoFigures();
// Rules, fonts, categories, damage types, races, skills, attributes, items, levels, game types,
// the skin theme and the other lists start-up reads.
void WriteDemoRules();
// The ready-made characters the creator offers and players without a character are given.
void WriteDemoReadyMadeCharacters();
// The inventory item text of a weapon of one physical damage range (pixels of reach, hit points).
std::string DemoWeapon(const char* name, float range, float minimum, float maximum);
// What a goblin leaves when it dies: the action that drops one item of its loot list.
std::string DemoGoblinLootAction();
// The creator's choices for a custom character: a playable race with its racial traits, general
// traits, spirits and skills that can be tagged.
void WriteDemoCreationChoices();
// The quest "Lost Sword" with its three journal states.
void WriteDemoQuests();
// The action that activates the quest's state, by default its first ("FindSword").
std::string DemoQuestStartAction(const char* state = demo::kQuestStartState);
// The canvas converted to the screen depth (dithered or not) and, when asked, run-length packed.
std::unique_ptr<CFrame> CompileDemoPicture(const CDemoCanvas& canvas, bool dither, bool pack);
// A compiled sequence of the list: `count` frames painted on canvases of one size, each drawn
// with its top left at (x, y) from the hot spot.
void PutDemoSequence(const char* list, const char* name, float fps, std::int16_t x, std::int16_t y, int count, int width,
                     int height, const std::function<void(CDemoCanvas&, int)>& paint);
// The cursors the interaction types show over their objects, and the list's placeholder entry 0.
void WriteDemoInteractionCursors();
// The HUD's pictures: the lower HUD's background, the stat bar's buttons, gauges and crest, and
// the minimal HUD's symbols.
void WriteDemoHud();
// The inventory, merchant and character windows' backgrounds, the attributes page's borders, and
// the item buttons' skin theme and state backgrounds.
void WriteDemoSideWindowPictures();
// The tree "Smith", whose first reply starts the quest, and the action the town runs on its first
// load: the crypt door's balloon, then the smith's question; the dialogue display options and the
// log window's tab pictures.
void WriteDemoDialogs();
std::string DemoSmithTalkAction();
// The smith standing in the town, whose click starts the conversation that suits the quest.
std::string DemoSmithPart();
// The crypt's chest: a click opens it, gives the hero the smith's sword and moves the quest on.
std::string DemoCryptChestPart();
// The gold coins (money when picked up), the merchants' "Buy Price" and "Sell Price" and the
// trader's dialogue tree.
void WriteDemoTrade();
// The town's trade parts: the trader, his stock and the gold pile.
std::string DemoTradeParts();
// The music loop, the effects and the voice-over.
void WriteDemoSounds();
// "Demo/Town" (with its automap picture) and "Demo/Crypt", joined by the crypt door; "Demo/A" and
// "Demo/B"; the road.
void WriteDemoMaps();
// The automap's options and window pictures; the world map's pictures and points of interest.
void WriteDemoMapWindows();
// The HUD's right-hand panels: the button bar's buttons and background, the help page.
void WriteDemoHudPanels();
