/*
 * Fills, reads and presents the head of a saved game: date, screen shot, health, playing time, map
 * and description. Fill takes these from the running session, ReadSaveFile takes them from a file,
 * and the remaining methods make list rows, a sort order and a file name out of them. The
 * description is stored with a placeholder for the map's name, so Fill has to run before
 * SetDescription, and the description has to be set before MakeSaveFileName.
 */
#include "rpg/world/saves/SaveGameStats.h"

#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/graphics2d/properties/FrameReferenceTraits.h"
#include "rpg/graphics2d/scaling/NormalScaleBlitType.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <algorithm>
#include <ctime>

// Matched as plain text and never used as a format. It is stored inside saved descriptions, so a
// changed spelling would leave older ones unexpanded.
const char* const kMapNamePlaceholder = "%s[MapName]";

IMPLEMENT_CLASS_INFO(CSaveGameStats, CObject, 1.0f)

void CSaveGameStats::RegisterProperties(CClassInfo& info)
{
    using C = CSaveGameStats;
    // A head is read refusing (it may come from any file in "SaveGames/"): a property the game
    // never writes marks the head as damaged instead of being passed over.
    info.SetReportUnknownProperties(true);
    info.AddProperty(new CStringProperty("Save Date and Time", MemberOffset(&C::m_SaveDateAndTime), sizeof(CStr), 3, "",
                                         nullptr));
    info.AddProperty(new CIntProperty("SaveDateAndTimeNumeric", MemberOffset(&C::m_nSaveDateAndTimeNumeric), 4, 3, 0,
                                      nullptr, 0, 0));
    info.AddProperty(new CFrameReferenceProperty("Screen Shot", MemberOffset(&C::m_ScreenShot), sizeof(CFrame), 0,
                                                 kShotWidth, kShotHeight, 16));
    info.AddProperty(new CFloatProperty("Player Health", MemberOffset(&C::m_fPlayerHealth), 4, 3, 100.0f, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Elapsed Time", MemberOffset(&C::m_fElapsedTime), 4, 3, 0.0f, nullptr, 0.0f,
                                        0.0f));
    info.AddProperty(new CStringProperty("Map Description", MemberOffset(&C::m_MapDescription), sizeof(CStr), 3, "",
                                         nullptr));
    info.AddProperty(new CStringProperty("Map File Name", MemberOffset(&C::m_MapFileName), sizeof(CStr), 3, "",
                                         nullptr));
    info.AddProperty(new CStringProperty("SaveGame FileName", MemberOffset(&C::m_SaveGameFileName), sizeof(CStr), 3,
                                         "", nullptr));
    info.AddProperty(new CStringProperty("Save Game Description", MemberOffset(&C::m_SaveGameDescription),
                                         sizeof(CStr), 3, "", nullptr));
}

bool CSaveGameStats::ReadSaveHead(CFileStream& stream)
{
    // Has to exist before loading starts, since it notes what is refused during the read. A load
    // that succeeds but refused something still counts as damaged.
    const CRefusingReadScope refusing;
    if (!LoadFromStream(stream) || refusing.HasRefused()) return false;
    // Brings values from the file into range: a health of 250 becomes 100, a negative time becomes
    // 0. After a failed read the members are left as they are, so callers must go by the result.
    m_fPlayerHealth = std::clamp(m_fPlayerHealth, 0.0f, 100.0f);
    m_fElapsedTime = std::max(m_fElapsedTime, 0.0f);
    return true;
}

bool CSaveGameStats::ReadSaveFile(const char* path)
{
    CObjectFileStream stream;
    if (!stream.Open(path, kOpenRead, true)) return false;
    const bool read = ReadSaveHead(stream);
    stream.Close();
    return read;
}

void CSaveGameStats::Fill()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) local = std::tm{};
    char text[256];
    // A result of 0 leaves the buffer's contents undefined, hence the empty text.
    if (std::strftime(text, sizeof text, "%c", &local) == 0) text[0] = '\0';
    m_SaveDateAndTime = text;
    m_nSaveDateAndTimeNumeric = static_cast<std::int32_t>(now);

    TakeScreenShot();

    CLayerHolder* session = CLayerHolder::GetSession();
    // Without a session, or with a character of another class, the pointer is null and the health
    // is stored as 0.
    const auto*   hero = session ? dynamic_cast<const CEntityDestructable*>(session->GetFirstPlayerCharacter()) : nullptr;
    m_fPlayerHealth = hero ? hero->GetHealthFraction() * 100.0f : 0.0f;
    m_fElapsedTime = session ? static_cast<float>(session->GetTotalPlayingTime()) : 0.0f;
    const CLayer* map = session ? session->GetCurrentActiveLayer() : nullptr;
    m_MapDescription = map ? map->GetSaveData().GetMapDescription().GetText() : CStr();
    m_MapDescription.TrimLeft();
    m_MapDescription.TrimRight();
    m_MapFileName = map ? map->GetSaveData().m_PartialFileName : CStr();
}

