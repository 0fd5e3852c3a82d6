/*
 * Caches models by name: Find fills the map, and Clear, which the destructor also runs, releases
 * its entries.
 */
#include "racing/vlgame/world/props/models/CityPropModels.h"

#include "racing/zel/src/gfx/model/Model.h"

vlCityPropModels::~vlCityPropModels() { Clear(); }

gfxModel* vlCityPropModels::Find(const char* name) const
{
    const auto found = m_models.find(name);
    if (found != m_models.end())
        return found->second;
    gfxModel* model = gfxModel::Get(name);
    m_models.emplace(name, model);
    return model;
}

void vlCityPropModels::Clear()
{
    for (const auto& [name, model] : m_models)
        gfxModel::Release(model);
    // Emptying the map keeps a second Clear from releasing the same references again.
    m_models.clear();
}
