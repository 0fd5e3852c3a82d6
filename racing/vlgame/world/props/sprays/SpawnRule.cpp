#include "racing/vlgame/world/props/sprays/SpawnRule.h"

#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/parse/Parser.h"

namespace {

HashTable& Shared()
{
    static HashTable table;
    return table;
}
int g_live = 0;

} // namespace

vlSpawnRule* vlSpawnRule::Get(const char* name)
{
    if (!name)
        name = "";
    if (auto* known = static_cast<vlSpawnRule*>(Shared().Access(name))) {
        known->AddRef();
        return known;
    }
    auto* rule = new vlSpawnRule;
    rule->AddRef();
    rule->SetName(name);
    Shared().Insert(name, rule);
    ++g_live;
    // Released again when its file is missing or its load ends in a fatal report.
    struct Unshare {
        vlSpawnRule* rule;
        ~Unshare() { Release(rule); }
    } unshare{rule};
    if (rule->LoadAndBuild())
        unshare.rule = nullptr;
    return unshare.rule ? nullptr : rule;
}

void vlSpawnRule::Release(vlSpawnRule* rule)
{
    if (!rule)
        return;
    if (rule->References() > 1) {
        swPtxBirthRule::Release(rule);   // only drops the count: the rule is not in its cache
        return;
    }
    Shared().DeleteData(rule);
    delete rule;
    // The table goes with the last rule, so that it never outlives the heap of the layer that
    // made it.
    if (--g_live == 0)
        Shared().Kill();
}

int vlSpawnRule::LiveCount() { return g_live; }

void vlSpawnRule::AddFields(datParser& parser)
{
    swPtxBirthRule::AddFields(parser);
    parser.AddField(parBool, "m_inheritMatrix", &m_inheritMatrix);
    parser.AddField(parBool, "m_sprayAfterBroken", &m_sprayAfterBroken);
    parser.AddField(parBool, "m_inheritCollisionVelocity", &m_inheritCollisionVelocity);
    parser.AddField(parBool, "m_bRecieveAmbientLighting", &m_bRecieveAmbientLighting);
    parser.AddField(parBool, "m_bImpactStrengthAffectsSpawnRate", &m_bImpactStrengthAffectsSpawnRate);
    parser.AddField(parFloat, "m_minForceToSpawn", &m_minForceToSpawn);
    parser.AddField(parBool, "m_alwaysOn", &m_alwaysOn);
    parser.AddField(parFloat, "m_emissive", &m_emissive);
    parser.AddField(parVector3, "m_position", &m_position);
    parser.AddField(parFloat, "m_spewTimeLimit", &m_spewTimeLimit);
    parser.AddField(parFloat, "m_emitRate", &m_emitRate);
}
