#pragma once
// The racing game's demo content: a small city of our own (4 x 4 blocks, its roads), one race in
// its arcade list ("Demo Sprint": ordered checkpoints, two laps, two opponents) and a night chase
// past a police car among its career races, one car and the police car, texture fonts drawn
// from the system's DejaVu font through FreeType, the strings the start-up, HUD and pause menu
// read, and sounds made with sox, packed into the archive the program mounts.
//
// Everything is made from numbers here and from those two fixed inputs, in a fixed order, and
// packed in path order with no time stamps: the same tools (and zlib) give the same bytes. A maker that
// cannot read its input answers false and says why on standard error. Not thread-safe (FreeType
// and the effects writer are called from the caller's thread only).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Members by path below the game folder (forward slashes), kept in path order.
using vlDemoFiles = std::map<std::string, std::string>;

// The names the demo's members and the tests that run it agree on.
constexpr const char* kDemoCity = "losangeles";   // city 0
constexpr const char* kDemoRace = "demo_sprint";  // shown as "Demo Sprint"
constexpr const char* kDemoCar  = "vp_escort";    // slot 0 of the car table
constexpr const char* kDemoBike = "vp_cbr929a";   // slot 6 of the car table, a two-wheeler with its rider
constexpr const char* kDemoPoliceCar = "vp_cop_l";   // slot 29 of the car table, a police car
constexpr const char* kDemoFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The race: two laps round the block between the intersections at (100, 100) and (200, 200),
// its checkpoints on the corners (x, z) in this order, from a start at (130, 100) facing +x.
constexpr int   kDemoLaps = 2;
constexpr float kDemoLapCorners[4][2] = {{200, 100}, {200, 200}, {100, 200}, {100, 100}};
// The night chase: the lap once at midnight, a police car parked at (x, z) on the first street,
// 45 m ahead of the start and 6 m to the right of the player's line; the one race of the city's
// hookman kDemoChaseHookman, so the menus list it among the career races.
constexpr const char* kDemoChaseRace = "demo_chase";
constexpr const char* kDemoChaseHookman = "patrol";   // shown as "Night Patrol"
constexpr float       kDemoChasePolice[2] = {175, 94};
// The city's lamp on the lap's driving line (x, z): in the last street, 15 m before its corner.
constexpr float kDemoRouteLamp[2] = {100, 115};

