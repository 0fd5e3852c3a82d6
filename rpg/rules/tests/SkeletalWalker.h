#pragma once
// The sample skeletal hero (bones "Bip01", "Bip01 Spine", "Bip01 Head") as the model "Walker" of
// a test's data folder, with its walk "Walk01", one rotation of 20 frames whose one trigger, at
// half the walk, launches (CActionExecutePlugInBehaviorMethod): for tests whose parts need bones.

#include <cstdint>
#include <functional>
#include <string>

// Writes a file of the data folder: its path there and its bytes.
using FileWriter = std::function<void(const std::string& path, const std::string& bytes)>;

// Builds the math tables as the program's start does, writes the hero, its walk and the
// compiled model with `put`, points the lists at them and loads the hero, which names its bones
// in the bone list; the model's index, or kNoIndex.
std::uint32_t InstallSkeletalWalker(const FileWriter& put);
// Unloads the models and clears the current drawing state; after the parts wearing it are gone.
void UnloadSkeletalWalker();
