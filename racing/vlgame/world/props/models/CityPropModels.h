#pragma once
// vlCityPropModels: the city's prop models by name, loaded from the "model" folder (or the
// loaded resources) the first time a prop type asks for one and kept until Clear; a name
// without a model is remembered as missing. Main thread only.

#include "racing/vlgame/world/props/models/PropModelList.h"

#include <map>
#include <string>

class vlCityPropModels : public vlPropModelList {
public:
    vlCityPropModels() = default;
    ~vlCityPropModels() override;
    vlCityPropModels(const vlCityPropModels&) = delete;
    vlCityPropModels& operator=(const vlCityPropModels&) = delete;

    gfxModel* Find(const char* name) const override;
    // Gives back every model found.
    void Clear();

private:
    mutable std::map<std::string, gfxModel*> m_models;   // one reference each; null: missing
};
