/*
 * Fills the front end's lists with rows and recolours them from the colour table. Host and
 * save-game values become string table keys, and vlFeLookup turns those into 16-bit text, which
 * stays empty when there is none. The concrete lists' constructors declare their columns first and
 * then call AllocateTextColumns, after which rows can be added. The add methods return AddRow's
 * result, so a negative number means that no row was made. In a headed list a second, one-row list
 * carries the column titles and slides along with the main one.
 */
#include "racing/vlgame/frontend/widgets/FeListMenus.h"

#include <cstdio>
#include <cstring>

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Names.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/text/StringTable.h"

namespace {
constexpr const char* kFont = "navigator_largest";
// PingIcon and kPadlock pick entries by position, so the order must stay: the three states at 0 to
// 2, "ui_ping_0" to "ui_ping_4" at 3 to 7, the padlock at 8.
constexpr const char* kHostTextures[9] = {"ui_ping_error", "ui_ping_unknown", "ui_ping_pending", "ui_ping_0", "ui_ping_1",
                                          "ui_ping_2",     "ui_ping_3",       "ui_ping_4",       "ui_padlock"};
constexpr int kPadlock = 8;

// The host list's ping icon of a ping class, as an index into its textures; -1 for none.
int PingIcon(int ping)
{
    // Classes 5 to 9 run against the texture order, so the index is 12 minus the class: 5 gives 7
    // and 9 gives 3. Classes 0 and 4 have no case and get no icon.
    switch (ping) {
    case vlFeHostListMenu::kPingUnknown: return 1;
    case vlFeHostListMenu::kPingPending: return 2;
    case vlFeHostListMenu::kPingError: return 0;
    case 5: return 7;   // "ui_ping_4"
    case 6: return 6;
    case 7: return 5;
    case 8: return 4;
    case 9: return 3;   // "ui_ping_0"
    default: return -1;
    }
}

constexpr const char* kRaceTypeKeys[] = {"HS_short_Arcade", "HS_short_Checkpoint", "HS_short_RaceEditor", "HS_short_BattleModes",
                                         "HS_short_Cruise", "HS_short_CTF",      "HS_short_Detonate"};
constexpr const char* kCarKeys[] = {"HS_short_Cars_All",          "HS_short_Cars_LA",          "HS_short_Cars_Paris",
                                    "HS_short_Cars_Tokyo",        "HS_short_Cars_LA_Paris",    "HS_short_Cars_Paris_Tokyo",
                                    "HS_short_Cars_LA_Paris_Tokyo", "HS_short_Cars_Motorcycles", "HS_short_Cars_Police"};

// The short key of the city's name; empty outside the city table.
std::u16string CityText(int city, const char* format)
{
    if (city < 0 || city >= vlCityNames.count || !vlCityNames.names[city])
        return {};
    char key[64];
    // The caller's format must hold exactly one %s. A longer key is cut at 63 characters, and the
    // lookup then uses the cut key.
    std::snprintf(key, sizeof key, format, vlCityNames.names[city]);
    return vlFeLookup(key);
}

// The name of race `race` of the city; null outside the city's race list.
const char* RaceName(int city, int race)
{
    const vlCityData* cities = vlCityData::GetInstance();
    if (!cities || city < 0 || city >= vlCityData::kCityCount || race < 0)
        return nullptr;
    const vlCityData::City& data = cities->GetCity(city);
    // Two limits apply: raceCount is the city's own number of races, and kMaxRaces caps the index
    // whatever that count says. The pointer refers to the stored name and is not a copy.
    return race < data.raceCount && race < vlCityData::kMaxRaces ? data.raceNames[race].c_str() : nullptr;
}

// Types 0 and 1 show the race's own name when a race is given and the type's name when it is
// negative: type 1 with race -1 looks up "HS_short_Checkpoint". Types 2 to 6 ignore city and race,
// and any other type gives empty text.
std::u16string RaceText(int city, int type, int race)
{
    if (type == 0 || type == 1) {
        if (race >= 0) {
            const char* name = RaceName(city, race);
            // A race past the city's list leaves the text empty; it does not fall back to the
            // type's name.
            if (!name)
                return {};
            char key[96];
            std::snprintf(key, sizeof key, "HS_short_%s", name);
            return vlFeLookup(key);
        }
        return vlFeLookup(kRaceTypeKeys[type]);
    }
    return type >= 2 && type <= 6 ? vlFeLookup(kRaceTypeKeys[type]) : std::u16string();
}
}  // namespace

std::u16string vlFeWiden(const char* text)
{
    std::u16string wide;
    // The cast through unsigned char stops sign extension where char is signed: byte 0xE9 becomes
    // 0x00E9 and not 0xFFE9. A null text ends the loop at once and gives an empty string.
    for (const char* c = text; c && *c; ++c)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return wide;
}

std::u16string vlFeLookup(const char* key)
{
    const txtStringEntry* entry = key && *key ? STRINGTABLE.Get(key) : nullptr;
    if (!entry || !entry->text)
        return {};
    // Copies up to the 16-bit zero, so the result does not depend on the table's entry afterwards.
    return std::u16string(reinterpret_cast<const char16_t*>(entry->text));
}

