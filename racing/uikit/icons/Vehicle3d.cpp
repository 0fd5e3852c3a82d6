/*
 * Sets up the car view and follows its selection, while the inherited fade machine decides when a
 * car is shown. Display types must be added before the icons that refer to them, and
 * PrepareForUsage sorts the icons before any is selected. On a selection, SetCurrentIcon hands
 * angle and variant over to the outgoing car; UpdateFades then polls IsIconReady and calls
 * OnIconShown, which starts the car's sound. The render targets live as long as the view count in
 * g_shared is above zero, and the sound bank is held by one reference per view.
 */
#include "racing/uikit/icons/Vehicle3d.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "racing/uikit/Group.h"
#include "racing/uikit/loader/AsyncIo.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/CubeMap.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/controls/Control.h"

namespace {

constexpr std::uint32_t kColourWithAlpha = 5, kDepth = 20;
constexpr char          kSoundBank[] = "fesequence";
constexpr float         kSoundVolume = 0.3f;

// What every live view draws through.
struct Shared {
    int         views = 0;
    gfxTexture* target = nullptr;   // owned: one reference
    gfxTexture* depth = nullptr;    // owned: one reference
    gfxCubeMap* cube = nullptr;     // owned
};
// Counted up in the constructor and down in the destructor without a lock, which the main-thread
// rule allows.
Shared g_shared;

vlUiAsyncIo* Loader() { return vlUiAsyncIo::GetInstance(); }

// The stream of a car's front-end sound: "frontend\<car>".
void StreamName(char* out, std::size_t size, const char* car) { std::snprintf(out, size, "frontend\\%s", car); }

// One more user of the sound bank. Made with the streams of the loader's cars the first time; a
// bank that exists already is shared, not made again, so that no view's control is left with a
// sound of a bank another view replaced.
bool UseSoundBank()
{
    sndBankMgr* banks = sndBankMgr::GetInstance();
    if (!banks)
        return false;
    // A bank found here keeps the streams it was made with; a later view registers none.
    if (sndBank* bank = banks->FindBank(kSoundBank)) {
        bank->AddReference();
        return true;
    }
    // No AddReference on this path: the destructor unloads once per view whichever way the bank
    // was obtained.
    sndBank* bank = banks->CreateBank(kSoundBank, sndBank::kEntries);
    const vlUiAsyncIo* loader = Loader();
    // Without a loader the bank is still made, only with no streams. Vehicle slots that have no
    // name are skipped.
    for (int i = 0; loader && i < vlUiAsyncIo::kVehicleCount; ++i) {
        if (const char* car = loader->GetVehicleName(i)) {
            char stream[64];
            StreamName(stream, sizeof stream, car);
            bank->RegisterStream(stream, false);
        }
    }
    return true;
}

} // namespace

vlUiVehicle3d::vlUiVehicle3d(const char* name, int priority, uiMaster* parent) : vlUiIconTable(name, priority, parent)
{
    // Replaces the types' default width of 640 with the display's, before a tune file can set
    // another.
    for (DisplayType& type : m_types)
        type.Width = static_cast<std::int32_t>(gfxGetDisplayOptions().width);
    ++g_shared.views;
    m_viewport = gfxCreateViewport();
    if (m_viewport)
        m_viewport->SetPerspective(40.0f, 0.0f, 1.0f, 50.0f);
    m_reflectionMap = gfxGetTexture("ui_reflectionmap", true, false);
    // Only a missing target is made, so a second view reuses the first one's. If creation fails
    // the pointer stays null and the next view constructed tries again.
    if (!g_shared.target && (g_shared.target = gfxCreateTexture(kTargetSize, kTargetSize, kColourWithAlpha)))
        g_shared.target->flags |= gfxTexture::kLinear;
    if (!g_shared.depth)
        g_shared.depth = gfxCreateTexture(kTargetSize, kTargetSize, kDepth);
    if (!g_shared.cube) {
        g_shared.cube = new gfxCubeMap;
        g_shared.cube->Init(kCubeFaceSize, 0.01f, 1000.0f);
    }
    // Remembers whether a reference was taken, so that the destructor gives back only what this
    // view holds.
    m_usesSoundBank = UseSoundBank();
    m_sound = vlUiPauseSound(nullptr);
    m_sound->SetVolume(kSoundVolume);
}

