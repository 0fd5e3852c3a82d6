// The main menu's form: every row, its items, variables, images and successors, built once
// from the city data, the vehicle table, the devices, the display modes and the audio drivers.

#include <cstdio>
#include <cstring>

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/frontend/cars/FeCarFiles.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/text/StringTable.h"

namespace {
using Group = vlFeMainMenu::Group;
// The index is the city number the rows use. Each name completes the text key, the icon and the
// image of its city, so "paris" gives "CM_paris", "ui_icon_paris" and "ui_img_paris".
constexpr const char* kCityNames[vlFeMainMenu::kMenuCities] = {"losangeles", "paris", "tokyo"};
// The two race types that the battle rows accept. They are compared with the raceType of the city
// data and are also the values of the battle mode items, so BattleModeVar holds a race type.
constexpr int         kRaceTypeCtf = 10;
constexpr int         kRaceTypeDetonation = 11;
constexpr const char* kEquipment[] = {"act", "aem", "american_products", "area51", "autometer", "compcams", "edelbrock", "enkei",
                                      "intrax", "jepistons", "powertone", "stillen", "tenzo", "weld", "zex", "baurtwell"};

// Ties a battle race, by its exact name in the city data, to the map image shown for it.
struct BattleMap {
    const char* race;
    const char* image;
};
// A "bt" race and the "ctf" race on the same map share one image. A race whose name is not in this
// table gets its item but no map image.
constexpr BattleMap kBattleMaps[] = {
    {"lamarc_Battle_modes_la_bt_full", "ui_img_bm_la_fullmap"}, {"lamarc_Battle_modes_la_ctf_full", "ui_img_bm_la_fullmap"},
    {"lamarc_Battle_modes_la_bt_ghetto", "ui_img_bm_la_ghetto"}, {"lamarc_Battle_modes_la_ctf_ghetto", "ui_img_bm_la_ghetto"},
    {"lamarc_Battle_modes_la_bt_hollywood", "ui_img_bm_la_hollywood"},
    {"lamarc_Battle_modes_la_ctf_hollywood", "ui_img_bm_la_hollywood"},
    {"lamarc_Battle_modes_la_bt_industrial", "ui_img_bm_la_industrial"},
    {"lamarc_Battle_modes_la_ctf_industrial", "ui_img_bm_la_industrial"},
    {"pariswingbeta_Battle_modes_BT_Paris", "ui_img_bm_paris_fullmap"},
    {"pariswingbeta_Battle_modes_CTF_Paris", "ui_img_bm_paris_fullmap"},
    {"pariswingbeta_Battle_modes_BT_LeftBank", "ui_img_bm_paris_lftbank"},
    {"pariswingbeta_Battle_modes_CTF_LeftBank", "ui_img_bm_paris_lftbank"},
    {"pariswingbeta_Battle_modes_BT_Montmarte", "ui_img_bm_paris_montmarte"},
    {"pariswingbeta_Battle_modes_CTF_Montmarte", "ui_img_bm_paris_montmarte"},
    {"pariswingbeta_Battle_modes_BT_Rightbank", "ui_img_bm_paris_rtbank"},
    {"pariswingbeta_Battle_modes_CTF_Rightbank", "ui_img_bm_paris_rtbank"},
    {"tokyowing_Battle_modes_bt_full", "ui_img_bm_tokyo_full"}, {"tokyowing_Battle_modes_ctf_full", "ui_img_bm_tokyo_full"},
    {"tokyowing_Battle_modes_bt_imperialpalace", "ui_img_bm_tokyo_Imperial"},
    {"tokyowing_Battle_modes_ctf_imperialpalace", "ui_img_bm_tokyo_Imperial"},
    {"tokyowing_Battle_modes_bt_shibuya", "ui_img_bm_tokyo_Shibuya"}, {"tokyowing_Battle_modes_ctf_shibuya", "ui_img_bm_tokyo_Shibuya"},
    {"tokyowing_Battle_modes_bt_wharf", "ui_img_bm_tokyo_warf"}, {"tokyowing_Battle_modes_ctf_wharf", "ui_img_bm_tokyo_warf"},
};

// Returns null when the table lacks the key or the entry has no text, so callers have to test the
// result before reading it.
const std::uint16_t* Text(const char* key)
{
    const txtStringEntry* entry = STRINGTABLE.Exists(key) ? STRINGTABLE.Get(key) : nullptr;
    return entry && entry->text ? entry->text : nullptr;
}

// The string-table text of `prefixKey` followed by the text of `key`, as a wide text of at most 79
// characters; `out` holds 80.
void JoinTexts(std::uint16_t (&out)[80], const char* prefixKey, const char* key)
{
    // One counter runs over both parts, so the second text starts where the first ended. A part
    // without text adds nothing, and a prefix of 79 characters leaves no room for the name.
    int n = 0;
    for (const std::uint16_t* part : {Text(prefixKey), Text(key)})
        for (; part && *part && n < 79; ++part)
            out[n++] = *part;
    // The loop stops at 79, so the terminator fits in the last element even when the text was cut.
    out[n] = 0;
}

// Without a progress manager every car counts as unlocked, so the vehicle rows can be built before
// or without a career.
bool IsUnlocked(int car)
{
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    return !progress || progress->GetUnlocking().IsVehicleUnlocked(car);
}

// Follows the same rule as IsUnlocked: no progress manager means that every race is available.
bool RaceUnlocked(int city, int race)
{
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    return !progress || progress->GetUnlocking().IsRaceAvailable(city, race);
}

// Adds an item whose text is a key; "<key>_Help" becomes its help when the table has it.
Group::Entry& Add(Group* g, const char* key, const char* icon, int value, Group* next, int second = -1)
{
    // The entry is handed back so that a caller can go on with its item, to disable it or to keep
    // it. `second` is the number that pairs an item with its image in AddImage; the default of -1
    // is for rows that show one image for all items.
    return g->AddItem(key, icon, value, next, second, true);
}
}  // namespace

