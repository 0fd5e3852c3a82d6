/*
 * Makes one surfaceless EGL display and context on the first call, and afterwards only checks that
 * the context is current, binding it again when another has taken its place.
 */
#include "platform/direct3d9/gl/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace {

EGLDisplay OpenDisplay()
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    return display;
}

struct Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

Context Make()
{
    Context made;
    made.display = OpenDisplay();
    // EGL starts out with OpenGL ES as its API, so desktop OpenGL has to be bound before the
    // context is created.
    if (made.display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API))
        return made;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    made.context = eglCreateContext(made.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    return made;
}

} // namespace

bool d3dGlContextCurrent()
{
    // The static is filled once, so a failed attempt is kept too and later calls answer false
    // without trying again.
    static const Context context = Make();
    if (context.context == EGL_NO_CONTEXT)
        return false;
    if (eglGetCurrentContext() == context.context)
        return true;
    return eglMakeCurrent(context.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context.context) == EGL_TRUE;
}
