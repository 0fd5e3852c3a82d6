#include "racing/vlgame/services/NetManager.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/memory/New.h"

namespace {
vlNetManagerDerived* g_netManager = nullptr;
}

void vlNetManagerDerived::Create()
{
    g_netManager = new ("vlNetManager", 1) vlNetManagerDerived;
    if (!g_netManager)
        return;
    int port = 9741;
    argGetInt("netport", 0, &port);
    if (port < 0 || port > 65535) {
        coreErrorf("-netport must be between 0 and 65535");
        port = 3658;
    }
    g_netManager->m_port = port;
    argGetInt("netbuffers", 0, &g_netManager->m_buffers);
}

void vlNetManagerDerived::Destroy()
{
    delete g_netManager;
    g_netManager = nullptr;
}

vlNetManagerDerived* vlNetManagerDerived::GetInstance() { return g_netManager; }

void vlFeInternetUpdate() {}
