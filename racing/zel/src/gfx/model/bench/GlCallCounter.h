#pragma once
// Counts the OpenGL calls of this benchmark executable: the OpenGL entry points that the
// Direct3D stand-in's driver and the raw references call are defined here, count, and pass on
// to the library's own (the executable's definitions come before the shared library's).

#include <cstdint>

std::uint64_t& glCallCount();