void CSaveGameStats::TakeScreenShot()
{
    CLayerHolder*    session = CLayerHolder::GetSession();
    CDirtyRectFrame* screen = session ? session->GetDirtyRectFrame() : nullptr;
    // Created even without a screen, so that the head has a picture of the right size in every
    // case.
    m_ScreenShot.Create(kShotWidth, kShotHeight, screen ? screen->GetBitsPerPixel() : 16);
    if (!screen) return;
    // Kept so that the caller's setting comes back afterwards; meanwhile the extra drawing below
    // is not presented to the player.
    const bool wasSuppressed = session->IsPresentationSuppressed();
    session->SetPresentationSuppressed(true);
    // The shot shows the game, not the banner ("Game Saving..."), which comes back afterwards
    // with the time it had left.
    CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    CStr        banner;
    // Copied out first because the blank text set below replaces it.
    if (game) game->GetBannerText(banner);
    const float bannerSeconds = game ? game->GetOverlayTime() : 0.0f;
    const bool  bannerNoShade = game && game->IsOverlayNoShade();
    if (game) game->SetBannerText(true, "", bannerSeconds, bannerNoShade);
    // A step of zero seconds lets the blanked banner take effect without moving the game on.
    session->Update(0.0f);
    session->Draw();
    if (game) game->SetBannerText(true, banner.GetCString(), bannerSeconds, bannerNoShade);
    session->SetPresentationSuppressed(wasSuppressed);
    const RECT whole{0, 0, static_cast<LONG>(screen->GetWidth()), static_cast<LONG>(screen->GetHeight())};
    const RECT shot{0, 0, static_cast<LONG>(kShotWidth), static_cast<LONG>(kShotHeight)};
    m_ScreenShot.BlitPixels(screen, &whole, &shot, GetNormalScaleBlitType());
}

// With the map "Old Mill", a stored "Camp at %s[MapName]" reads "Camp at Old Mill".
CStr CSaveGameStats::GetDescriptionText() const
{
    CStr text(m_SaveGameDescription);
    text.ReplaceAll(kMapNamePlaceholder, m_MapDescription);
    return text;
}

void CSaveGameStats::SetDescription(const CStr& text)
{
    m_SaveGameDescription = text;
    // The reverse of GetDescriptionText. An empty map description is left out, as there would be
    // nothing to search for.
    if (!m_MapDescription.IsEmpty()) m_SaveGameDescription.ReplaceAll(m_MapDescription, CStr(kMapNamePlaceholder));
}

CStr CSaveGameStats::GetListText() const
{
    CStr row(m_MapDescription);
    // Tabs part the columns, and the first two are the columns 0 and 1 that Compare sorts by.
    row.Append("\t").Append(GetDescriptionText()).Append("\t").Append(m_SaveDateAndTime);
    return row;
}

int CSaveGameStats::Compare(const CSaveGameStats& other, int column) const
{
    int order = 0;
    if (column == 0)
        order = m_MapDescription.CompareNoCase(other.m_MapDescription.GetCString());
    else if (column == 1)
        order = GetDescriptionText().CompareNoCase(other.GetDescriptionText().GetCString());
    if (order != 0) return order;
    // Ties and other columns put the newer save first: 100 here against 160 there gives 60 and so
    // 1, which places this one later. The 64-bit difference cannot overflow as a 32-bit one could.
    const std::int64_t newer = static_cast<std::int64_t>(other.m_nSaveDateAndTimeNumeric) - m_nSaveDateAndTimeNumeric;
    return (newer > 0) - (newer < 0);
}

void CSaveGameStats::MakeSaveFileName()
{
    const CStr text = GetDescriptionText();
    CStr       base;
    const char* characters = text.GetCString();
    for (int i = 0; characters[i] && base.GetLength() < kMaxFileNameLetters; ++i) {
        const char c = characters[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        // A digit is dropped if it is the first character of the text: "2nd Camp, 14!" gives
        // "ndCamp14".
        const bool digit = c >= '0' && c <= '9' && i != 0;
        if (letter || digit) base.AppendChar(c);
    }
    // A description made only of other characters leaves nothing to name the file by.
    if (base.IsEmpty()) base = "SaveFile";
    m_SaveGameFileName = CStr("SaveGames/").Append(base).Append(".sav");
    // Counts up until a name is free, so an existing save keeps its file: with "Camp.sav" and
    // "Camp_2.sav" present the result is "Camp_3.sav".
    for (std::uint32_t n = 2; FileExists(m_SaveGameFileName.GetCString(), 0); ++n) {
        m_SaveGameFileName = CStr("SaveGames/").Append(base).Append("_");
        m_SaveGameFileName.AppendNumber(static_cast<int>(n));
        m_SaveGameFileName.Append(".sav");
    }
}
