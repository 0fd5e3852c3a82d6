// What the session prepares at start-up (the fonts, the cursors, the resource folders it relies on
// and those of the canned objects and entity categories, the category bits, the map files, the
// voice-overs, the rules, the window tree over the back buffer, the start-up music and the menu
// background), and the nested loading screens that cover long loads, fading the screen out
// around them.
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/objects/resources/ResourceListIndex.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/music/MusicMixer.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/files/FrameFiles.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/rules/damage/DeathBehaviors.h"
#include "rpg/screens/frontend/PictureShow.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/MapFileList.h"
#include "rpg/world/rules/Rules.h"
#include "rpg/world/textures/StandAloneFrame.h"
#include "rpg/world/textures/SurfaceType.h"
#include "rpg/world/textures/TextureLists.h"
#include "rpg/world/textures/WaterWarpEffectFrame.h"

#include "platform/win32/system/Clock.h"


namespace {

std::uint32_t g_nPlayerBit = 0;
std::uint32_t g_nEnemyBit = 0;
std::uint32_t g_nPlayerFriendBit = 0;

// The loading progress: the flag, a tick count and the time of the last recorded tick.
bool          g_bProgressActive = false;
std::uint32_t g_nLoadingTicks = 0;
std::uint32_t g_nLastTickTime = 0;

constexpr std::uint32_t kTickInterval = 50;  // milliseconds
constexpr float         kFadeSeconds = 0.5f;
constexpr float         kFadeHoldSeconds = 5.0f;
constexpr int           kExtraFadeFlips = 4;

// The loading picture that stays on screen while a load runs.
CFrame& LoadingPicture()
{
    static CFrame s_Picture;
    return s_Picture;
}

// Copies source whole onto the screen, at its own offsets, and shows it.
void ShowOnScreen(CFrame* source)
{
    CScreenFrame& screen = CScreenFrame::GetInstance();
    screen.BlitAt(source, 0, 0, GetNormalBlitType());
    screen.Flip();
}

// The window toolkit's cursors after the pointer (entry 0), by cursor-table index.
const struct {
    std::uint32_t index;
    const char*   name;
} kCursors[] = {
    {1, "Text Cursor"},         {2, "Set X Cursor"},        {3, "Set Y Cursor"},
    {4, "Set XY Cursor"},       {5, "Can Move Cursor"},     {6, "Moving Cursor"},
    {7, "Can Move X Cursor"},   {8, "Moving X Cursor"},     {9, "Can Move Y Cursor"},
    {10, "Moving Y Cursor"},    {11, "Can Resize Cursor"},  {12, "Resizing Cursor"},
    {13, "Can Resize Other Cursor"}, {14, "Resizing Other Cursor"}, {16, "Page Up Cursor"},
    {18, "Page Down Cursor"},   {20, "Page Left Cursor"},   {22, "Page Right Cursor"},
};

// The "Pointer" sequence (which must exist) becomes the mouse pointer and cursor entry 0; the
// other cursors are taken by name, an absent one leaving its entry empty (entry 0 stands in).
void LoadCursors()
{
    CSequenceList& sequences = GetSequenceList();
    sequences.SetFolder("Sequences", "Resources", 0);
    CSequence* pointer = sequences.GetAt(sequences.FindOrReport("Pointer", 0));
    CMousePointer::GetInstance().SetCursorSequence(pointer, true, false);
    SetCursorSequenceAt(0, pointer);
    for (const auto& cursor : kCursors) LoadCursorSequence(cursor.index, cursor.name, &sequences);
}

CFont* FontOrNull(std::uint32_t index)
{
    CFontList* fonts = GetFontList();
    return index < fonts->GetCount() ? fonts->GetAt(index) : nullptr;
}

// A configuration switch of the settings section (off unless set to a value other than 0).
bool ConfigFlag(const char* key) { return IniGetInt(ConfigFileName, ConfigSection, key, 0) != 0; }

void LoadEvery(CTypedVirtualArray& list)
{
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) list.GetItem(i);
}