vlFeListMenu::vlFeListMenu(const char* name, int columns, int rows, int priority, bool crossFade, const char* font, bool wrap)
    : vlUiListMenu(name, columns, rows, priority, crossFade, font, wrap)
{
}

// The colours are set before the kit's Update so that it works with this frame's values. While the
// list is disabled, or without a colour table, it keeps the colours set last.
void vlFeListMenu::Update()
{
    if (IsEnabled())
        if (const vlFeColors* colors = vlFeFindColors()) {
            const vlFeColor regular = colors->GetColor(vlFeColors::kListMenuRegular, m_rawColors);
            // An override is used exactly as given: it does not pass through the table, so
            // m_rawColors has no effect on it.
            const vlFeColor cursor = m_overrideOn ? m_override : colors->GetColor(vlFeColors::kListMenuCursor, m_rawColors);
            const vlFeColor multiplier = colors->GetColor(vlFeColors::kListMenuMultiplier, m_rawColors);
            int index = 0;
            // The position in the braces is the list's colour index: 0 regular, 1 cursor, 2
            // multiplier.
            for (const vlFeColor& c : {regular, cursor, multiplier}) {
                const float rgba[4] = {c.r, c.g, c.b, c.a};
                SetColor(index++, rgba);
            }
        }
    vlUiListMenu::Update();
}

vlFeHeadedListMenu::vlFeHeadedListMenu(const char* name, int columns, int rows, int priority, bool crossFade, const char* font,
                                       bool wrap)
    : vlFeListMenu(name, columns, rows, priority, crossFade, font, wrap)
{
    // A list named "Hosts" gets a heading named "Hosts_heading".
    const std::string heading = std::string(name) + "_heading";
    m_heading = new vlUiListMenu(heading.c_str(), columns, 1, priority, crossFade, font, wrap);
}

vlFeHeadedListMenu::~vlFeHeadedListMenu()
{
    // The heading is a widget of its own and may have been destroyed earlier, so the flag is
    // checked to avoid destroying it twice.
    if (m_heading && !(m_heading->GetFlags() & kDestroyed))
        m_heading->Destroy();
}

void vlFeHeadedListMenu::SetHeadingText(int column, const char* key)
{
    // The heading's text is stored once a first text is set, so that every column declared
    // before then is a text column (one declared after the storage was made would stay empty).
    if (m_heading->GetShownRowCount() == 0) {
        // An empty key must not trigger the allocation, which lets columns be declared without a
        // title first. Once the row exists, an empty key blanks the cell.
        if (!key || !*key)
            return;
        m_heading->AllocateTextColumns();
        m_heading->AddRow(0, 0, kNotSelectable);
    }
    const std::u16string text = vlFeLookup(key);
    m_heading->SetCellText(0, column, reinterpret_cast<const std::uint16_t*>(text.c_str()));
}

// Both lists get the same column so that titles and cells line up. A key with text makes the
// heading's storage at once, so pass null until the last column is declared and set the other
// titles through SetHeadingText.
void vlFeHeadedListMenu::SetColumnWidth(int column, int width, const char* key)
{
    SetTextColumn(column, width);
    m_heading->SetTextColumn(column, width);
    SetHeadingText(column, key);
}

void vlFeHeadedListMenu::SetIconColumn(int column, const char* key)
{
    SetImageColumn(column);
    m_heading->SetImageColumn(column);
    SetHeadingText(column, key);
}

void vlFeHeadedListMenu::SlideIn()
{
    vlFeListMenu::SlideIn();
    m_heading->SlideIn();
}

void vlFeHeadedListMenu::SlideOut()
{
    vlFeListMenu::SlideOut();
    m_heading->SlideOut();
}

// Stays true until both lists have come to rest.
bool vlFeHeadedListMenu::IsSliding() const { return vlFeListMenu::IsSliding() || m_heading->IsSliding(); }

void vlFeHeadedListMenu::Update()
{
    vlFeListMenu::Update();
    if (IsEnabled())
        if (const vlFeColors* colors = vlFeFindColors()) {
            const vlFeColor c = colors->GetColor(vlFeColors::kHeadingText, m_rawColors);
            const float     rgba[4] = {c.r, c.g, c.b, c.a};
            // Only the regular colour, index 0, is set, since the heading's single row is not
            // selectable.
            m_heading->SetColor(0, rgba);
        }
}

vlFeHostListMenu::vlFeHostListMenu(const char* name, int priority) : vlFeHeadedListMenu(name, 7, 50, priority, true, kFont, false)
{
    // The first two widths are unused because those columns hold images: the ping icon and the
    // padlock. The rest are host name, city, race, players and car set.
    static constexpr int kWidths[] = {0, 0, 16, 16, 28, 4, 20};
    SetImageColumn(0);
    SetImageColumn(1);
    for (int column = 2; column < 7; ++column)
        SetTextColumn(column, kWidths[column]);
    AllocateTextColumns();
    for (int i = 0; i < 9; ++i)
        m_textures[i] = gfxGetTexture(kHostTextures[i], false, true);
}

