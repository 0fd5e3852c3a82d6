#pragma once
// The walker model of the walking tests and benchmarks: "Idle" and "Walk", 16 rotations of 4
// frames at 16 frames a second, whose "Walk" root movement carries the figure kWalkerStride
// pixels a frame in the direction of each rotation (96 pixels a second).

#include <cstdint>
#include <string>

constexpr float kWalkerStride = 6.0f;

// The compiled model, to be written as "Cache/Models/Walker.mdl16" under the data folder.
std::string CompiledWalkerModel();
// Has the model list find the walker under "Models" and gives the loaded model its 6 x 6 bounds
// (the compiled form keeps the sequences only). Answers the model's index.
std::uint32_t InstallWalkerModel();