// Creates a row and gives it to the caller, which stores it in m_rows. `order` and `imageSet` go
// straight to the group; the same `imageSet` has to be used in the row's AddImage calls, or its
// images belong to another row.
Group* vlFeMainMenu::NewGroup(int order, std::uint32_t imageSet, const char* variable, const char* helpKey, bool fastArrows)
{
    Group* g = new Group(order, imageSet, helpKey);
    // Rows without a variable, such as the game, effect and resolution rows, are not bound to any;
    // most of those report a choice through a selection callback instead.
    if (variable)
        g->BindVariableByName(variable, false);
    g->SetSidewaysChoice(fastArrows);
    return g;
}

void vlFeMainMenu::AddImage(std::uint32_t imageSet, int key, const char* texture)
{
    // The key matches the second value of an item, not its value or its position in the row. A key
    // of -1 is used for an image that belongs to the row as a whole.
    m_rows->bigIcons->AddIcon(static_cast<int>(imageSet), texture, vlFeBigIcons::kRegular, key);
}

// Builds the rows from the back of the menu to the front. An item takes its successor as a plain
// pointer at the moment it is added, so a row has to exist before another one names it; calling
// the steps in another order would store null successors. m_rows must already hold its bigIcons,
// vehicles and carStats objects.
void vlFeMainMenu::CreateMenus(vlUiFlowControl* flow)
{
    Rows& r = *m_rows;
    // Comes first because the career item and the network rows name vehicle rows as successors.
    CreateVehicleGroups(2500);
    r.singlePlayerCount = NewGroup(2500, kSetSinglePlayerCount, "NumberOfPlayersVar");
    Add(r.singlePlayerCount.Get(), "CM_1_Players", "ui_icon_1players", 1, nullptr);

    r.raceSettings = NewGroup(2000, kSetRaceSettings, "IsRaceCustomizedVar");
    // Both items have a null successor, so the row that follows is chosen by this callback.
    r.raceSettings->SetSuccessorCallback(&RaceSettingsSuccessor, this);
    Add(r.raceSettings.Get(), "CM_Race_Settings_Default", "ui_icon_generalsettings", 0, nullptr, 0);
    Add(r.raceSettings.Get(), "CM_Race_Settings_Custom", "ui_icon_customsettings", 1, nullptr, 1);
    AddImage(kSetRaceSettings, 0, "ui_img_defaultsettings");
    AddImage(kSetRaceSettings, 1, "ui_img_customraceoptions");

    // Has to be built before CreateArcadeGroups, which makes this row the successor of the race
    // editor item.
    r.raceEditorSlots = NewGroup(500, kSetRaceEditorSlots, "RaceEditorRaceVar", "CM_RaceEditorSlotSelection_Grp_Help");
    r.raceEditorSlots->SetSuccessorCallback(&RaceEditorRacesSuccessorCallback, this);
    for (int slot = 0; slot < kRaceEditorSlots; ++slot) {
        char icon[32];
        // Slots count from 0 and their icons from 1: slot 0 shows "ui_icon_race1" while its value
        // stays 0.
        std::snprintf(icon, sizeof icon, "ui_icon_race%d", slot + 1);
        r.raceEditorSlots->AddItemWithText("", icon, slot, nullptr, -1, false);
    }
    AddImage(kSetRaceEditorSlots, -1, "ui_img_slotraceeditor");

    // Precedes the network step, because both the LAN host item and the internet host item lead to
    // the city row.
    CreateCitySelectGroup(200);
    CreateArcadeGroups();
    CreateNetworkGroups();
    CreateOptionsGroups();

    // Built last, since its items point at rows from all the steps above.
    r.first = NewGroup(100, kSetFirst, "MainSelectionVar", nullptr, true);
    r.first->SetFocusCallback(&FirstRowFocus, this);
    r.first->SetSelectionChangedCallback(&FirstRowChanged, this);
    r.first->SetSelectionChangingCallback(&FirstRowChanging, this);
    // Career stands first in the row but has the second value 1, and it is shown disabled.
    Add(r.first.Get(), "CM_Career", "ui_icon_career", kFeCareer, r.singlePlayerVehicles.Get(), 1).item->SetDisabled(true);
    Add(r.first.Get(), "CM_Arcade", "ui_icon_arcade", kFeArcade, r.city.Get(), 0);
    // With the "nonet" argument only this item is left out. The network rows behind it are still
    // built, but the first row no longer leads to them.
    if (!argIsSet("nonet"))
        Add(r.first.Get(), "CM_Networking", "ui_icon_network", kFeNetwork, r.networkType.Get(), 2);
    // Shares the city row with Arcade and with both ways of hosting a game. One fixed successor
    // could not suit them all, so the city row takes its successor from a callback.
    Add(r.first.Get(), "CM_Race_Editor", "ui_icon_raceditor", kFeRaceEditor, r.city.Get(), 3);
    Add(r.first.Get(), "CM_Options", "ui_icon_options", 4, r.options.Get(), 4);
    // Ordered by second value, not by the order of the items: index 0 is arcade and index 1 is
    // career, although career was added first. Sorting this list like the row would swap their
    // images.
    const char* firstImages[] = {"ui_img_arcade", "ui_img_career", "ui_img_networking", "ui_img_raceeditor", "ui_img_options",
                                 "ui_img_options"};
    for (int key = 0; key < 6; ++key)
        AddImage(kSetFirst, key, firstImages[key]);

    // The flow is given only the first row; the others are reached through successors and
    // callbacks.
    flow->SetFirstGroup(r.first.Get());
    // Both icon sets are prepared after the last AddImage and AddIcon call of the build, so icons
    // have to be added above this point.
    r.bigIcons->PrepareForUsage();
    r.vehicles->PrepareForUsage();
}

