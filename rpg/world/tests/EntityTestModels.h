#pragma once
// A fixture for entity tests: models written into the game's model list from a table of
// sequences (frames, rotations), each frame 4 by 2 pixels, 4 frames a second.

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <memory>
#include <utility>
#include <vector>

class CModel;

struct STestSequence {
    const char*   name;
    std::uint32_t frames;
    std::uint32_t rotations;
};

class EntityModels : public DataFolderTest {
protected:
    void TearDown() override;

    // Adds the model; `properties` are "name=value" pairs set on the loaded model, which keeps
    // them until the next model is added (the list is scanned anew).
    void AddModel(const char* name, const std::vector<STestSequence>& sequences,
                  const std::vector<std::pair<const char*, const char*>>& properties = {});

    // An entity of the class with the model, at rest on its first sequence.
    template <typename Entity>
    std::unique_ptr<Entity> Make(const char* model)
    {
        auto entity = std::make_unique<Entity>();
        entity->ResetToDefaults();
        entity->SetModel(FindModel(model));
        return entity;
    }

    static std::uint32_t FindModel(const char* name);

    // Writes the model compiled under the name into the data folder, has the model list read it
    // and sets `properties` on the loaded model.
    void InstallModel(const char* name, CModel& model,
                      const std::vector<std::pair<const char*, const char*>>& properties);

    ScopedScreenDepth m_depth{16};
};
