// What the session prepares at start-up (the resource folders it relies on, the category bits,
// the rules), and the nested loading screens that cover long loads.
#include "rpg/ai/base/CategoryDefinition.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/objects/Object.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/NormalBlitType.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/models/ModelList.h"
#include "rpg/rules/DamageTypeDefinition.h"
#include "rpg/world/SurfaceType.h"
#include "rpg/world/TextureLists.h"
#include "rpg/world/LayerHolder.h"
#include "rpg/world/rules/Rules.h"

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

std::uint32_t CategoryBit(const char* name)
{
    // The definition's index becomes a single-bit mask: index 3 gives 1 << 3 = 8. The index must
    // stay below 32 to fit the word.
    return 1u << GetCategoryDefinitions().FindOrReport(name, 0);
}

void LoadingTick()
{
    if (!g_bProgressActive) return;
    ++g_nLoadingTicks;
    // Only the low 24 bits are kept, so this clock wraps after about 4.7 hours. The unsigned
    // difference is then huge (0x10 - 0xFFFFF0 = 0xFF000020), which exceeds the interval, and the
    // time is simply recorded afresh.
    const std::uint32_t now = GetTickCount() & 0xFFFFFF;
    if (now - g_nLastTickTime > kTickInterval) g_nLastTickTime = now;
}

}  // namespace

// These three return zero, a mask with no bit set, until LoadResources has looked the names up.
std::uint32_t CLayerHolder::GetPlayerCategoryBit() { return g_nPlayerBit; }
std::uint32_t CLayerHolder::GetEnemyCategoryBit() { return g_nEnemyBit; }
std::uint32_t CLayerHolder::GetPlayerFriendCategoryBit() { return g_nPlayerFriendBit; }

bool CLayerHolder::IsLoadingProgressActive() { return g_bProgressActive; }

void CLayerHolder::LoadResources()
{
    GetSurfaceTypeList().SetFolder("Surface Types", "Surface Types", 0);
    GetDamageTypeList().SetFolder("Damage Types", "Damage Types", 0);
    GetDamageTypeList().FindOrReport("Unavoidable", 0);
    g_nPlayerBit = CategoryBit("Player");
    g_nEnemyBit = CategoryBit("Enemy");
    g_nPlayerFriendBit = CategoryBit("Player Friend");
    GetGroundTextureList().SetFolder("Ground Textures", "Textures", 0);
    GetInterfaceTextureList().SetFolder("User Interface Textures", "Interface/Textures", 0);
    GetModelList().SetFolder("Models", "Models", 0);
    {
        const CCurrentFileNameScope fileName("Rules.txt");
        // Lets the method run again without leaking the previous rules.
        delete m_pRules;
        m_pRules = LoadRules();
    }
    DeleteAllLayers();
}

CFrame* CLayerHolder::GetLoadingScreenFrame(const char*)
{
    CFrameList& frames = GetFrameList();
    return frames.GetAt(frames.FindOrReport("Loading Default", 0));
}

void CLayerHolder::BeginLoadingScreen(const char* mapName, bool)
{
    // Only the outermost call sets up the screen; nested calls just deepen the count. Begin,
    // Begin, End leaves the depth at 1 and the progress still active.
    if (m_nLoadingDepth == 0) {
        g_bProgressActive = true;
        // The loading picture stays on screen while the load runs.
        if (CFrame* picture = GetLoadingScreenFrame(mapName)) {
            RECT whole{0, 0, static_cast<LONG>(picture->GetWidth()), static_cast<LONG>(picture->GetHeight())};
            RECT place = whole;
            m_pBackBuffer->Blit(picture, &whole, &place, GetNormalBlitType());
        }
        // These need g_bProgressActive set above, or LoadingTick returns at once. The count is
        // reset straight after, so all they can leave behind is a fresh g_nLastTickTime.
        for (int i = 0; i < 3; ++i) LoadingTick();
        g_nLoadingTicks = 0;
        CObject::SetReadHook(&LoadingTick);
    }
    ++m_nLoadingDepth;
}

void CLayerHolder::EndLoadingScreen()
{
    // An unmatched call is ignored, so it cannot take the depth below zero and the next
    // BeginLoadingScreen still counts as outermost.
    if (m_nLoadingDepth <= 0) return;
    if (--m_nLoadingDepth == 0) {
        g_bProgressActive = false;
        CObject::SetReadHook(nullptr);
    }
}
