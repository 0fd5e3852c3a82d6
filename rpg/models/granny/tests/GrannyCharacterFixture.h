#pragma once
// A test-made 3D character: the sample hero model (also as "!None", the first model) with its walk
// ("Walk01") and the same clip as "Death", mounted on "Resources|Models3D", and a model whose Granny plug-in draws the hero in
// one render slot with both animations.

#include "rpg/core/tests/DataFolderTest.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CGrannyAnimationFile;
class CGrannyModelFile;
class CGrannyPluginForCModel;
class CModel;

class GrannyCharacterTest : public DataFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Mounts the hero, Walk01, Death and the extra files.
    void MountCharacter(std::vector<std::pair<std::string, std::string>> extra = {});
    static CGrannyModelFile*     Model(const char* name);
    static CGrannyAnimationFile* Animation(const char* name);
    // A plug-in read from its text body (the lines inside the braces).
    static std::unique_ptr<CGrannyPluginForCModel> PluginFromText(const std::string& body);
    // A model holding a plug-in: Hero in slot 0, Walk01 and Death, "Render Shadows" 1.
    static std::unique_ptr<CModel> MakeCharacterModel();
    // Writes that model compiled as "Character" for 16-bit screens and has the model list load
    // it; its index, or kNoIndex.
    static std::uint32_t InstallCharacterModel();
};
