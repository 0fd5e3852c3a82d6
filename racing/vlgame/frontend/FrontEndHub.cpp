#include "racing/vlgame/frontend/FrontEndHub.h"

#include "racing/uikit/FlowControl.h"
#include "racing/uikit/Perimeter.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/ui/Base.h"

namespace {
// The front end lays its screens out on a 640 x 480 screen; its tune files are kept per size.
constexpr const char* kTuneFolder = "tune/ui/640x480";
constexpr const char* kStrings = "vlstrings";
constexpr int         kStringFilter = 1;
// Lower priorities draw later: the frame goes over the screens it surrounds.
constexpr int         kPerimeterPriority = -20;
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
    m_mouse = std::make_unique<vlUiMouse>();
    m_perimeter = new vlUiPerimeter("Perimeter", kPerimeterPriority);
    m_perimeter->SetEnabled(true);
    m_root->Build();
    m_root->LoadTune();
}

void vlFeHUB::Shutdown()
{
    if (!m_root)
        return;
    vlWorldCall("vlFeHUB::Shutdown");
    m_perimeter->Destroy();
    m_perimeter.Reset();
    m_root.Reset();
    m_mouse.reset();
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