vlFeHostListMenu::~vlFeHostListMenu()
{
    // Gives back the references taken in the constructor; an entry may be null if its texture was
    // not obtained.
    for (gfxTexture* texture : m_textures)
        if (texture)
            gfxReleaseTexture(texture);
}

bool vlFeHostListMenu::IsA(const char* name) const { return std::strcmp(name, GetClassName()) == 0 || vlUiListMenu::IsA(name); }

int vlFeHostListMenu::AddHostItem(std::uint32_t value, std::uint32_t value2, bool locked, const char* hostName, int city,
                                  int type, int race, int players, int maxPlayers, int ping, int cars)
{
    // A negative row is handed back before any cell is touched, as there is no row to fill.
    const int row = AddRow(value, value2, 0);
    if (row < 0)
        return row;
    const int icon = PingIcon(ping);
    SetCellImage(row, 0, icon >= 0 ? m_textures[icon] : nullptr);
    SetCellImage(row, 1, locked ? m_textures[kPadlock] : nullptr);
    SetCellString(row, 2, vlFeWiden(hostName));
    SetCellString(row, 3, city == 0 ? CityText(city, "HS_short_%s") : std::u16string());
    SetCellString(row, 4, RaceText(city, type, race));
    char count[32];
    // 3 players of at most 8 show as "3/8".
    std::snprintf(count, sizeof count, "%d/%d", players, maxPlayers);
    SetCellString(row, 5, vlFeWiden(count));
    // The limit is taken from the array, so a key added there is accepted at once: 8 gives
    // "HS_short_Cars_Police", while 9 leaves the cell empty.
    const int carKeys = static_cast<int>(sizeof kCarKeys / sizeof kCarKeys[0]);
    SetCellString(row, 6, cars >= 0 && cars < carKeys ? vlFeLookup(kCarKeys[cars]) : std::u16string());
    return row;
}

vlFeSavegameSelectListMenu::vlFeSavegameSelectListMenu(const char* name, int priority)
    : vlFeListMenu(name, 1, 15, priority, true, kFont, true)
{
    SetTextColumn(0, 256);
    AllocateTextColumns();
}

bool vlFeSavegameSelectListMenu::IsA(const char* name) const
{
    return std::strcmp(name, GetClassName()) == 0 || vlUiListMenu::IsA(name);
}

int vlFeSavegameSelectListMenu::AddSavegameItem(std::uint32_t value, std::uint32_t value2, const char* name, int city, int done,
                                                std::uint32_t flags)
{
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    // Without a progress manager the count is 0, which also ends in 0.0%.
    const int                counted = progress ? progress->CountBeatableRaces() : 0;
    // A career without counted events shows no progress instead of dividing by zero.
    const double percent = counted > 0 ? done * 100.0 / counted : 0.0;
    char         completion[32];
    std::snprintf(completion, sizeof completion, "%3.1f%%", percent);
    // With 45 of 120 events done the row reads as the name, " - 37.5% - " and the city. The share
    // is not capped, so a `done` above the count shows more than 100%. An unknown city leaves the
    // text ending in the second dash.
    const std::u16string text = vlFeWiden(name) + u" - " + vlFeWiden(completion) + u" - " + CityText(city, "CM_%s");
    return AddTextItem(value, value2, text, flags);
}

int vlFeSavegameSelectListMenu::AddTextItem(std::uint32_t value, std::uint32_t value2, const std::u16string& text, std::uint32_t flags)
{
    const int row = AddRow(value, value2, flags);
    if (row >= 0)
        SetCellString(row, 0, text);
    return row;
}

vlFeLanguageSelectListMenu::vlFeLanguageSelectListMenu(const char* name, int priority)
    : vlFeListMenu(name, 1, 5, priority, false, kFont, false)
{
    SetTextColumn(0, 32);
    AllocateTextColumns();
}

bool vlFeLanguageSelectListMenu::IsA(const char* name) const
{
    return std::strcmp(name, GetClassName()) == 0 || vlUiListMenu::IsA(name);
}

// The text is shown as given, one character a byte, and is not looked up in the string table.
int vlFeLanguageSelectListMenu::AddLanguageItem(std::uint32_t value, std::uint32_t value2, const char* text, std::uint32_t flags)
{
    const int row = AddRow(value, value2, flags);
    if (row >= 0)
        SetCellString(row, 0, vlFeWiden(text));
    return row;
}

vlFeMsgBoxListMenu::vlFeMsgBoxListMenu(const char* name, int priority) : vlFeListMenu(name, 1, kRows, priority, false, kFont, false)
{
    SetTextColumn(0, 60);
    AllocateTextColumns();
    // The answers start disabled, so Update leaves their colours alone until the list is enabled.
    SetEnabled(false);
    // Raw colours keep the answers from dimming in the colour table's message mode.
    m_rawColors = true;
}

bool vlFeMsgBoxListMenu::IsA(const char* name) const { return std::strcmp(name, GetClassName()) == 0 || vlUiListMenu::IsA(name); }
