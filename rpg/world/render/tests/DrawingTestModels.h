#pragma once
// A fixture for drawing tests: models written into the game's model list from a table of
// sequences whose frames are solid rectangles of one 16-bit colour with the hot spot at the
// middle of the bottom edge, so a frame drawn for an entity at (x, y) covers
// (x - w/2, y - h) to (x + w - w/2, y).

#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <memory>
#include <utility>
#include <vector>

class CLayer;

// Turns the map's fog of war off and gives every vertex neutral light: the ground's shading then
// leaves the pieces drawn over it (those that move are shaded with it) as they are.
void OpenNeutralGround(CLayer& map);

struct SDrawnSequence {
    const char*   name;
    std::int32_t  width = 8;
    std::int32_t  height = 8;
    std::uint16_t colour = 0x7BEF;
    std::uint32_t flags = 0;  // sequence load flags (shadow, on ground, auto-animate ...)
    std::uint32_t frames = 1;
    std::uint32_t rotations = 1;
    std::vector<std::pair<std::int32_t, std::int32_t>> cuts = {};  // cutting line x, its strip's sorting y
    std::int32_t  sortingYOffset = 0;
};

class DrawingModels : public EntityModels {
protected:
    // Adds the model; `properties` ("name", "value") are set on the loaded model.
    void AddModel(const char* name, const std::vector<SDrawnSequence>& sequences,
                  const std::vector<std::pair<const char*, const char*>>& properties = {});

    // A visible, active entity of the class with the model at (x, y).
    template <typename Entity>
    std::unique_ptr<Entity> Make(const char* model, float x = 0.0f, float y = 0.0f)
    {
        auto entity = std::make_unique<Entity>();
        entity->ResetToDefaults();
        entity->SetModel(FindModel(model));
        if (entity->GetSequenceIndex() < 0)
            entity->SetSequenceIndex(0);  // the first model is the entity's model already
        entity->SetPosition(x, y);
        entity->AddFlags(LayerPartFlags::kVisible | LayerPartFlags::kActive);
        return entity;
    }
};