// Fills four vehicle rows in one pass over the cars. Three of them write VehiclePlayer1Var, so the
// first player's car is in the same variable whichever of these rows was used; only the second
// player's row has its own.
void vlFeMainMenu::CreateVehicleGroups(int order)
{
    Rows& r = *m_rows;
    r.singlePlayerVehicles = NewGroup(order, kSetVehicles, "VehiclePlayer1Var", "CM_vehicles_single_player_Help");
    r.arcadeVehicles = NewGroup(order, kSetVehicles, "VehiclePlayer1Var", "CM_vehicles_single_player_Help");
    r.player2Vehicles = NewGroup(order, kSetVehicles, "VehiclePlayer2Var", "CM_vehicles_multiplayer_player_2_Help");
    r.player1Vehicles = NewGroup(order, kSetVehicles, "VehiclePlayer1Var", "CM_vehicles_multiplayer_player_1_Help");
    // With two players, the first player's choice is followed by the second player's row.
    r.player1Vehicles->SetSuccessorGroup(r.player2Vehicles.Get());
    struct RowPrefix {
        Group*      row;
        const char* prefix;
    };
    // The prefix is joined in front of the car's name, which lets the two multiplayer rows say
    // whose car is being chosen. The rows must exist by now, because their pointers are copied
    // here.
    const RowPrefix rows[] = {{r.singlePlayerVehicles.Get(), "CM_VehiclePrefix"}, {r.arcadeVehicles.Get(), "CM_VehiclePrefix"},
                              {r.player1Vehicles.Get(), "CM_VehiclePrefix_player_1"},
                              {r.player2Vehicles.Get(), "CM_VehiclePrefix_player_2"}};
    for (int car = 0; car < kCarCount; ++car) {
        // A car number may have no name; the null is replaced because the %s formats below need a
        // valid string.
        const char* id = vlCarNames.names[car] ? vlCarNames.names[car] : "";
        char        key[80], icon[80], help[96];
        std::snprintf(key, sizeof key, "CM_%s", id);
        std::snprintf(icon, sizeof icon, "ui_icon_%s", id);
        std::snprintf(help, sizeof help, "CM_%s_Help", id);
        const bool locked = !IsUnlocked(car);
        const bool inFiles = vlFeCarInFiles(car);
        for (const RowPrefix& row : rows) {
            // A car that is not in the files is left out of all four rows. The single player row
            // also leaves out cop cars and car 28, which the other three rows still offer.
            if (!inFiles || (row.row == r.singlePlayerVehicles.Get() && (vlConfig::IsCopCar(car) || car == 28)))
                continue;
            std::uint16_t text[80];
            JoinTexts(text, row.prefix, key);
            // Each row needs its own item, because the text differs by prefix. The item is handed
            // over to the row by AddEntry and is not deleted here.
            auto* item = new vlUiFlowControl::Item;
            item->SetName(text, true);
            item->SetIcon(icon);
            item->SetValue(car);
            // The second value is the car number, the same key under which the car's picture is
            // added below.
            item->SetSecondValue(car);
            // The help key is set only when the table has it; otherwise the item gets null.
            item->SetHelpKey(STRINGTABLE.Exists(help) ? help : nullptr);
            // A locked car stays visible in the row as a disabled item. It is not left out like a
            // car without files.
            item->SetDisabled(locked);
            row.row->AddEntry(item, nullptr);
        }
        // Runs for every car number, including cars that no row took, so pictures and stats can be
        // looked up by car number without gaps.
        r.vehicles->AddIcon(kSetVehicles, id, 0, car);
        r.carStats->AddCar(id, car);
    }
    for (const char* maker : kEquipment)
        r.carStats->AddEquipment(maker);
}

void vlFeMainMenu::CreateCitySelectGroup(int order)
{
    Rows& r = *m_rows;
    r.city = NewGroup(order, kSetCity, "CityVar");
    // The items have no successor of their own; the callback picks the next row, because several
    // modes pass through this one.
    r.city->SetSuccessorCallback(&CitySelectSuccessorCallback, this);
    r.city->SetSelectionChangingCallback(&CityChanging, this);
    for (int city = 0; city < kMenuCities; ++city) {
        char key[64], icon[64], image[64];
        std::snprintf(key, sizeof key, "CM_%s", kCityNames[city]);
        std::snprintf(icon, sizeof icon, "ui_icon_%s", kCityNames[city]);
        std::snprintf(image, sizeof image, "ui_img_%s", kCityNames[city]);
        // The texture is fetched only to learn whether the icon exists and is released at once.
        // Below, the pointer is just tested for null and must not be used as a texture.
        gfxTexture* texture = gfxGetTexture(icon, false, true);
        if (texture)
            gfxReleaseTexture(texture);
        // A city without its own icon falls back to "ui_icon_network". Only city 0 can be chosen;
        // the other two are listed as disabled.
        Add(r.city.Get(), key, texture ? icon : "ui_icon_network", city, nullptr, city).item->SetDisabled(city != 0);
        AddImage(kSetCity, city, image);
    }
}

