#include "rpg/core/streams/ObjectReadingMode.h"

namespace {

bool g_bRefusing = false;  // the refusing mode holds
bool g_bRefused  = false;  // a fault was noted in the current refusing scope

}  // namespace

CRefusingReadScope::CRefusingReadScope() : m_bOuterRefusing(g_bRefusing), m_bOuterRefused(g_bRefused)
{
    g_bRefusing = true;
    g_bRefused = false;
}

CRefusingReadScope::~CRefusingReadScope()
{
    g_bRefusing = m_bOuterRefusing;
    // An enclosing refusing read refuses what this one refused.
    g_bRefused = m_bOuterRefused || (m_bOuterRefusing && g_bRefused);
}

bool CRefusingReadScope::HasRefused() const { return g_bRefused; }

CFatalReadScope::CFatalReadScope() : m_bOuterRefusing(g_bRefusing) { g_bRefusing = false; }

CFatalReadScope::~CFatalReadScope() { g_bRefusing = m_bOuterRefusing; }

bool RefuseBadReadData()
{
    if (!g_bRefusing) return false;
    g_bRefused = true;
    return true;
}