vlUiVehicle3d::~vlUiVehicle3d()
{
    if (m_viewport)
        m_viewport->Release();
    gfxReleaseTexture(m_reflectionMap);
    // The control goes before the bank reference, so it doesn't outlast the bank its sound comes
    // from.
    delete m_sound;
    if (sndBankMgr* banks = sndBankMgr::GetInstance(); banks && m_usesSoundBank)
        banks->UnloadBank(kSoundBank);
    // With two views the first destructor takes the count from 2 to 1 and releases nothing; the
    // second reaches 0 and releases all three.
    if (--g_shared.views == 0) {
        gfxReleaseTexture(g_shared.target);
        gfxReleaseTexture(g_shared.depth);
        delete g_shared.cube;
        // Nulls the released pointers: the constructor tests them to decide what to make, so a
        // view built later starts afresh.
        g_shared = Shared{};
    }
}

gfxTexture* vlUiVehicle3d::SharedTarget() { return g_shared.target; }
gfxTexture* vlUiVehicle3d::SharedDepth() { return g_shared.depth; }
gfxCubeMap* vlUiVehicle3d::SharedCubeMap() { return g_shared.cube; }

bool vlUiVehicle3d::IsA(const char* name) const
{
    return std::strcmp(name, "vlUiVehicle3d") == 0 || vlUiIconBase::IsA(name);
}

int vlUiVehicle3d::AddDisplayType(const char* name)
{
    if (m_typeCount >= kMaxDisplayTypes) {
        coreErrorf("vlUiVehicle3d::AddDisplayType: '%s' refused: %d types at most", name ? name : "", kMaxDisplayTypes);
        return -1;
    }
    m_types[m_typeCount].SetName(name);
    return m_typeCount++;
}

int vlUiVehicle3d::AddIcon(int groupId, const char* name, int displayType, int vehicleIndex)
{
    // With one type added, only display type 0 passes.
    if (m_iconCount >= kMaxIcons || displayType < 0 || displayType >= m_typeCount) {
        coreErrorf("vlUiVehicle3d::AddIcon: '%s' refused: %d icons at most, display type %d of %d", name ? name : "",
                   kMaxIcons, displayType, m_typeCount);
        return m_iconCount;
    }
    IconRecord& icon = m_icons[m_iconCount];
    icon.groupId = groupId;
    icon.key = vehicleIndex;
    icon.displayType = displayType;
    // The name labels the icon's tune fields; models and sound are looked up by key.
    std::snprintf(icon.name, sizeof icon.name, "%s", name ? name : "");
    return ++m_iconCount;
}

int vlUiVehicle3d::GetVariantCount() const
{
    // This test also proves that the loader exists and m_currentIcon is a valid index, which the
    // next call depends on.
    if (!IsCurrentVehicleLoaded())
        return 0;
    return Loader()->GetVariantCount(m_icons[m_currentIcon].key);
}

bool vlUiVehicle3d::IsCurrentVehicleLoaded() const
{
    return m_currentIcon >= 0 && Loader() && Loader()->IsVehicleLoaded(m_icons[m_currentIcon].key);
}

void vlUiVehicle3d::SetVariant(int n)
{
    // A count of 0 leaves nothing to wrap by and would divide by zero. Otherwise count is added
    // because % keeps the sign: with 4 variants, -1 gives -1, then 3, and 5 gives 1.
    const int count = GetVariantCount();
    if (count == 0)
        m_currentVariant = std::max(n, 0);
    else
        m_currentVariant = ((n % count) + count) % count;
}