// Builds the race type row of each city, together with the rows it leads to. An item for cruise,
// battle or career races appears only if the matching step below produced something for that city.
void vlFeMainMenu::CreateArcadeGroups()
{
    Rows& r = *m_rows;
    const vlCityData* data = vlCityData::GetInstance();
    for (int city = 0; city < kCities; ++city) {
        // These steps read the city data without testing the instance, so this check is their
        // precondition. They also have to run before the race type row, which uses the rows and
        // the cruise item they leave in m_rows.
        if (data) {
            CreateArcadeRaceGroups(city);
            CreateBattleModeGroups(city);
            CreateCareerGroups(city);
        }
        // Each city has its own image set, offset by the city number, so the set numbers after
        // kSetRaceType must stay free for all kCities cities.
        const auto set = static_cast<std::uint32_t>(kSetRaceType + city);
        Group*     row = NewGroup(1000, set, "ArcadeRaceTypeVar", nullptr, true);
        r.raceType[city] = row;
        // The cruise item was made by CreateArcadeRaceGroups but belongs in this row. It has no
        // race row behind it, so it gets RaceSuccessor directly, the callback that the race rows
        // use.
        if (r.cruiseItems[city]) {
            row->AddEntryWithCallback(r.cruiseItems[city].Get(), &RaceSuccessor, this);
        }
        Add(row, "CM_Arcade_Original_Races", "ui_icon_arcaderace", kFeCityRace, r.arcadeRaces[city].Get(), 1);
        if (r.battleMode[city])
            Add(row, "CM_Arcade_Battle_Modes", "ui_icon_battle", kFeBattle, r.battleMode[city].Get(), 4);
        // The editor's races are offered in city 0 only, and there the item is disabled.
        if (city == 0)
            Add(row, "CM_Arcade_Race_Editor_Races", "ui_icon_editorfiles", kFeEditorRace, r.raceEditorSlots.Get(), 3)
                .item->SetDisabled(true);
        if (r.hookmen[city])
            Add(row, "CM_Arcade_Career_Races", "ui_icon_careerrace", kFeHookmanRace, r.hookmen[city].Get(), 2);
        // Indexed by second value: cruise is 0, arcade races 1, career races 2, editor races 3 and
        // battle modes 4. Keys 5 and 6 are the second values that the battle mode row gives to its
        // two items.
        const char* images[] = {"ui_img_cruise", "ui_img_arcaderaces", "ui_img_careerraces", "ui_img_playerraces",
                                "ui_img_teambattles", "ui_img_capturetheflag", "ui_img_detonate"};
        for (int key = 0; key < 7; ++key)
            AddImage(set, key, images[key]);
    }
}

// Sorts the city's arcade list into one cruise item and a row of races. The caller has to make
// sure that the city data exists.
void vlFeMainMenu::CreateArcadeRaceGroups(int city)
{
    Rows&                   r = *m_rows;
    const vlCityData::City& data = vlCityData::GetInstance()->GetCity(city);
    const vlHookman&        list = data.hookmen[vlCityData::kArcadeGroup];
    // Counts only the races that reach the row, so skipped ones leave no gap in the icons. For a
    // list of cruise, A, an unreadable race, B and C, the positions are A 1, B 2 and C 3.
    int                     position = 0;
    // The count comes from the data, so it is limited by the size of the race array as well.
    for (int i = 0; i < list.raceCount && i < vlHookman::kMaxRaces; ++i) {
        const int race = list.races[i];
        // The range is checked before the number is used as an index into the race names and
        // races.
        if (race < 0 || race >= data.raceCount)
            continue;
        // A race whose file is missing or damaged is not offered: it could not load.
        if (!vlRaceBase::FileReads(vlNameOf(vlCityNames, city), data.raceNames[race].c_str())) {
            coreWarningf("vlFeMainMenu::CreateArcadeRaceGroups(): race '%s' does not read, left out",
                         data.raceNames[race].c_str());
            continue;
        }
        const int type = data.races[race].raceType;
        // The cruise race becomes an item of the race type row instead of an entry here. Its value
        // is kFeCruise, which does not tell the race, so the race number is kept in m_cruiseRace.
        // If a list holds two such races, the later one replaces the earlier.
        if (type == 0) {
            auto* item = new vlUiFlowControl::Item("CM_Arcade_Cruise_Race");
            item->SetHelpKey("CM_Arcade_Cruise_Race_Help");
            item->SetIcon("ui_icon_cruise");
            item->SetValue(kFeCruise);
            item->SetSecondValue(0);
            r.cruiseItems[city] = item;
            m_cruiseRace[city] = race;
            continue;
        }
        // Races of types 1 and 2 get no item and do not advance the position.
        if (type == 1 || type == 2)
            continue;
        // The row is created with the first race that needs it. A city without such races keeps an
        // empty arcadeRaces entry.
        if (!r.arcadeRaces[city]) {
            r.arcadeRaces[city] = NewGroup(500, static_cast<std::uint32_t>(kSetArcadeRaces + city), "RaceVar");
            r.arcadeRaces[city]->SetSuccessorCallback(&RaceSuccessor, this);
            AddImage(static_cast<std::uint32_t>(kSetArcadeRaces + city), -1, "ui_img_race");
        }
        char key[96], icon[32];
        std::snprintf(key, sizeof key, "CM_%s", data.raceNames[race].c_str());
        std::snprintf(icon, sizeof icon, "ui_icon_race%d", ++position);
        // The position was raised for the icon just above, so this leaves only the third listed
        // race enabled; in the example of A, B and C that is C.
        Add(r.arcadeRaces[city].Get(), key, icon, race, nullptr).item->SetDisabled(position != 3);
    }
}

