#include "racing/vlgame/frontend/FrontEndHub.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/ui/Base.h"

namespace {
// The front end lays its screens out on a 640 x 480 screen; its tune files are kept per size.
constexpr const char* kTuneFolder = "tune/ui/640x480";
constexpr const char* kStrings = "vlstrings";
constexpr int         kStringFilter = 1;
}  // namespace

vlFeHUB::vlFeHUB() = default;

vlFeHUB::~vlFeHUB() { Shutdown(); }

void vlFeHUB::Setup()
{
    vlWorldCall("vlFeHUB::Setup");
    m_root = new uiBase("~Base");
    m_root->SetTuneFolder(kTuneFolder);
    // The layer has loaded the table: the root only takes note of which one is in use.
    m_root->SetStringTable(kStrings, VLCONFIG.mLanguage, kStringFilter, true);
    m_root->Build();
    m_root->LoadTune();
}

void vlFeHUB::Shutdown()
{
    if (!m_root)
        return;
    vlWorldCall("vlFeHUB::Shutdown");
    m_root.Reset();
}

void vlFeHUB::Update()
{
    if (m_root)
        m_root->Update();
}

void vlFeHUB::Draw()
{
    if (m_root)
        m_root->DoRendering();
}