void vlUiVehicle3d::RegisterTuneFields(datParser& parser)
{
    AddTuneField(parser, parFloat, "DefaultSpin", &DefaultSpin);
    for (int t = 0; t < m_typeCount; ++t) {
        DisplayType& type = m_types[t];
        RegisterDisplayType(parser, type);
        auto dt = [&](int kind, const char* suffix, void* address) { AddRecordField(parser, "dt", type.name, kind, suffix, address); };
        dt(parInt, "Width", &type.Width);
        dt(parFloat, "FovY", &type.FovY);
        dt(parFloat, "NearClip", &type.NearClip);
        dt(parFloat, "FarClip", &type.FarClip);
        // Read when a car is selected, so a new value shows from the next selection on.
        dt(parFloat, "AngleY", &type.AngleY);
        if (m_registerColours)
            dt(parVector4, "AmbientLight", type.AmbientLight);
        for (int l = 0; l < kLights; ++l) {
            char light[32];
            std::snprintf(light, sizeof light, "Light%d.Direction", l);
            dt(parVector3, light, type.LightDirection[l]);
            if (m_registerColours) {
                // The buffer can be reused because AddRecordField has already formatted the
                // direction's name, such as "dt.Regular.Light0.Direction", into its own.
                std::snprintf(light, sizeof light, "Light%d.DiffuseColor", l);
                dt(parVector4, light, type.LightColor[l]);
            }
        }
        dt(parFloat, "OffsetX", &type.OffsetX);
        dt(parFloat, "OffsetY", &type.OffsetY);
        dt(parFloat, "mEnvironmentMapIntensity", &type.mEnvironmentMapIntensity);
    }
    for (int i = 0; i < m_iconCount; ++i) {
        IconRecord& icon = m_icons[i];
        auto id = [&](int kind, const char* suffix, void* address) { AddRecordField(parser, "id", icon.name, kind, suffix, address); };
        id(parFloat, "ViewerHeight", &icon.ViewerHeight);
        id(parFloat, "LookAtHeight", &icon.LookAtHeight);
        id(parFloat, "ViewerDistance", &icon.ViewerDistance);
        // May be set to a type that was not added; TypeOf then returns null and the icon is not
        // shown.
        id(parInt, "DisplayTypeIdx", &icon.displayType);
    }
}

void vlUiVehicle3d::PrepareForUsage()
{
    coreDisplayf("vlUiVehicle3d::PrepareForUsage: number of 3d icons: %d", m_iconCount);
    // Moves whole records between slots, so an icon index taken before this may name another car
    // afterwards. It must therefore run before a selection sets m_currentIcon.
    SortIcons();
}

void vlUiVehicle3d::SetCurrentIcon(vlUiFlowControl::SelectionGroup* group, vlUiFlowControl::Item* item, bool startDelay)
{
    const int index = FindIcon(m_icons, m_iconCount, group, item);
    // Selecting the same car again keeps its angle and variant.
    if (index == m_currentIcon)
        return;
    // The car fading out keeps its angle and variant; the new one starts at its type's angle.
    if (SwitchIcon(index, startDelay)) {
        // Must come before the new car's values are set below. When SwitchIcon returns false, say
        // with the previous car at opacity 0.8 and the current at 0.2, the previous car goes on
        // fading and its own angle and variant must not be overwritten.
        m_previousAngle = m_currentAngle;
        m_previousVariant = m_currentVariant;
    }
    if (const DisplayType* current = TypeOf(index)) {
        m_currentAngle = current->AngleY;
        m_currentVariant = 0;
    }
}

bool vlUiVehicle3d::IsIconReady(int index, bool current)
{
    // Asks for the variant that this side of the cross-fade shows. Without a loader the answer is
    // false, so the fade-in keeps waiting.
    return Loader() && Loader()->GetVehicle(m_icons[index].key, current ? m_currentVariant : m_previousVariant);
}

void vlUiVehicle3d::OnIconShown()
{
    const char* car = Loader() && m_currentIcon >= 0 ? Loader()->GetVehicleName(m_icons[m_currentIcon].key) : nullptr;
    // Stopped before the name is tested, so the last car's sound ends even when the new one has
    // none.
    m_sound->Stop();
    if (!car)
        return;
    char stream[64], sound[80];
    // Built by the same helper that UseSoundBank registers with, so that the two names match.
    StreamName(stream, sizeof stream, car);
    std::snprintf(sound, sizeof sound, "Stream:%s", stream);
    if (m_sound->AttachByName(sound))
        m_sound->Play();
}

void vlUiVehicle3d::BeginExit()
{
    // The base works out the fade references from the present opacities; the sound is cut at once
    // instead of fading with the car.
    vlUiIconTable::BeginExit();
    m_sound->Stop();
}
