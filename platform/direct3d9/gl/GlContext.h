#pragma once
// The process's one OpenGL context: OpenGL 3.3 core on EGL's surfaceless Mesa platform, made
// once and kept current on the main thread. Internal to platform/direct3d9.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

// Makes the context (on first use) and makes it current; false when there is none.
bool d3dGlContextCurrent();
