/*
 * Counts OpenGL calls by standing in front of the library: each wrapper has the name and signature
 * of a GL entry point, adds one to a shared counter and forwards its arguments unchanged to the
 * next definition of that name. The total is never reset here, so a reader takes it before and
 * after a stretch of work and subtracts. An entry point without a wrapper, such as glFinish, goes
 * uncounted.
 */
#include "racing/zel/src/gfx/model/bench/GlCallCounter.h"

// Must come before the GL headers: glext.h declares newer entry points such as glBindFramebuffer
// only with this defined, and the compiler then checks the wrappers against those declarations.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <dlfcn.h>

std::uint64_t& glCallCount()
{
    // Zero before any code runs, so even a GL call from a global's constructor counts correctly.
    // The increment is not atomic: wrapped calls belong on one thread.
    static std::uint64_t count = 0;
    return count;
}

namespace {

// The library's entry point of that name.
template <typename Function>
Function Next(const char* name) { return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" {

// C linkage keeps the name unmangled, which lets this definition take the library's place for
// callers. The wrappers below follow the same pattern.
void glBindFramebuffer(GLenum a, GLuint b)
{
    ++glCallCount();
    // RTLD_NEXT searches past this executable; an ordinary lookup of the name would find this very
    // function and recurse without end. The static makes the lookup happen once, at the first
    // call. The cast is unchecked, so the type must repeat the signature, and the string the name,
    // exactly.
    static const auto next = Next<void (*)(GLenum a, GLuint b)>("glBindFramebuffer");
    next(a, b);
}

void glBindVertexArray(GLuint a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLuint a)>("glBindVertexArray");
    next(a);
}

void glBindBuffer(GLenum a, GLuint b)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a, GLuint b)>("glBindBuffer");
    next(a, b);
}

// Calls are counted, not changes of state: enabling what is already enabled still adds one.
void glEnable(GLenum a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a)>("glEnable");
    next(a);
}

void glDisable(GLenum a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a)>("glDisable");
    next(a);
}

void glActiveTexture(GLenum a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a)>("glActiveTexture");
    next(a);
}

void glBindTexture(GLenum a, GLuint b)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a, GLuint b)>("glBindTexture");
    next(a, b);
}

void glTexParameteri(GLenum a, GLenum b, GLint c)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a, GLenum b, GLint c)>("glTexParameteri");
    next(a, b, c);
}

void glViewport(GLint a, GLint b, GLsizei c, GLsizei d)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLint a, GLint b, GLsizei c, GLsizei d)>("glViewport");
    next(a, b, c, d);
}

// The pointer type must keep GLdouble: with GLfloat the arguments would be converted and passed in
// a form the library misreads.
void glDepthRange(GLdouble a, GLdouble b)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLdouble a, GLdouble b)>("glDepthRange");
    next(a, b);
}

void glScissor(GLint a, GLint b, GLsizei c, GLsizei d)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLint a, GLint b, GLsizei c, GLsizei d)>("glScissor");
    next(a, b, c, d);
}

void glDepthFunc(GLenum a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a)>("glDepthFunc");
    next(a);
}

void glDepthMask(GLboolean a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLboolean a)>("glDepthMask");
    next(a);
}

void glBlendFunc(GLenum a, GLenum b)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a, GLenum b)>("glBlendFunc");
    next(a, b);
}

void glBlendEquation(GLenum a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a)>("glBlendEquation");
    next(a);
}

void glCullFace(GLenum a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a)>("glCullFace");
    next(a);
}

void glColorMask(GLboolean a, GLboolean b, GLboolean c, GLboolean d)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLboolean a, GLboolean b, GLboolean c, GLboolean d)>("glColorMask");
    next(a, b, c, d);
}

void glUseProgram(GLuint a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLuint a)>("glUseProgram");
    next(a);
}

void glUniform4fv(GLint a, GLsizei b, const GLfloat* c)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLint a, GLsizei b, const GLfloat* c)>("glUniform4fv");
    next(a, b, c);
}

void glUniformMatrix4fv(GLint a, GLsizei b, GLboolean c, const GLfloat* d)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLint a, GLsizei b, GLboolean c, const GLfloat* d)>("glUniformMatrix4fv");
    next(a, b, c, d);
}

// The size does not matter to the count: one upload adds one, and the data pointer is handed on
// without being read here.
void glBufferData(GLenum a, GLsizeiptr b, const void* c, GLenum d)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a, GLsizeiptr b, const void* c, GLenum d)>("glBufferData");
    next(a, b, c, d);
}

void glBufferSubData(GLenum a, GLintptr b, GLsizeiptr c, const void* d)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a, GLintptr b, GLsizeiptr c, const void* d)>("glBufferSubData");
    next(a, b, c, d);
}

void glVertexAttribPointer(GLuint a, GLint b, GLenum c, GLboolean d, GLsizei e, const void* f)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLuint a, GLint b, GLenum c, GLboolean d, GLsizei e, const void* f)>("glVertexAttribPointer");
    next(a, b, c, d, e, f);
}

void glEnableVertexAttribArray(GLuint a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLuint a)>("glEnableVertexAttribArray");
    next(a);
}

void glDisableVertexAttribArray(GLuint a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLuint a)>("glDisableVertexAttribArray");
    next(a);
}

void glVertexAttrib2f(GLuint a, GLfloat b, GLfloat c)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLuint a, GLfloat b, GLfloat c)>("glVertexAttrib2f");
    next(a, b, c);
}

void glDrawArrays(GLenum a, GLint b, GLsizei c)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a, GLint b, GLsizei c)>("glDrawArrays");
    next(a, b, c);
}

// In the benchmark's raw frame this is one of three wrapped calls per model: 7 setup calls, 3 x
// 1000 for the matrix, vertex array and draw, and 1 glFlush make 3008.
void glDrawElements(GLenum a, GLsizei b, GLenum c, const void* d)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a, GLsizei b, GLenum c, const void* d)>("glDrawElements");
    next(a, b, c, d);
}

void glDrawElementsBaseVertex(GLenum a, GLsizei b, GLenum c, const void* d, GLint e)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLenum a, GLsizei b, GLenum c, const void* d, GLint e)>("glDrawElementsBaseVertex");
    next(a, b, c, d, e);
}

void glClear(GLbitfield a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLbitfield a)>("glClear");
    next(a);
}

void glClearColor(GLfloat a, GLfloat b, GLfloat c, GLfloat d)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLfloat a, GLfloat b, GLfloat c, GLfloat d)>("glClearColor");
    next(a, b, c, d);
}

void glClearDepth(GLdouble a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLdouble a)>("glClearDepth");
    next(a);
}

void glClearStencil(GLint a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLint a)>("glClearStencil");
    next(a);
}

void glStencilMask(GLuint a)
{
    ++glCallCount();
    static const auto next = Next<void (*)(GLuint a)>("glStencilMask");
    next(a);
}

// The raw frame calls this and then glFinish; only this one adds to its total.
void glFlush()
{
    ++glCallCount();
    static const auto next = Next<void (*)()>("glFlush");
    next();
}

} // extern "C"