std::uint32_t CategoryBit(const char* name)
{
    return 1u << GetCategoryDefinitions().FindOrReport(name, 0);
}

void LoadingTick()
{
    if (!g_bProgressActive) return;
    ++g_nLoadingTicks;
    const std::uint32_t now = GetTickCount() & 0xFFFFFF;
    if (now - g_nLastTickTime > kTickInterval) g_nLastTickTime = now;
}

}  // namespace

void CLayerHolder::LookUpCategoryBits()
{
    SetUpCategoryDefinitionList();
    g_nPlayerBit = CategoryBit("Player");
    g_nEnemyBit = CategoryBit("Enemy");
    g_nPlayerFriendBit = CategoryBit("Player Friend");
}

std::uint32_t CLayerHolder::GetPlayerCategoryBit() { return g_nPlayerBit; }
std::uint32_t CLayerHolder::GetEnemyCategoryBit() { return g_nEnemyBit; }
std::uint32_t CLayerHolder::GetPlayerFriendCategoryBit() { return g_nPlayerFriendBit; }

bool CLayerHolder::IsLoadingProgressActive() { return g_bProgressActive; }

void CLayerHolder::LoadResources(CPictureShow* pictureShow)
{
    LoadGameData(nullptr);
    OpenNetSession();
    CFontList* fonts = GetFontList();
    for (std::uint32_t i = 0; i < fonts->GetCount(); ++i) fonts->GetAt(i);
    GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
    GetCannedObjectList().SetFolder("Canned Object", "Resources", 0);
    LoadCursors();
    CKeyboardState::GetInstance().ClearAll(false);
    OnScreenModeChanged();
    // After the back buffer is made for the screen mode, so that the new one has the palette.
    if (GetScreenBitsPerPixel() == 8) m_pBackBuffer->SetPalette(GetScreenPalette());

    GetSurfaceTypeList().SetFolder("Surface Types", "Surface Types", 0);
    GetDeathBehaviorList().SetFolder("Death Behaviors", "Death Behaviors", 0);
    GetDamageTypeList().SetFolder("Damage Types", "Damage Types", 0);
    GetDamageTypeList().FindOrReport("Unavoidable", 0);
    LookUpCategoryBits();

    SetUpTextureLists();
    GetAnimatedTextureList().SetFolder("Animated Textures", "Animated Textures", 0);
    GetMapFileList().Fill();
    GetWaterWarpList().SetFolder("Water Warp Effects", "Water Warp Effects", 0);
    if (ConfigFlag("Pre-load all textures")) {
        LoadEvery(GetGroundTextureList());
        PreloadAnimatedTextures();
    }
    ScanVoiceovers();
    GetCharacterSlotTypeList().SetFolder("Character Slot Types", "Resources|Character Slot Types", 0);
    // Skeletal animations and models share their folder; the lists tell them apart by ending.
    GetGrannyAnimationList().SetFolder("Granny Animations", "Resources|Models3D", 0);
    GetGrannyModelList().SetFolder("Granny Models", "Resources|Models3D", 0);
    CModelList& models = GetModelList();
    models.SetFolder("Models", "Models", 0);
    models.GetAt(0);
    GetResourceListIndex().SetUnloadFlag(&models, true);
    GetResourceListIndex().SetUnloadFlag(&GetSoundList(), true);
    if (ConfigFlag("Pre-load all models")) LoadEvery(models);

    {
        const CCurrentFileNameScope fileName("Rules.txt");
        delete m_pRules;
        m_pRules = LoadRules();
    }
    LoadAllDebugSettings();
    if (m_pRules) {
        InitWindows(m_pBackBuffer, &GetFrameList(), &GetInterfaceTextureList(), FontOrNull(m_pRules->GetWindowFont()),
                    FontOrNull(fonts->FindIndexByName("Courier", 0)));
        CMusicMixer& music = *CMusicMixer::GetInstance();
        music.SetTrackSong(CMusicMixerData::kAmbient, m_pRules->GetStartupSong());
        music.SwitchToTrack(CMusicMixerData::kAmbient);
    }
    DeleteAllLayers();
    SetUpControls(GetLocalPlayerControls());
    LoadMenuBackground(m_pMenuBackground);
    if (pictureShow) pictureShow->EndPicture();
    CScreenFrame& screen = CScreenFrame::GetInstance();
    screen.ClearAllBuffers();
    if (IniGetInt(ConfigFileName, ConfigSection, "Screen Bit Depth", 16) == 8) screen.SetScreenPalette(GetScreenPalette());
}