// Splits the city's battle list into a capture-the-flag row and a detonation row, then puts a mode
// row in front of them. It has the same precondition as CreateArcadeRaceGroups.
void vlFeMainMenu::CreateBattleModeGroups(int city)
{
    Rows&                   r = *m_rows;
    const vlCityData::City& data = vlCityData::GetInstance()->GetCity(city);
    const vlHookman&        list = data.hookmen[vlCityData::kBattleGroup];
    // Each of the two rows numbers its own icons. A list of flag, detonation, flag gives the
    // positions 1, 1 and 2.
    int                     positions[2] = {};
    for (int i = 0; i < list.raceCount && i < vlHookman::kMaxRaces; ++i) {
        const int race = list.races[i];
        if (race < 0 || race >= data.raceCount)
            continue;
        const int type = data.races[race].raceType;
        if (type != kRaceTypeCtf && type != kRaceTypeDetonation) {
            // City data is a file: a race the battle rows cannot hold is left out.
            coreErrorf("vlFeMainMenu::CreateBattleModeGroups(): unhandled race type: %d", type);
            continue;
        }
        const bool ctf = type == kRaceTypeCtf;
        // A reference to the entry in m_rows, so creating the row below also stores it for the
        // mode row and for later races of the same type.
        Rows::GroupRef& row = ctf ? r.flagRaces[city] : r.detonationRaces[city];
        if (!row) {
            row = NewGroup(500, static_cast<std::uint32_t>((ctf ? kSetFlagRaces : kSetDetonationRaces) + city), "RaceVar");
            row->SetSuccessorCallback(&RaceSuccessor, this);
        }
        char key[96], icon[32];
        std::snprintf(key, sizeof key, "CM_%s", data.raceNames[race].c_str());
        const int position = ++positions[ctf ? 0 : 1];
        std::snprintf(icon, sizeof icon, "ui_icon_race%d", position);
        // Combines city and race into one number that differs between cities as long as race
        // numbers stay below 65536: city 2 and race 5 give 131077. The item and its map image must
        // use the same number.
        const int second = city * 65536 + race;
        // Only the first flag race is enabled. Detonation races are not disabled here; the mode
        // item that leads to them is.
        Add(row.Get(), key, icon, race, nullptr, second).item->SetDisabled(ctf && position > 1);
        for (const BattleMap& map : kBattleMaps)
            if (data.raceNames[race] == map.race)
                AddImage(row->GetId(), second, map.image);
    }
    // With neither row there is nothing to choose. battleMode stays empty, and CreateArcadeGroups
    // then leaves out its battle item.
    if (!r.flagRaces[city] && !r.detonationRaces[city])
        return;
    // Created after the loop, because its items need the finished race rows as successors.
    r.battleMode[city] = NewGroup(400, static_cast<std::uint32_t>(kSetBattleMode + city), "BattleModeVar");
    if (r.flagRaces[city])
        Add(r.battleMode[city].Get(), "CM_Battle_Mode_Capture_The_Flag", "ui_icon_captheflag", kRaceTypeCtf,
            r.flagRaces[city].Get(), 5);
    if (r.detonationRaces[city])
        Add(r.battleMode[city].Get(), "CM_Battle_Mode_Detonation", "ui_icon_detonate", kRaceTypeDetonation,
            r.detonationRaces[city].Get(), 6)
            .item->SetDisabled(true);
    for (int key : {5, 6})
        AddImage(r.battleMode[city]->GetId(), key, key == 5 ? "ui_img_capturetheflag" : "ui_img_detonate");
}

// Builds one row of hookmen for the city and, behind each hookman, a row with his races. A hookman
// can be chosen only if at least one of his races is available.
void vlFeMainMenu::CreateCareerGroups(int city)
{
    Rows&                   r = *m_rows;
    const vlCityData::City& data = vlCityData::GetInstance()->GetCity(city);
    // Limited to Rows::kHookmen, because h indexes hookmanRaces below. With no hookmen the
    // function leaves r.hookmen empty, and the career races item is not offered.
    const int               count = data.hookmanCount < Rows::kHookmen ? data.hookmanCount : Rows::kHookmen;
    if (count <= 0)
        return;
    const auto set = static_cast<std::uint32_t>(kSetHookmen + city);
    r.hookmen[city] = NewGroup(400, set, "RaceHookmenVar");
    for (int h = 0; h < count; ++h) {
        const vlHookman& hookman = data.hookmen[h];
        const char*      name = data.hookmanNames[h].c_str();
        // Sixteen set numbers are reserved per city: city 1 and hookman 3 give an offset of 19.
        // More than 16 hookmen in a city would run into the sets of the next one.
        const auto       raceSet = static_cast<std::uint32_t>(kSetHookmanRaces + city * 16 + h);
        Group*           races = NewGroup(500, raceSet, "RaceVar");
        r.hookmanRaces[city][h] = races;
        races->SetSuccessorCallback(&RaceSuccessor, this);
        AddImage(raceSet, -1, "ui_img_race");
        bool anyUnlocked = false;
        for (int i = 0; i < hookman.raceCount && i < vlHookman::kMaxRaces; ++i) {
            const int race = hookman.races[i];
            char      key[96], icon[32];
            // The range check protects the name lookup only. Unlike in the arcade list, an entry
            // out of range is not skipped, so the icon number always equals the place in the
            // hookman's list.
            std::snprintf(key, sizeof key, "CM_%s", race >= 0 && race < data.raceCount ? data.raceNames[race].c_str() : "");
            std::snprintf(icon, sizeof icon, "ui_icon_race%d", i + 1);
            // Collected over the whole list, because the hookman's own item is enabled or disabled
            // by it after the loop.
            const bool unlocked = RaceUnlocked(city, race);
            anyUnlocked = anyUnlocked || unlocked;
            Add(races, key, icon, race, nullptr).item->SetDisabled(!unlocked);
        }
        // Keeps the row from being empty. The loop did not run in this case, so anyUnlocked is
        // still false and the hookman that leads here is disabled.
        if (hookman.raceCount <= 0)
            races->AddItemWithText("No races defined for this hookman", "ui_icon_network", 0, nullptr, -1, false);
        char key[96], icon[96], image[96];
        std::snprintf(key, sizeof key, "HM_%s", name);
        std::snprintf(icon, sizeof icon, "ui_icon_ch_%s", name);
        std::snprintf(image, sizeof image, "ui_img_ch_%s", name);
        // The same packing as for battle races, here with the hookman number: city 1 and hookman 2
        // give 65538. It pairs the item with the portrait added below.
        const int second = city * 65536 + h;
        Group::Entry& entry = r.hookmen[city]->AddItem(key, icon, h, races, second, true);
        entry.item->SetDisabled(!anyUnlocked);
        AddImage(set, second, image);
    }
}