// The city's bound and world, road network, race file, locale and unlocking rules.
void vlAddDemoCity(vlDemoFiles& files);
// The race editor's city bounds and map picture of the demo city.
void vlAddDemoRaceEditor(vlDemoFiles& files);
// The city's prop file with its prop types' bounds and archetypes.
void vlAddDemoProps(vlDemoFiles& files);
// The police helicopter's body and searchlight cone models, their texture and the lamp's settings.
void vlAddDemoHelicopter(vlDemoFiles& files);
// The demo race's police helicopter: its race-file section.
std::string vlDemoRaceHelicopters();
// The car: body and wheel models, pivots, bound and tune files, and its flat textures.
void vlAddDemoCar(vlDemoFiles& files);
// The police car kDemoPoliceCar: the demo car's parts in white with a light bar on its roof.
void vlAddDemoPoliceCar(vlDemoFiles& files);
// The motorcycle (two wheels, a gyro that wheelies) and its rider: rig, model and skins.
void vlAddDemoBike(vlDemoFiles& files);
// The front end's paged archive "ui_asyncx.dat" and the files beside it, with the car's and the
// bike's bodies, one wheel each and their textures from `files` under the names the front end
// asks for, into `loose`; their name indexes into `files` too.
void vlAddDemoFrontEndVehicles(vlDemoFiles& files, vlDemoFiles& loose);
// The front-end models of the car and the bike under the names the front end loads up front, from their
// models in `files`.
void vlAddDemoTurntableCar(vlDemoFiles& files);
// The string table "vlstrings".
void vlAddDemoStrings(vlDemoFiles& files);
// The string table file over the English entries (key, text): English and German.
std::string vlDemoStringTable(const std::vector<std::pair<std::string, std::string>>& english);
// The save games' strings, into the entries (key, text) of the string table.
void vlAddDemoSaveStrings(std::vector<std::pair<std::string, std::string>>& entries);
// The race editor's panel, menus, help, buttons, message boxes and race options.
void vlAddDemoRaceEditorStrings(std::vector<std::pair<std::string, std::string>>& entries);
// The option screens' strings (cheat codes, language), into the entries of the string table.
void vlAddDemoOptionScreenStrings(std::vector<std::pair<std::string, std::string>>& entries);
// The controller configuration's names of the controls and of the inputs bound to them.
void vlAddDemoControlNames(std::vector<std::pair<std::string, std::string>>& entries);
// The option screens' credits and pictures; after vlAddDemoMenuArt, whose row icon they share.
void vlAddDemoOptionScreenFiles(vlDemoFiles& files);
// The English texts of the keys a player reads on the demo's menus, replacing their stand-ins or
// added, in the entries (key, text) of the string table.
void vlAddDemoMenuTexts(std::vector<std::pair<std::string, std::string>>& entries);
// The picture shown while the front end loads again after a race.
void vlAddDemoFrontEndLoadPicture(vlDemoFiles& files);
// The texture fonts, drawn from the TrueType font at `fontFile`.
bool vlAddDemoFonts(vlDemoFiles& files, const std::string& fontFile);
// The sound banks and the streams archive; sox writes its sounds into `scratch`.
bool vlAddDemoSounds(vlDemoFiles& files, const std::string& scratch);
// The legal screen, loading cards and front-end frame pictures into `files`; the start-up
// movies and the icon file, which the game reads beside its archive, into `loose`.
bool vlAddDemoScreens(vlDemoFiles& files, vlDemoFiles& loose, const std::string& fontFile);
// The main menu's and race options' icons, the on-screen keyboard's parts and the title's side
// pictures.
void vlAddDemoMenuArt(vlDemoFiles& files);
// The player list's car arrows and the lists' connection icons ("ui_ping_unknown" is the option
// screens').
void vlAddDemoListIcons(vlDemoFiles& files);
// The title screen's layout: where its two side pictures stand.
void vlAddDemoTitleLayout(vlDemoFiles& files);
// The layouts of the save-game list, the main menu and the race options.
void vlAddDemoMenuLayouts(vlDemoFiles& files);
// The network room's layout: race description, chat box, player list and countdown apart.
void vlAddDemoRoomLayout(vlDemoFiles& files);
// The perimeter's tune file: the flare on the title and where its nine button labels stand.
void vlAddDemoPerimeterLayout(vlDemoFiles& files);
// The front end's smoke behind the menus: its size and coloured sources.
void vlAddDemoSmokeTune(vlDemoFiles& files);
// The effects' textures, models and tune files (vlWriteEffectsContent), read back from `scratch`.
bool vlAddEffectsContent(vlDemoFiles& files, const std::string& scratch);

// An uncompressed 32-bit Targa picture, top row first; argb(x, y) gives 0xAARRGGBB.
std::string vlDemoTarga(int width, int height, const std::function<std::uint32_t(int x, int y)>& argb);
// A zip archive of the members in path order, with zeroed times; each member deflated at zlib's
// best compression where that makes it smaller, else stored (the same zlib gives the same bytes).
std::string vlPackZip(const vlDemoFiles& files);
// Every maker above, in order: the archive's members into `files`, and the files the game reads
// beside its archive (the stream archives, movies, icon file) into `loose`, the archive itself
// ("assets_d.dat") last. False (and a report) when a maker fails.
bool vlMakeDemoFiles(vlDemoFiles& files, vlDemoFiles& loose, const std::string& scratch, const std::string& fontFile);
