/*
 * Runs one function at construction and keeps another for a single later call.
 */
#include "rpg/core/objects/classes/StaticInitializer.h"

CStaticInitializer::CStaticInitializer(Function startUp, Function deferred) : m_pDeferred(deferred)
{
    if (startUp) startUp();
}

void CStaticInitializer::RunDeferred()
{
    Function deferred = m_pDeferred;
    // Cleared before the call, so a nested RunDeferred finds nothing to run.
    m_pDeferred = nullptr;
    if (deferred) deferred();
}