// Builds the rows for LAN and internet play. The city and vehicle rows must already exist, because
// hosting leads to the first and joining to the second.
void vlFeMainMenu::CreateNetworkGroups()
{
    Rows& r = *m_rows;
    r.networkPlayers = NewGroup(300, kSetNetworkPlayers, "NetworkNumberOfPlayersVar");
    r.networkPlayers->SetSuccessorCallback(&RaceTypeSuccessor, this);
    // The value of an item is the number of players itself, from 2 to 8, not its index in the row.
    for (int players = 2; players <= 8; ++players) {
        char key[32], icon[32];
        std::snprintf(key, sizeof key, "CM_%d_Players", players);
        std::snprintf(icon, sizeof icon, "ui_icon_%dplayers", players);
        Add(r.networkPlayers.Get(), key, icon, players, nullptr);
    }
    AddImage(kSetNetworkPlayers, -1, "ui_img_players");

    r.lanRole = NewGroup(150, kSetLanRole, "LANRoleVar", nullptr, true);
    Add(r.lanRole.Get(), "CM_LAN_Host_Game", "ui_icon_host", eLANRoleHost, r.city.Get(), 0);
    // Joining goes directly to the vehicle row, while hosting goes through the city row first.
    Add(r.lanRole.Get(), "CM_LAN_Join_Game", "ui_icon_join", eLANRoleJoin, r.arcadeVehicles.Get(), 1);
    AddImage(kSetLanRole, 0, "ui_img_host");
    AddImage(kSetLanRole, 1, "ui_img_join");

    // Writes the same variable as the race settings row, with the same values: 0 for default and 1
    // for custom.
    r.filter = NewGroup(2200, kSetFilter, "IsRaceCustomizedVar");
    r.filter->SetSuccessorGroup(r.arcadeVehicles.Get());
    Add(r.filter.Get(), "CM_Race_Filter_Default", "ui_icon_filters_off", 0, nullptr, 0);
    Add(r.filter.Get(), "CM_Race_Filter_Custom", "ui_icon_filters", 1, nullptr, 1);
    AddImage(kSetFilter, 0, "ui_img_filters_off");
    AddImage(kSetFilter, 1, "ui_img_filters");

    r.loggedOut = NewGroup(150, kSetLoggedOut, "InternetRoleVar");
    Add(r.loggedOut.Get(), "CM_Internet_Login", "ui_icon_network_start", 0, nullptr, 0);
    AddImage(kSetLoggedOut, 0, "ui_img_network_internet");

    // Stands for the logged-out row once a login exists. Both write InternetRoleVar, and their
    // values do not overlap: 0 there and 1, 2, 3 and 5 here.
    r.loggedIn = NewGroup(150, kSetLoggedIn, "InternetRoleVar", nullptr, true);
    Add(r.loggedIn.Get(), "CM_Internet_Logout", "ui_icon_network_logout", 1, nullptr, 1);
    Add(r.loggedIn.Get(), "CM_Internet_Join_Specific_Game", "ui_icon_joinspecific", 5, r.arcadeVehicles.Get(), 5);
    Add(r.loggedIn.Get(), "CM_Internet_Join_Game", "ui_icon_join", 3, r.filter.Get(), 3);
    Add(r.loggedIn.Get(), "CM_Internet_Host_Game", "ui_icon_host", 2, r.city.Get(), 2);
    // The keys are the second values given above, which equal the item values and not their order
    // in the row.
    for (auto [key, image] : {std::pair{1, "ui_img_network_logout"}, std::pair{2, "ui_img_host"}, std::pair{3, "ui_img_join"},
                              std::pair{5, "ui_img_network_specific"}})
        AddImage(kSetLoggedIn, key, image);

    r.networkType = NewGroup(120, kSetNetworkType, "NetworkTypeVar", nullptr, true);
    r.networkType->SetSuccessorCallback(&NetworkTypeSuccessor, this);
    // The two items are also kept in networkItems, LAN first, so they can be reached later without
    // searching the row.
    r.networkItems.push_back(Add(r.networkType.Get(), "CM_Network_LAN", "ui_icon_network_lan", eNetworkTypeLAN, nullptr, 0).item);
    r.networkItems.push_back(
        Add(r.networkType.Get(), "CM_Network_Internet", "ui_icon_network_internet", eNetworkTypeInternet, nullptr, 1).item);
    AddImage(kSetNetworkType, 0, "ui_img_network_lan");
    AddImage(kSetNetworkType, 1, "ui_img_network_internet");
    // Index 1 is the internet item, which is preselected when the network is active. Otherwise the
    // failure is logged and the row keeps its own initial selection.
    if (IsNetworkActive())
        r.networkType->SetSelectedIndex(1);
    else
        coreErrorf("netIO::IsAvailable() failed!");
}