void CLayerHolder::FadeOutShowing(CFrame* source)
{
    CScreenFrame& screen = CScreenFrame::GetInstance();
    if (!screen.HasSurfaces()) return;
    screen.FadeOut(kFadeSeconds, kFadeHoldSeconds, 0);
    std::uint32_t last = GetTickCount();
    while (screen.GetFadeLevel() > 0.0f) {
        const std::uint32_t now = GetTickCount();
        screen.UpdateFade(static_cast<float>(now - last) * 0.001f);
        last = now;
        ShowOnScreen(source);
        ++m_nDraws;
    }
    for (int i = 0; i < kExtraFadeFlips; ++i) ShowOnScreen(source);
    ++m_nDraws;
}

void CLayerHolder::LoadMenuBackground(CFrame*& background)
{
    CFrameFilter chain;
    for (const std::int32_t kind : {FrameFilterAlphaThreshold, FrameFilterTrim, FrameFilterUnpremultiply})
        chain.AddStep(kind);
    chain.AddStep(GetScreenBitsPerPixel() == 8 ? FrameFilterConvertDepth : FrameFilterConvertDepthDither);
    delete background;
    background = CreateFrameFromFile("Interface", "Menu Background", &chain, true, 0,
                                     CStandAloneFrame::GetStaticClassInfo());
}

CFrame* CLayerHolder::GetLoadingImage(const char*)
{
    CFrameList& frames = GetFrameList();
    return frames.GetAt(frames.FindOrReport("Loading Default", 0));
}

void CLayerHolder::BeginLoadingScreen(const char* mapName, bool noFade)
{
    if (m_nLoadingDepth == 0) {
        g_bProgressActive = true;
        if (!noFade) FadeOutShowing(m_pBackBuffer);
        // The loading picture stays on screen (and in the back buffer) while the load runs.
        if (CFrame* picture = GetLoadingImage(mapName)) {
            // A picture whose empty edges were trimmed keeps its place through its offsets.
            CFrame& shown = LoadingPicture();
            shown.Create(picture->GetWidth(), picture->GetHeight(), picture->GetBitsPerPixel());
            shown.SetOffset(static_cast<std::int16_t>(picture->GetXOffset()), static_cast<std::int16_t>(picture->GetYOffset()));
            shown.BlitAt(picture, 0, 0, GetNormalBlitType());
            m_pBackBuffer->BlitAt(picture, 0, 0, GetNormalBlitType());
            if (CScreenFrame::GetInstance().HasSurfaces()) ShowOnScreen(&shown);
        }
        for (int i = 0; i < 3; ++i) LoadingTick();
        g_nLoadingTicks = 0;
        CObject::SetReadHook(&LoadingTick);
    }
    ++m_nLoadingDepth;
}

void CLayerHolder::EndLoadingScreen()
{
    if (m_nLoadingDepth <= 0) return;
    if (--m_nLoadingDepth == 0) {
        g_bProgressActive = false;
        CObject::SetReadHook(nullptr);
    }
    CFrame& shown = LoadingPicture();
    FadeOutShowing(shown.GetWidth() ? &shown : m_pBackBuffer);
    CScreenFrame::GetInstance().FadeIn(kFadeSeconds, 0);
    CKeyboardState::GetInstance().ClearAll(false);
}