// Builds four chains of rows, for game, audio, video and input devices, and then the options row
// that leads to the first row of each. Within a chain the last row is built first, so every row
// can be given its successor at once.
void vlFeMainMenu::CreateOptionsGroups()
{
    Rows& r = *m_rows;
    // Game rows, last first so that each can name the next.
    struct GameRow {
        Rows::GroupRef* row;
        const char*     image;
        // Room for the longest row, the cameras. Shorter rows leave the rest zeroed, and a null
        // key marks such an unused place in the loop below.
        struct {
            const char* key;
            const char* icon;
            int         value;
        } items[5];
    };
    // Subtitles stands last here and so becomes the first row on screen, followed by transmission,
    // mirror and so on down to the speedometer. The values are not uniform: "on" is 1 for
    // subtitles and the cinematic camera but 0 for the map rotation, mirror and transparency rows.
    const GameRow gameRows[] = {
        {&r.speedometer, "ui_img_speedometer",
         {{"CM_Speedometer_mph", "ui_icon_speedometer_m", 0}, {"CM_Speedometer_kph", "ui_icon_speedometer_k", 1}}},
        {&r.iconTransparency, "ui_img_icons_xray",
         {{"CM_Icon_Mode_Transparency_On", "ui_icon_on", 0}, {"CM_Icon_Mode_Transparency_Off", "ui_icon_off", 1}}},
        {&r.cinematicCamera, "ui_img_camera_cinematic",
         {{"CM_Cinematic_Camera_On", "ui_icon_on", 1}, {"CM_Cinematic_Camera_Off", "ui_icon_off", 0}}},
        {&r.defaultCamera, nullptr,
         {{"CM_Default_Camera_POV", "ui_icon_camera_pov", 0}, {"CM_Default_Camera_1", "ui_icon_camera_1", 1},
          {"CM_Default_Camera_2", "ui_icon_camera_2", 2}, {"CM_Default_Camera_3", "ui_icon_camera_3", 3},
          {"CM_Default_Camera_4", "ui_icon_camera_4", 4}}},
        {&r.miniMap, "ui_img_rotate_map",
         {{"CM_Mini_Map_Rotation_On", "ui_icon_on", 0}, {"CM_Mini_Map_Rotation_Off", "ui_icon_off", 1}}},
        {&r.mirror, "ui_img_rearview",
         {{"CM_Mirror_On", "ui_icon_on", 0}, {"CM_Mirror_Off", "ui_icon_off", 1}, {"CM_Mirror_Auto", "ui_icon_auto", 2}}},
        {&r.transmission, "ui_pc_img_transmission",
         {{"CM_Transmission_manual", "ui_pc_icon_transmission_manual", 0},
          {"CM_Transmission_auto", "ui_pc_icon_transmission_automatic", 1}}},
        {&r.subtitles, "ui_img_subtitles",
         {{"CM_Movie_Subtitles_On", "ui_icon_on", 1}, {"CM_Movie_Subtitles_Off", "ui_icon_off", 0}}},
    };
    Group* next = nullptr;
    // The eight rows take the sets from kSetGame + 7 down to kSetGame. A row added to the table
    // needs this start raised by one, or the last row would fall below kSetGame.
    std::uint32_t set = kSetGame + 7;
    for (const GameRow& spec : gameRows) {
        Group* row = NewGroup(300, set, nullptr);
        *spec.row = row;
        // Transmission differs from the other game rows in having its own change callback.
        const bool transmission = spec.row == &r.transmission;
        row->SetSelectionChangedCallback(transmission ? &TransmissionChanged : &GameRowChanged, this);
        for (const auto& item : spec.items)
            if (item.key)
                Add(row, item.key, item.icon, item.value, nullptr,
                    transmission || spec.row == &r.defaultCamera ? item.value : -1);
        row->SetSuccessorGroup(next);
        // Only the default camera row has no common image; it gets one per item, keyed by the
        // camera number that is also the item's second value.
        if (spec.image)
            AddImage(set, -1, spec.image);
        else
            for (int key = 0; key < 5; ++key) {
                static constexpr const char* kCameras[] = {"ui_img_camera_pov", "ui_img_camera_1", "ui_img_camera_2",
                                                           "ui_img_camera_3", "ui_img_camera_4"};
                AddImage(set, key, kCameras[key]);
            }
        next = row;
        --set;
    }

    // Audio rows: the driver row (when there are drivers), then the volumes from the last.
    const vlAudioManager* audio = vlAudioManager::GetInstance();
    int                   drivers = 0;
    // The driver list ends at the first null name, so the count is found by asking until there is
    // none. Without an audio manager it stays 0.
    while (audio && audio->GetDriverName(drivers))
        ++drivers;
    if (drivers > 0) {
        r.audioDriver = NewGroup(300, kSetAudio + 4, "StereoMonoVar", "MM_miles_options");
        r.audioDriver->SetSelectionChangedCallback(&AudioDriverChanged, this);
        r.audioDriver->SetFocusCallback(&AudioRowFocus, this);
        for (int i = 0; i < drivers; ++i) {
            char icon[32];
            std::snprintf(icon, sizeof icon, "ui_icon_race%d", i + 1);
            r.audioDriver->AddItemWithText(audio->GetDriverName(i), icon, i, nullptr, -1, false);
            // Preselects the driver whose name equals the one in the user options. If none
            // matches, the row's selection is not touched.
            if (std::strcmp(audio->GetDriverName(i), VLCONFIG.mUserOptions.GetAudioDriver()) == 0)
                r.audioDriver->SetSelectedIndex(i);
        }
        AddImage(kSetAudio + 4, -1, "ui_img_audio");
    }
    struct VolumeRow {
        Rows::GroupRef* row;
        const char*     variable;
        const char*     help;
        const char*     format;
    };
    // Listed from the last row to the first: the music volume comes up first and leads on to
    // effects, vehicle and voice.
    const VolumeRow volumes[] = {
        {&r.voiceVolume, "VoiceVolumeVar", "CM_Voice_Volume_Grp_Help", "CM_Voice_Volume_%d"},
        {&r.vehicleVolume, "PlayerVehicleVolumeVar", "CM_Player_Vehicle_Volume_Grp_Help", "CM_Player_Vehicle_Volume_%d"},
        {&r.sfxVolume, "SfxVolumeVar", "CM_SFX_Volume_Grp_Help", "CM_SFX_Volume_%d"},
        {&r.musicVolume, "MusicVolumeVar", "CM_Music_Volume_Grp_Help", "CM_Music_Volume_%d"},
    };
    // The driver row closes the audio chain. Without drivers this is null, and the voice volume
    // row is the last one.
    next = r.audioDriver.Get();
    set = kSetAudio + 3;
    for (const VolumeRow& spec : volumes) {
        Group* row = NewGroup(300, set, spec.variable, spec.help);
        *spec.row = row;
        row->SetSelectionChangedCallback(&VolumeChanged, this);
        row->SetFocusCallback(&AudioRowFocus, this);
        // The upper end is included, so a row has kVolumeLevels + 1 items, and level 0 uses
        // "ui_icon_race0".
        for (int level = 0; level <= kVolumeLevels; ++level) {
            char key[64], icon[32];
            std::snprintf(key, sizeof key, spec.format, level);
            std::snprintf(icon, sizeof icon, "ui_icon_race%d", level);
            Add(row, key, icon, level, nullptr);
        }
        row->SetSuccessorGroup(next);
        AddImage(set, -1, "ui_img_audio");
        next = row;
        --set;
    }

    // Video rows: the four effect rows from the last, then the resolution row.
    struct EffectRow {
        Rows::GroupRef* row;
        const char*     off;
        const char*     on;
        const char*     image;
    };
    const EffectRow effects[] = {
        {&r.environmentMapping, "CM_fx_envmapping_off", "CM_fx_envmapping_on", "ui_pc_img_environmentmaping"},
        {&r.reflections, "CM_fx_reflections_off", "CM_fx_reflections_on", "ui_pc_img_reflections"},
        {&r.shadows, "CM_fx_shadows_off", "CM_fx_shadows_on", "ui_pc_img_noshadows"},
        {&r.fullScreenEffects, "CM_fx_fullscreen_off", "CM_fx_fullscreen_on", "ui_pc_img_fullscreenfx"},
    };
    next = nullptr;
    // The four effect rows take the sets from kSetVideo + 4 down to kSetVideo + 1, which leaves
    // kSetVideo itself for the resolution row.
    set = kSetVideo + 4;
    for (const EffectRow& spec : effects) {
        Group* row = NewGroup(300, set, nullptr);
        *spec.row = row;
        row->SetSelectionChangedCallback(&VideoEffectChanged, this);
        Add(row, spec.off, "ui_icon_off", 0, nullptr);
        Add(row, spec.on, "ui_icon_on", 1, nullptr);
        row->SetSuccessorGroup(next);
        AddImage(set, -1, spec.image);
        next = row;
        --set;
    }
    r.resolution = NewGroup(300, kSetVideo, nullptr, "CM_Resolution_Grp_Help");
    r.resolution->SetFocusCallback(&ResolutionFocus, this);
    // After the loop `next` is the full screen effects row, the last one built, so resolution is
    // followed by it and then by shadows, reflections and environment mapping.
    r.resolution->SetSuccessorGroup(next);
    const std::uint16_t* format = Text("CM_ResolutionSelection");
    // The value of each item is the mode's index in the pipeline's list for the same first
    // argument of 0. Leaving out or sorting modes must keep that index as the value.
    for (int mode = 0; mode < PIPE.GetModeCount(0); ++mode) {
        int  width = 0, height = 0, bits = 0;
        char narrow[64], text[96];
        PIPE.GetMode(0, mode, &width, &height, &bits);
        int n = 0;
        // The table text is 16 bits wide, while the formatting needs plain characters. Anything
        // outside ASCII becomes '?', and the copy stops at 63 characters to leave room for the
        // terminator.
        for (const std::uint16_t* c = format; c && *c && n < 63; ++c)
            narrow[n++] = static_cast<char>(*c < 128 ? *c : '?');
        narrow[n] = 0;
        // The table's format takes the width, height and depth; anything else in it is shown as is.
        if (n == 0 || std::strstr(narrow, "%s") || std::strstr(narrow, "%n"))
            std::snprintf(text, sizeof text, "%d x %d x %d", width, height, bits);
        else
            std::snprintf(text, sizeof text, narrow, width, height, bits);
        r.resolution->AddItemWithText(text, "ui_pc_icon_resolution", mode, nullptr, -1, false);
    }
    AddImage(kSetVideo, -1, "ui_pc_img_resolution");

    // Input devices, listed afresh.
    r.inputDevice = NewGroup(200, kSetInputDevice, nullptr, "CM_InputDevice_Help");
    r.inputDevice->SetSelectionChangedCallback(&InputDeviceChanged, this);
    // Must run before the loop, which reads the devices this call lists.
    vlControl::BuildDeviceList();
    for (int k = 0; k < vlControl::kDeviceCount; ++k) {
        const vlControl::Device& device = vlControl::GetDevice(k);
        // Devices that are not valid are skipped, but the others keep their number: with devices 0
        // and 2 valid, the item values are 0 and 2. The image key uses the same number.
        if (!device.valid)
            continue;
        auto* item = new vlUiFlowControl::Item;
        item->SetName(device.name, true);
        item->SetIcon(device.icon);
        item->SetValue(k);
        item->SetSecondValue(k);
        r.inputDevice->AddEntry(item, nullptr);
        AddImage(kSetInputDevice, k, device.image);
    }

    // Built last, because its items need the first row of each chain. All values are -1, so the
    // items can be told apart only by their second values, 0 to 6.
    r.options = NewGroup(200, kSetOptions, nullptr, nullptr, true);
    Add(r.options.Get(), "CM_Controller_Setup", "ui_icon_peripherals", -1, r.inputDevice.Get(), 0);
    Add(r.options.Get(), "CM_Game", "ui_icon_option_game", -1, r.subtitles.Get(), 1);
    // Each of these items has to name the head of its chain: the music volume here, subtitles for
    // the game rows and resolution for the video rows. Naming a later row would skip those before
    // it.
    Add(r.options.Get(), "CM_Audio", "ui_icon_opt_audio", -1, r.musicVolume.Get(), 2);
    Add(r.options.Get(), "CM_Video", "ui_icon_opt_video", -1, r.resolution.Get(), 3);
    Add(r.options.Get(), "CM_Credits", "ui_icon_option_credits", -1, nullptr, 4);
    // The cheat-code screen that the options' accept opens for the second value 5.
    Add(r.options.Get(), "CM_Cheat_Codes", "ui_icon_cheat_codes", -1, nullptr, 5);
    Add(r.options.Get(), "CM_Language_Select", "ui_icon_language_select", -1, nullptr, 6);
    for (auto [key, image] : {std::pair{0, "ui_pc_img_peripherals"}, std::pair{1, "ui_img_option_game"},
                              std::pair{2, "ui_img_audio"}, std::pair{3, "ui_pc_img_opt_video"},
                              std::pair{4, "ui_img_option_credits"}, std::pair{5, "ui_img_cheat_codes"},
                              std::pair{6, "ui_img_language_select"}})
        AddImage(kSetOptions, key, image);
}
