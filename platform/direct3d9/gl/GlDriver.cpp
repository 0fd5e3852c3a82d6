/*
 * Carries out Direct3D 9 draws, clears, writes and presents with OpenGL calls. A draw notes the
 * area it covers, Prepare binds the frame buffer, textures, states and generated program, the
 * vertices are uploaded or found in a buffer's copy, and Layout points the attributes at them.
 * Copies of textures and buffers are made at first use and compared by version number, so
 * unchanged contents are not sent again. The class also remembers what is bound and set in the
 * context, and code that changes such a state directly must update or drop that memory. Present
 * reads the drawn area back and shows the rows that changed.
 */
#include "platform/direct3d9/gl/FixedFunction.h"
#include "platform/direct3d9/gl/GlContext.h"
#include "platform/direct3d9/internal/DeviceCore.h"
#include "platform/direct3d9/internal/Driver.h"
#include "platform/direct3d9/internal/Formats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The size of the vertex stream and of the index stream, 4 MB each; a single upload larger than
// this gets a store of its own size.
constexpr GLsizeiptr kStreamBytes = 4 << 20;

// A linked program and the uniform values last sent to it. OpenGL keeps uniforms per program, so
// what was sent is remembered per program too, and switching between programs needs no resend
// while the values are unchanged.
struct Program {
    GLuint name = 0;
    GLint  uniforms = -1;
    // Stays -1 for a program without an active `c`, and UseProgram then sends no constants.
    GLint  constants = -1;   // the vertex programs' registers
    float  sent[d3dUniformCount][4];
    // Until this is set, `sent` holds nothing meaningful and must not be compared.
    bool   anySent = false;
    float  sentConstants[256][4];
    bool   anyConstantsSent = false;
};

// A vertex or index buffer's OpenGL copy.
struct BufferCopy {
    GLuint        name = 0;
    // Stands for never uploaded, so that a new copy counts as out of date at its first use.
    std::uint32_t version = ~0u;
};

// What the attribute pointers were last set from.
struct LayoutKey {
    // Layout puts the format in use or 0 here, so a key reset to ~0u does not match and the
    // pointers are set again.
    DWORD        fvf = ~0u;
    const void*  declaration = nullptr;
    GLuint       buffers[2] = {};
    GLintptr     offsets[2] = {};
    UINT         strides[2] = {};
    bool operator==(const LayoutKey& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// A texture's OpenGL copy, reached through the texture's driverData. The sampler settings lie here
// because glTexParameteri stores wrapping and filtering in the texture object, not in the texture
// unit.
struct TextureCopy {
    GLuint        name = 0;
    std::uint32_t version = ~0u;
    DWORD         sampler[D3DSAMP_COUNT] = {};
};

// A cube texture's OpenGL copy: each face taken from its render target's picture (when the face
// was drawn into since the last copy) or from its memory (when its contents changed).
struct CubeCopy {
    GLuint        name = 0;
    // Write serials count up from 0, so ~0 forces the first copy of each face.
    std::uint64_t copied[6] = {~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull};   // the target's write serial
    std::uint32_t versions[6] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
};

// Reads a rectangle of the bound read frame buffer as BGRA rows `pitch` bytes apart. The frame
// buffer holds RGBA: asking the renderer for BGRA sends every pixel through its slow general
// conversion, which cost a software renderer more than the whole rest of a menu's frame, so the
// rows come over as they are and red and blue are swapped here.
void ReadPixelsBgra(int x, int y, int width, int height, std::uint8_t* bgra, std::size_t pitch)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // OpenGL counts the row length in pixels: a pitch of 2560 bytes becomes 640. The pitch must be
    // a multiple of 4.
    glPixelStorei(GL_PACK_ROW_LENGTH, GLint(pitch / 4));
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bgra);
    // Pixel store settings outlive the call; 0 is OpenGL's default, rows as wide as the rectangle
    // read.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* pixel = bgra + std::size_t(row) * pitch;
        // Bytes R, G, B, A become B, G, R, A; green and alpha stay where they are.
        for (int i = 0; i < width; ++i, pixel += 4)
            std::swap(pixel[0], pixel[2]);
    }
}

// Indexed by the D3DCMP value, 1 to 8: D3DCMP_LESSEQUAL is 4 and gives GL_LEQUAL. Slot 0 and
// values past the table let every pixel pass.
GLenum Comparison(DWORD func)
{
    static const GLenum table[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return func < 9 ? table[func] : GL_ALWAYS;
}

// Indexed by the D3DBLEND value: D3DBLEND_SRCALPHA is 5 and gives GL_SRC_ALPHA. Slot 0 and values
// from 11 up give GL_ONE.
GLenum BlendFactor(DWORD blend)
{
    static const GLenum table[] = {GL_ONE, GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR,
                                   GL_ONE_MINUS_DST_COLOR};
    return blend < 11 ? table[blend] : GL_ONE;
}

GLenum BlendEquation(DWORD op)
{
    switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// Direct3D's INCRSAT and DECRSAT (4 and 5) stop at the ends of the range, as GL_INCR and GL_DECR
// do; its plain INCR and DECR (7 and 8) wrap round and so take the _WRAP operations.
GLenum StencilOp(DWORD op)
{
    static const GLenum table[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op < 9 ? table[op] : GL_KEEP;
}

// D3DPT_TRIANGLELIST has no case of its own and takes the default.
GLenum Primitive(D3DPRIMITIVETYPE type)
{
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

void Enable(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

// A software renderer pays per pixel for every test and blend it is asked for, so those that
// cannot change a pixel are left off: a depth test that always passes and writes nothing (the
// stencil test runs with or without it, and sees it pass), and a blend that only copies.
bool DepthTestNeeded(const DWORD* rs)
{
    // OpenGL writes no depth while the depth test is disabled, so a test that passes everything
    // still has to run when depth is written: ZFUNC ALWAYS needs it with ZWRITEENABLE 1 and not
    // with 0.
    return rs[D3DRS_ZENABLE] != 0 && (Comparison(rs[D3DRS_ZFUNC]) != GL_ALWAYS || rs[D3DRS_ZWRITEENABLE] != 0);
}

bool BlendNeeded(const DWORD* rs)
{
    // Source × 1 + destination × 0 is the source itself. The operation counts as well: reverse
    // subtraction with the same factors gives 0 - source, which is no copy.
    const bool copies = BlendFactor(rs[D3DRS_SRCBLEND]) == GL_ONE && BlendFactor(rs[D3DRS_DESTBLEND]) == GL_ZERO &&
                        BlendEquation(rs[D3DRS_BLENDOP]) == GL_FUNC_ADD;
    return rs[D3DRS_ALPHABLENDENABLE] != 0 && !copies;
}

// The shader's name is handed back even when compiling failed; the failure goes to stderr with the
// log and the source, and the caller has a shader to delete either way.
GLuint Compile(GLenum kind, const std::string& source)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "Direct3D 9: shader does not compile: %s\n%s", log, text);
    }
    return shader;
}

// What a texture format becomes in OpenGL.
struct GlFormat {
    // `format` and `type` describe the pixels in memory; `swizzle` names the stored channel or
    // constant that the shader reads as red, green, blue and alpha.
    GLenum internal, format, type;
    GLint  swizzle[4];
    bool   compressed;
};

// Answers false for a format without a counterpart here, leaving the A8R8G8B8 settings in `out`.
bool FormatOf(D3DFORMAT format, GlFormat& out)
{
    const GLint rgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    // In little-endian memory an A8R8G8B8 pixel lies as the bytes B, G, R, A, which is GL_BGRA
    // with unsigned bytes.
    out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {rgba[0], rgba[1], rgba[2], rgba[3]}, false};
    switch (format) {
    case D3DFMT_A8R8G8B8: return true;
    // The X byte carries no alpha, so the shader is made to read 1.
    case D3DFMT_X8R8G8B8: out.swizzle[3] = GL_ONE; return true;
    case D3DFMT_R5G6B5: out = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, false}; return true;
    case D3DFMT_A1R5G5B5: out.internal = GL_RGB5_A1; out.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; return true;
    case D3DFMT_X1R5G5B5:
        out.internal = GL_RGB5_A1; out.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; out.swizzle[3] = GL_ONE; return true;
    // One stored channel is read three times: a luminance of 128 reaches the shader as about (0.5,
    // 0.5, 0.5, 1).
    case D3DFMT_L8: out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}, false}; return true;
    case D3DFMT_A8: out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, false}; return true;
    case D3DFMT_A8L8: out = {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}, false}; return true;
    // Compressed data is uploaded by its internal format alone, so the BGRA `format` and `type`
    // set above go unused.
    case D3DFMT_DXT1: out.internal = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT; out.compressed = true; return true;
    case D3DFMT_DXT3: out.internal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT; out.compressed = true; return true;
    case D3DFMT_DXT5: out.internal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT; out.compressed = true; return true;
    default: return false;
    }
}

// Clamp and mirror have their own cases; the other address modes repeat.
GLint Wrap(DWORD address) { return address == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : address == D3DTADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_REPEAT; }

// OpenGL folds the minifying and the mip filter into one value. D3DTEXF_NONE for `mip` picks a
// filter that reads the base level alone; linear for both gives GL_LINEAR_MIPMAP_LINEAR, which
// blends two levels.
GLint MinFilter(DWORD min, DWORD mip)
{
    const bool linear = min == D3DTEXF_LINEAR;
    if (mip == D3DTEXF_NONE)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_LINEAR)
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
}

// One off-screen frame buffer serves as the back buffer, and render-target textures get frames of
// their own. The maps use object addresses as keys, so the Forget calls must come before an object
// is destroyed: a new object at the same address would otherwise inherit the old record.
class GlDriver final : public d3dDriver {
public:
    // Makes the objects that draws share; the back buffer's storage waits for Resize. It needs a
    // current context and answers false when OpenGL reported an error.
    bool Start()
    {
        glGenFramebuffers(1, &m_frame);
        glGenRenderbuffers(2, m_targets);
        glGenVertexArrays(1, &m_vertexArray);
        glGenBuffers(1, &m_stream);
        glBindBuffer(GL_ARRAY_BUFFER, m_stream);
        glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
        glGenBuffers(1, &m_indexStream);
        // The index buffer binding is part of the bound vertex array, so the array has to be bound
        // before the index stream is.
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexStream);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
        glBindVertexArray(0);
        return glGetError() == GL_NO_ERROR;
    }

    ~GlDriver() override
    {
        if (!d3dGlContextCurrent())
            return;
        for (auto& entry : m_programs)
            glDeleteProgram(entry.second.name);
        // Otherwise a copy is reachable only through its buffer's driverData, so m_buffers lists
        // them all for this loop.
        for (BufferCopy* copy : m_buffers) {
            glDeleteBuffers(1, &copy->name);
            delete copy;
        }
        for (auto& entry : m_targetFrames)
            DeleteTargetFrame(entry.second);
        for (auto& entry : m_depthBuffers)
            glDeleteRenderbuffers(1, &entry.second);
        for (auto& entry : m_cubes)
            glDeleteTextures(1, &entry.second.name);
        // These are made on first need and may still be 0, which OpenGL's delete calls ignore.
        glDeleteFramebuffers(1, &m_cubeFrame);
        glDeleteFramebuffers(1, &m_writeFrame);
        glDeleteTextures(1, &m_writeTexture);
        glDeleteBuffers(1, &m_indexStream);
        glDeleteBuffers(1, &m_stream);
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteRenderbuffers(2, m_targets);
        glDeleteFramebuffers(1, &m_frame);
    }

    // Gives the back buffer new storage and counts all of it as drawn, so that the next present
    // reads the whole picture. Answers false when the frame buffer is not complete.
    bool Resize(UINT width, UINT height) override
    {
        m_width = int(width);
        m_height = int(height);
        m_drawn = RECT{0, 0, m_width, m_height};
        glBindRenderbuffer(GL_RENDERBUFFER, m_targets[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_width, m_height);
        glBindRenderbuffer(GL_RENDERBUFFER, m_targets[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
        glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_targets[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_targets[1]);
        // The automatic depth buffer was just attached whatever depth surface is set; noting it
        // here lets BindFrame see a difference and attach the wanted one.
        m_frameDepth = m_targets[1];
        m_bound = false;
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // `rect` must not be null. glClear obeys the scissor and the write masks, so each mask is
    // opened for what is cleared, and the remembered values are changed or dropped to match.
    void Clear(const d3dDeviceCore&, const D3DRECT* rect, DWORD flags, D3DCOLOR colour, float z, DWORD stencil) override
    {
        if (flags & D3DCLEAR_TARGET)
            NoteDrawn(rect->x1, rect->y1, rect->x2, rect->y2);
        BindFrame();
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect->x1, rect->y1, rect->x2 - rect->x1, rect->y2 - rect->y1);
        m_scissorKnown = false;
        // Prepare skips ApplyStates while m_drawKnown holds; dropping it makes the next draw put
        // back the device's scissor and write masks.
        m_drawKnown = false;
        GLbitfield mask = 0;
        if (flags & D3DCLEAR_TARGET) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_colourMask = 0xF;
            // The colour is packed as ARGB: 0x80FF0000 clears to red 1, green 0, blue 0 and alpha
            // 128 / 255.
            glClearColor(float((colour >> 16) & 255) / 255.0f, float((colour >> 8) & 255) / 255.0f,
                         float(colour & 255) / 255.0f, float(colour >> 24) / 255.0f);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (flags & D3DCLEAR_ZBUFFER) {
            glDepthMask(GL_TRUE);
            m_depthWrite = 1;
            glClearDepth(z);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (flags & D3DCLEAR_STENCIL) {
            glStencilMask(0xFF);
            m_statesKnown = false;   // the write mask is the device's again at the next draw
            glClearStencil(GLint(stencil));
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        glClear(mask);
    }

    // Draws vertices from memory. The layout key leaves out where the upload landed, since the
    // pointers stay at the buffer's start and glDrawArrays is told the first vertex instead; a run
    // of draws with one format and stride then needs no new pointers.
    void Draw(const d3dDeviceCore& core, D3DPRIMITIVETYPE type, const std::uint8_t* vertices, UINT count,
              UINT stride) override
    {
        // The whole viewport counts as drawn; the true extent of the primitives is not worked out.
        NoteDrawn(core.viewport);
        Prepare(core);
        const GLint first = Upload(vertices, count, stride);
        LayoutKey layout;
        layout.buffers[0] = m_stream;
        layout.strides[0] = stride;
        Layout(core, layout);
        glDrawArrays(Primitive(type), first, GLsizei(count));
    }

    // Takes up to two vertex streams, each from a Direct3D buffer or from memory, and 16-bit
    // indices from either. Vertex buffers are brought up to date before Layout runs, because
    // BufferName drops the remembered layout when it uploads.
    void DrawIndexed(const d3dDeviceCore& core, D3DPRIMITIVETYPE type, const d3dIndexedDraw& draw) override
    {
        NoteDrawn(core.viewport);
        Prepare(core);
        LayoutKey layout;
        GLint baseVertex = draw.baseVertex;
        for (int s = 0; s < 2; ++s) {
            // A stream left out keeps buffer 0, which tells Layout to pass over the declaration's
            // elements in it.
            if (!draw.vertices[s])
                continue;
            layout.strides[s] = draw.strides[s];
            if (draw.buffers[s]) {
                layout.buffers[s] = BufferName(GL_ARRAY_BUFFER, draw.buffers[s]->driverData, draw.buffers[s]->Data(),
                                               draw.buffers[s]->Length(), draw.buffers[s]->Version());
                layout.offsets[s] = GLintptr(draw.offsets[s]);
            } else {
                // Vertices in memory: the range drawn goes into the stream buffer.
                const GLint first = Upload(draw.vertices[s] + std::size_t(draw.minIndex) * draw.strides[s],
                                           draw.vertexCount, draw.strides[s]);
                layout.buffers[s] = m_stream;
                // The upload begins at vertex minIndex, so the indices are shifted back by it:
                // with minIndex 10 and the range stored from vertex 5, baseVertex is -5 and index
                // 10 reads vertex 5.
                baseVertex = first - GLint(draw.minIndex);
            }
        }
        Layout(core, layout);
        GLintptr indexOffset;
        if (draw.indexBuffer) {
            BindIndices(BufferName(GL_ELEMENT_ARRAY_BUFFER, draw.indexBuffer->driverData, draw.indexBuffer->Data(),
                                   draw.indexBuffer->Length(), draw.indexBuffer->Version()));
            // An index takes two bytes, so a startIndex of 30 lies 60 bytes in.
            indexOffset = GLintptr(draw.startIndex) * 2;
        } else {
            BindIndices(m_indexStream);
            const GLsizeiptr bytes = GLsizeiptr(draw.indexCount) * 2;
            // A full stream gets a fresh store and starts again at 0; OpenGL keeps the old store
            // alive for draws already issued from it.
            if (m_indexStreamUsed + bytes > kStreamBytes) {
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::max(kStreamBytes, bytes), nullptr, GL_STREAM_DRAW);
                m_indexStreamUsed = 0;
            }
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, m_indexStreamUsed, bytes, draw.indices);
            indexOffset = m_indexStreamUsed;
            m_indexStreamUsed += bytes;
        }
        glDrawElementsBaseVertex(Primitive(type), GLsizei(draw.indexCount), GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(indexOffset), baseVertex);
    }

    // Null means the back buffer. Nothing is bound until BindFrame next runs, so several changes
    // between two draws cost one bind.
    void SetRenderTarget(IDirect3DTexture9* texture) override
    {
        m_target = texture;
        m_bound = false;
    }

    // `none` wins over `surface`; with neither, the frame uses its automatic depth buffer.
    void SetDepthStencil(IDirect3DSurface9* surface, bool none) override
    {
        m_depthSurface = surface;
        m_noDepth = none;
        m_bound = false;
    }

    void ForgetSurface(IDirect3DSurface9* surface) override
    {
        const auto buffer = m_depthBuffers.find(surface);
        if (buffer == m_depthBuffers.end())
            return;
        // Frame buffers that hold it attach their depth again at their next bind.
        for (auto& entry : m_targetFrames)
            if (entry.second.attachedDepth == buffer->second)
                entry.second.attachedDepth = kUnknownDepth;
        // OpenGL can hand a deleted name out again, and a frame that still remembered it would
        // take the new depth buffer for one already attached; the unknown mark rules that out.
        if (m_frameDepth == buffer->second)
            m_frameDepth = kUnknownDepth;
        glDeleteRenderbuffers(1, &buffer->second);
        m_depthBuffers.erase(buffer);
        if (m_depthSurface == surface)
            m_depthSurface = nullptr;
        m_bound = false;
    }

    // Sends one changed rectangle straight to the texture's copy. `bits` points at the rectangle's
    // first pixel and `pitch` is in bytes.
    void WriteTexture(IDirect3DTexture9* texture, UINT level, int x, int y, int width, int height,
                      const std::uint8_t* bits, int pitch) override
    {
        auto* copy = static_cast<TextureCopy*>(texture->driverData);
        GlFormat format;
        if (!copy || !FormatOf(texture->Format(), format) || format.compressed)
            return;   // the next bind uploads the whole texture
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, copy->name);
        m_boundTextures[0] = copy->name;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The row length counts pixels: a pitch of 128 bytes in a 16-bit format is 64. It goes
        // back to 0 afterwards, or UploadLevels would step through its rows by it.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / int(d3dFormatBytes(texture->Format())));
        glTexSubImage2D(GL_TEXTURE_2D, GLint(level), x, y, width, height, format.format, format.type, bits);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // Taking the version over keeps BindTexture from uploading every level again for this one
        // rectangle.
        copy->version = texture->Version();
    }

    void WriteBackBuffer(int x, int y, int width, int height, const std::uint8_t* bgra, int pitch) override
    {
        const RECT written{x, y, x + width, y + height};
        Union(m_drawn, written);
        // Through a texture and a blit, both kept for the next write: rows are top first on both
        // sides. The texture grows to the largest write and a write uses its corner.
        if (m_writeFrame == 0) {
            glGenTextures(1, &m_writeTexture);
            glGenFramebuffers(1, &m_writeFrame);
        }
        glBindTexture(GL_TEXTURE_2D, m_writeTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The store is replaced only to grow: after writes of 100 × 50 and 40 × 80 it is 100 × 80.
        // The frame buffer is attached to it again each time.
        if (width > m_writeWidth || height > m_writeHeight) {
            m_writeWidth = std::max(m_writeWidth, width);
            m_writeHeight = std::max(m_writeHeight, height);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_writeWidth, m_writeHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_writeFrame);
            glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_writeTexture, 0);
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_writeFrame);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frame);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The texture, frame buffer and scissor were changed here without updating the remembered
        // state.
        Forget();
    }

    void ReadBackBuffer(std::uint8_t* bgra, int pitch) override
    {
        BindFrame();
        // While a render-target texture is set, BindFrame binds that texture's frame, so the back
        // buffer has to be named for reading. The draw binding stays as it was, and m_bound still
        // holds.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame);
        ReadPixelsBgra(0, 0, m_width, m_height, bgra, std::size_t(pitch));
    }

    // Reads back only what was drawn into the back buffer since the last present, and shows only
    // the rows of it that changed: a frame that drew nothing reads nothing back.
    void Present(HWND window) override
    {
        if (window && d3dFrameWanted(window)) {
            const std::size_t bytes = std::size_t(m_width) * m_height * 4;
            // A picture of a new size starts out blank, so the whole frame has to be read: 640 ×
            // 480 takes 1228800 bytes.
            if (m_picture.size() != bytes) {
                m_picture.assign(bytes, 0);
                m_drawn = RECT{0, 0, m_width, m_height};
            }
            const RECT changed = ReadBackDrawn();
            d3dShowFrame(window, m_picture.data(), m_width, m_height, m_width * 4, changed);
        } else {
            // With no read-back to push the queued commands along, the flush hands them to the
            // renderer.
            glFlush();
        }
        m_drawn = RECT{};
        Forget();
    }

    void ForgetTexture(IDirect3DTexture9* texture) override
    {
        auto* copy = static_cast<TextureCopy*>(texture->driverData);
        if (!copy)
            return;
        glDeleteTextures(1, &copy->name);
        delete copy;
        texture->driverData = nullptr;
        // OpenGL may give the deleted name to the next texture, which would then seem to be bound
        // already.
        std::fill(std::begin(m_boundTextures), std::end(m_boundTextures), 0u);
        const auto frame = m_targetFrames.find(texture);
        if (frame != m_targetFrames.end()) {
            DeleteTargetFrame(frame->second);
            m_targetFrames.erase(frame);
        }
        if (m_target == texture) {
            m_target = nullptr;
            m_bound = false;
        }
    }

    void ForgetCube(IDirect3DCubeTexture9* cube) override
    {
        const auto copy = m_cubes.find(cube);
        if (copy == m_cubes.end())
            return;
        // Deleting a bound cube map unbinds it, so the note for unit 2 goes back to 0 with it.
        if (m_boundCube == copy->second.name)
            m_boundCube = 0;
        glDeleteTextures(1, &copy->second.name);
        m_cubes.erase(copy);
    }

    // `driverData` is the Direct3D buffer's own field: null means that no copy was made, and
    // clearing it makes a later use build a new one.
    void ForgetBuffer(void*& driverData) override
    {
        auto* copy = static_cast<BufferCopy*>(driverData);
        if (!copy)
            return;
        glDeleteBuffers(1, &copy->name);
        m_buffers.erase(copy);
        delete copy;
        driverData = nullptr;
        // The pointers and both bindings may still name the deleted buffer, and a new buffer could
        // receive the same name, so all three notes are dropped.
        m_layout = LayoutKey();
        m_boundIndices = 0;
        m_boundArray = 0;
    }

private:
    // Grows `into` to cover `rect`: {10, 10, 20, 20} and {30, 5, 40, 15} give {10, 5, 40, 20}. An
    // empty rectangle on either side is left out, or one at (0, 0) would stretch the result to the
    // corner.
    static void Union(RECT& into, const RECT& rect)
    {
        if (rect.right <= rect.left || rect.bottom <= rect.top)
            return;
        if (into.right <= into.left || into.bottom <= into.top) {
            into = rect;
            return;
        }
        into = RECT{std::min(into.left, rect.left), std::min(into.top, rect.top), std::max(into.right, rect.right),
                    std::max(into.bottom, rect.bottom)};
    }

    // A clear or a draw into the back buffer covers the rectangle; one into a render-target
    // texture makes its picture newer than any cube face copied from it.
    void NoteDrawn(LONG left, LONG top, LONG right, LONG bottom)
    {
        // Cut to the back buffer, because ReadBackDrawn uses the rectangle to address m_picture.
        if (m_target == nullptr)
            Union(m_drawn, RECT{std::max<LONG>(left, 0), std::max<LONG>(top, 0), std::min<LONG>(right, m_width),
                                std::min<LONG>(bottom, m_height)});
        else
            m_targetFrames[m_target].written = ++m_writeSerial;
    }
    void NoteDrawn(const D3DVIEWPORT9& v)
    {
        NoteDrawn(LONG(v.X), LONG(v.Y), LONG(v.X) + LONG(v.Width), LONG(v.Y) + LONG(v.Height));
    }

    // Reads the drawn rectangle of the back buffer into the picture; answers the rows of it whose
    // pixels changed (empty when none did).
    RECT ReadBackDrawn()
    {
        const RECT area = m_drawn;
        if (area.right <= area.left || area.bottom <= area.top)
            return RECT{};
        const int width = area.right - area.left, height = area.bottom - area.top;
        const std::size_t rowBytes = std::size_t(width) * 4;
        m_readBack.resize(rowBytes * std::size_t(height));
        BindFrame();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame);
        ReadPixelsBgra(area.left, area.top, width, height, m_readBack.data(), rowBytes);
        RECT changed{};
        for (int y = 0; y < height; ++y) {
            // In a picture 640 wide, an area starting at (10, 20) has its first row at byte (20 ×
            // 640 + 10) × 4 = 51240.
            std::uint8_t* shown = m_picture.data() + (std::size_t(area.top + y) * m_width + area.left) * 4;
            const std::uint8_t* read = m_readBack.data() + std::size_t(y) * rowBytes;
            if (std::memcmp(shown, read, rowBytes) == 0)
                continue;
            std::memcpy(shown, read, rowBytes);
            // The answer runs from the first changed row to the last, at the area's full width,
            // with unchanged rows between them included.
            Union(changed, RECT{area.left, area.top + y, area.right, area.top + y + 1});
        }
        return changed;
    }

    // The frame is over, or someone else used the context: nothing bound is known any more.
    void Forget()
    {
        // Zeroed names make the bind helpers call OpenGL again, and m_drawKnown sends the next
        // Prepare through the states and the program. m_enabledAttributes is kept, as it describes
        // the driver's own vertex array.
        m_bound = false;
        m_program = 0;
        m_layout = LayoutKey();
        m_boundIndices = 0;
        m_boundArray = 0;
        m_scissorKnown = false;
        m_statesKnown = false;
        m_boundCube = 0;
        m_drawKnown = false;
        std::fill(std::begin(m_boundTextures), std::end(m_boundTextures), 0u);
    }

    // Binds the frame buffer to draw into, with the wanted depth buffer attached, and the vertex
    // array that Layout and BindIndices work on. It does nothing until something has cleared
    // m_bound.
    void BindFrame()
    {
        if (m_bound)
            return;
        GLuint  frame = m_frame, automatic = m_targets[1];
        // Points at the note of which depth buffer this frame has now: m_frameDepth for the back
        // buffer, the record's field for a texture. Elements of an unordered_map do not move, so
        // the pointer stays valid.
        GLuint* attached = &m_frameDepth;
        if (m_target) {
            frame = TargetFrame(m_target);
            TargetFrameRecord& record = m_targetFrames[m_target];
            automatic = record.depth;
            attached = &record.attachedDepth;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        // The choice runs from no depth at all, to a surface that was set, to the frame's
        // automatic buffer. Attaching name 0 detaches what was there.
        const GLuint depth = m_noDepth ? 0 : m_depthSurface ? DepthBuffer(m_depthSurface) : automatic;
        if (*attached != depth) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
            *attached = depth;
        }
        glBindVertexArray(m_vertexArray);
        BindArray(m_stream);
        // Lets the vertex shader set the size of points through gl_PointSize.
        glEnable(GL_PROGRAM_POINT_SIZE);
        m_bound = true;
    }

    // A render-target texture's frame buffer: its OpenGL copy as colour, with a depth buffer of
    // its own. What is drawn there stays on the OpenGL side.
    GLuint TargetFrame(IDirect3DTexture9* texture)
    {
        TargetFrameRecord& frame = m_targetFrames[texture];
        if (frame.name)
            return frame.name;
        auto* copy = static_cast<TextureCopy*>(texture->driverData);
        if (!copy) {
            copy = new TextureCopy;
            glGenTextures(1, &copy->name);
            texture->driverData = copy;
        }
        GlFormat format;
        FormatOf(texture->Format(), format);
        glBindTexture(GL_TEXTURE_2D, copy->name);
        // Gives the texture its storage and starts the picture from the contents in memory.
        UploadLevels(*texture, format);
        copy->version = texture->Version();
        // The bind above went to whichever unit was active, so the notes of all units are dropped.
        std::fill(std::begin(m_boundTextures), std::end(m_boundTextures), 0u);
        glGenRenderbuffers(1, &frame.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, frame.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(texture->Width(0)),
                              GLsizei(texture->Height(0)));
        glGenFramebuffers(1, &frame.name);
        glBindFramebuffer(GL_FRAMEBUFFER, frame.name);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy->name, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frame.depth);
        frame.attachedDepth = frame.depth;
        return frame.name;
    }

    // A depth-stencil surface's depth buffer, made at its first use (24-bit depth and 8-bit
    // stencil whatever its format, so it attaches where the automatic ones do).
    GLuint DepthBuffer(IDirect3DSurface9* surface)
    {
        // A new surface starts with 0 in the map, and the reference lets the name made below be
        // written straight into it.
        GLuint& buffer = m_depthBuffers[surface];
        if (!buffer) {
            glGenRenderbuffers(1, &buffer);
            glBindRenderbuffer(GL_RENDERBUFFER, buffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(surface->Width()), GLsizei(surface->Height()));
        }
        return buffer;
    }

    // Differs from any buffer that BindFrame would want and from 0, which means none attached; the
    // next bind therefore attaches again.
    static constexpr GLuint kUnknownDepth = ~0u;

    struct TargetFrameRecord {
        // `depth` is the frame's own and is deleted with it; `attachedDepth` differs from it while
        // a depth surface is set or depth is off.
        GLuint        name = 0, depth = 0;
        GLuint        attachedDepth = 0;   // the depth buffer attached now (0: none)
        std::uint64_t written = 0;   // serial of the last clear or draw into it
    };
    static void DeleteTargetFrame(TargetFrameRecord& frame)
    {
        glDeleteFramebuffers(1, &frame.name);
        glDeleteRenderbuffers(1, &frame.depth);
    }

    // The states, textures and program for a draw.
    void Prepare(const d3dDeviceCore& core)
    {
        // This comes first because copying a cube face changes the frame buffer bindings and
        // clears m_bound, which BindFrame then puts right.
        BindCube(core.cubes[1]);
        BindFrame();
        // Textures follow BindFrame, since TargetFrame may bind a texture of its own and drop the
        // notes of the units. Both answers are part of the shader key.
        const bool bound0 = BindTexture(core, 0), bound1 = BindTexture(core, 1);
        // Nothing that the states, the program or its uniforms depend on changed since the last
        // draw: they stand (a texture's new contents were uploaded above).
        if (!m_drawKnown || core.stateVersion != m_drawVersion || bound0 != m_drawBound[0] || bound1 != m_drawBound[1]) {
            ApplyStates(core);
            const d3dShaderKey key = d3dMakeShaderKey(core, bound0, bound1);
            UseProgram(core, key);
            m_projected = d3dKeyProjectedProgram(key) != 0;
            m_drawVersion = core.stateVersion;
            m_drawBound[0] = bound0;
            m_drawBound[1] = bound1;
            m_drawKnown = true;
        }
        // The projected-mask programs sample stages 2 and 3 as well.
        if (m_projected) {
            BindTexture(core, 2);
            BindTexture(core, 3);
        }
    }

    // The OpenGL buffer of a Direct3D buffer, brought up to date with its contents.
    GLuint BufferName(GLenum target, void*& driverData, const std::uint8_t* data, UINT length, std::uint32_t version)
    {
        auto* copy = static_cast<BufferCopy*>(driverData);
        if (!copy) {
            copy = new BufferCopy;
            glGenBuffers(1, &copy->name);
            driverData = copy;
            m_buffers.insert(copy);
        }
        // A new copy and a changed buffer both get the whole contents again.
        if (copy->version != version) {
            // Bound through the helpers, so that m_boundIndices and m_boundArray keep matching the
            // real bindings.
            if (target == GL_ELEMENT_ARRAY_BUFFER)
                BindIndices(copy->name);
            else
                BindArray(copy->name);
            glBufferData(target, GLsizeiptr(length), data, GL_STATIC_DRAW);
            copy->version = version;
            m_layout = LayoutKey();
        }
        return copy->name;
    }

    // The binding is stored in the vertex array, so BindFrame must have bound m_vertexArray before
    // this runs.
    void BindIndices(GLuint name)
    {
        if (m_boundIndices == name)
            return;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
        m_boundIndices = name;
    }

    // Sends the states in three groups, the viewport, the scissor and the rest, each when it
    // differs from what was sent last or when that is not known.
    void ApplyStates(const d3dDeviceCore& core)
    {
        const DWORD* rs = core.renderStates;
        const D3DVIEWPORT9& v = core.viewport;
        // The viewport goes over without turning y round, since rows run top first in the frame
        // buffer.
        if (!m_statesKnown || std::memcmp(&v, &m_viewport, sizeof v) != 0) {
            glViewport(GLint(v.X), GLint(v.Y), GLsizei(v.Width), GLsizei(v.Height));
            glDepthRange(v.MinZ, v.MaxZ);
            m_viewport = v;
        }
        const RECT& s = core.scissor;
        if (!m_scissorKnown || rs[D3DRS_SCISSORTESTENABLE] != m_scissorOn || std::memcmp(&s, &m_scissor, sizeof s) != 0) {
            Enable(GL_SCISSOR_TEST, rs[D3DRS_SCISSORTESTENABLE] != 0);
            glScissor(s.left, s.top, s.right - s.left, s.bottom - s.top);
            m_scissorOn = rs[D3DRS_SCISSORTESTENABLE];
            m_scissor = s;
            m_scissorKnown = true;
        }
        // The render states that become fixed OpenGL state, compared as one block.
        const DWORD states[] = {rs[D3DRS_ZENABLE], rs[D3DRS_ZFUNC], rs[D3DRS_ZWRITEENABLE], rs[D3DRS_ALPHABLENDENABLE],
                                rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], rs[D3DRS_BLENDOP], rs[D3DRS_CULLMODE],
                                rs[D3DRS_COLORWRITEENABLE], rs[D3DRS_STENCILENABLE], rs[D3DRS_STENCILFAIL],
                                rs[D3DRS_STENCILZFAIL], rs[D3DRS_STENCILPASS], rs[D3DRS_STENCILFUNC],
                                rs[D3DRS_STENCILREF], rs[D3DRS_STENCILMASK], rs[D3DRS_STENCILWRITEMASK]};
        // Clear changes the depth and colour masks without touching m_states, so these two are
        // compared with what OpenGL last received.
        if (m_statesKnown && m_depthWrite == rs[D3DRS_ZWRITEENABLE] && m_colourMask == rs[D3DRS_COLORWRITEENABLE] &&
            std::memcmp(states, m_states, sizeof states) == 0)
            return;
        // m_states must have as many entries as `states`, 17, and changes size with it.
        std::memcpy(m_states, states, sizeof states);
        Enable(GL_DEPTH_TEST, DepthTestNeeded(rs));
        glDepthFunc(Comparison(rs[D3DRS_ZFUNC]));
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        m_depthWrite = rs[D3DRS_ZWRITEENABLE];
        Enable(GL_BLEND, BlendNeeded(rs));
        glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
        glBlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
        // Rows run top first, which turns every triangle's winding round: Direct3D's
        // counter-clockwise triangles are OpenGL's clockwise ones.
        Enable(GL_CULL_FACE, rs[D3DRS_CULLMODE] == D3DCULL_CW || rs[D3DRS_CULLMODE] == D3DCULL_CCW);
        // The front face stays at OpenGL's default, counter-clockwise, so D3DCULL_CW drops front
        // faces. With culling off the value has no effect.
        glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK);
        // Bits 1, 2, 4 and 8 are red, green, blue and alpha: a mask of 7 writes the colour and
        // keeps the stored alpha.
        const DWORD mask = rs[D3DRS_COLORWRITEENABLE];
        glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
        m_colourMask = mask;
        // The stencil buffer is 8 bits (D24S8); Direct3D's reference and masks are cut to them.
        Enable(GL_STENCIL_TEST, rs[D3DRS_STENCILENABLE] != 0);
        glStencilFunc(Comparison(rs[D3DRS_STENCILFUNC]), GLint(rs[D3DRS_STENCILREF] & 0xFF),
                      GLuint(rs[D3DRS_STENCILMASK] & 0xFF));
        glStencilOp(StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]), StencilOp(rs[D3DRS_STENCILPASS]));
        glStencilMask(GLuint(rs[D3DRS_STENCILWRITEMASK] & 0xFF));
        m_statesKnown = true;
    }

    // Stages 0 and 1 on their own texture units; stages 2 and 3 on units 3 and 4 (unit 2 holds
    // stage 1's cube map).
    bool BindTexture(const d3dDeviceCore& core, int stage)
    {
        const int unit = stage < 2 ? stage : stage + 1;
        IDirect3DTexture9* texture = core.textures[stage];
        GlFormat format;
        // No texture and a format without a counterpart give the same answer, so the shader key
        // treats them alike.
        if (!texture || !FormatOf(texture->Format(), format))
            return false;
        auto* copy = static_cast<TextureCopy*>(texture->driverData);
        if (!copy) {
            copy = new TextureCopy;
            glGenTextures(1, &copy->name);
            texture->driverData = copy;
        }
        // Made active even when the texture is bound already, because the upload and the sampler
        // calls below act on the active unit.
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        if (m_boundTextures[unit] != copy->name) {
            glBindTexture(GL_TEXTURE_2D, copy->name);
            m_boundTextures[unit] = copy->name;
        }
        // A texture with a target frame is left out: its picture is the one drawn by OpenGL, and
        // an upload from memory would overwrite it.
        if (copy->version != texture->Version() && !m_targetFrames.count(texture)) {
            UploadLevels(*texture, format);
            copy->version = texture->Version();
            // Direct3D's address modes start at 1, so a zeroed block differs from real settings
            // and they are sent again; the minifying filter depends on the level count, which may
            // have changed.
            std::memset(copy->sampler, 0, sizeof copy->sampler);
        }
        const DWORD* sampler = core.samplerStates[stage];
        if (std::memcmp(sampler, copy->sampler, sizeof copy->sampler) != 0) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(sampler[D3DSAMP_ADDRESSU]));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(sampler[D3DSAMP_ADDRESSV]));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                            sampler[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            MinFilter(sampler[D3DSAMP_MINFILTER],
                                      texture->GetLevelCount() > 1 ? sampler[D3DSAMP_MIPFILTER] : D3DTEXF_NONE));
            std::memcpy(copy->sampler, sampler, sizeof copy->sampler);
        }
        return true;
    }

    // Stage 1's cube map goes on texture unit 2, where the fresnel pixel program samples it.
    void BindCube(IDirect3DCubeTexture9* cube)
    {
        // RefreshCube may bind the cube itself and set m_boundCube, so the comparison has to come
        // after it.
        const GLuint name = cube ? RefreshCube(*cube) : 0;
        if (m_boundCube == name)
            return;
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_CUBE_MAP, name);
        m_boundCube = name;
    }

    // Brings the cube's OpenGL copy up to date, face by face; 0 when its format has no copy.
    // Faces keep Direct3D's orientation: both sides pick and address faces alike, and rows are
    // top first in the target pictures as in memory.
    GLuint RefreshCube(IDirect3DCubeTexture9& cube)
    {
        GlFormat format;
        // The format of face 0 stands for all six faces.
        if (!FormatOf(cube.Face(0)->Format(), format) || format.compressed)
            return 0;
        CubeCopy& copy = m_cubes[&cube];
        const auto edge = GLsizei(cube.Edge());
        if (!copy.name) {
            glGenTextures(1, &copy.name);
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_CUBE_MAP, copy.name);
            m_boundCube = copy.name;
            // The cube has level 0 alone, and this limit makes it complete without the smaller
            // levels.
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
                glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
            glTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
            // Null data reserves storage only; the loop below fills each face, as the ~0 marks of
            // a new copy count it as changed.
            for (GLenum face = 0; face < 6; ++face)
                glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GLint(format.internal), edge, edge, 0,
                             format.format, format.type, nullptr);
            if (!m_cubeFrame)
                glGenFramebuffers(1, &m_cubeFrame);
        }
        for (int i = 0; i < 6; ++i) {
            IDirect3DTexture9* face = cube.Face(i);
            const auto target = m_targetFrames.find(face);
            const GLenum side = GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(i);
            // NoteDrawn can add a record before TargetFrame has made its frame, so the name is
            // tested as well; such a face still comes from memory.
            if (target != m_targetFrames.end() && target->second.name) {
                if (copy.copied[i] == target->second.written)
                    continue;
                glBindFramebuffer(GL_READ_FRAMEBUFFER, target->second.name);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_cubeFrame);
                // One frame buffer serves all cubes, so the face to be written is attached for
                // each copy.
                glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, side, copy.name, 0);
                glDisable(GL_SCISSOR_TEST);   // the one fragment state a blit obeys
                glBlitFramebuffer(0, 0, edge, edge, 0, 0, edge, edge, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                copy.copied[i] = target->second.written;
                m_scissorKnown = false;
                m_bound = false;
            } else if (copy.versions[i] != face->Version()) {
                glActiveTexture(GL_TEXTURE2);
                glBindTexture(GL_TEXTURE_CUBE_MAP, copy.name);
                m_boundCube = copy.name;
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(side, 0, 0, 0, edge, edge, format.format, format.type, face->LevelBits(0));
                copy.versions[i] = face->Version();
            }
        }
        return copy.name;
    }

    // Works on the texture bound to GL_TEXTURE_2D on the active unit, so the caller binds it
    // first. Each level gets new storage, whatever the copy held before.
    static void UploadLevels(IDirect3DTexture9& texture, const GlFormat& format)
    {
        // Rows are read as tightly packed: three R5G6B5 pixels take 6 bytes, where OpenGL's
        // default alignment of 4 would step 8.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Without this limit OpenGL expects levels down to 1 × 1 and treats a texture with fewer
        // as incomplete when a mip filter is set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture.GetLevelCount() - 1));
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
        for (UINT level = 0; level < texture.GetLevelCount(); ++level) {
            const auto width = GLsizei(texture.Width(level)), height = GLsizei(texture.Height(level));
            if (format.compressed)
                glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), format.internal, width, height, 0,
                                       GLsizei(texture.LevelSize(level)), texture.LevelBits(level));
            else
                glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(format.internal), width, height, 0, format.format,
                             format.type, texture.LevelBits(level));
        }
    }

    // Finds or builds the program for a key, puts it in use and sends the uniforms that changed.
    // Programs stay in the map until the driver is destroyed, so a key is built once.
    void UseProgram(const d3dDeviceCore& core, d3dShaderKey key)
    {
        Program& program = m_programs[key];
        if (!program.name) {
            program.name = glCreateProgram();
            const GLuint vertex = Compile(GL_VERTEX_SHADER, d3dVertexShaderSource(key));
            const GLuint fragment = Compile(GL_FRAGMENT_SHADER, d3dFragmentShaderSource(key));
            glAttachShader(program.name, vertex);
            glAttachShader(program.name, fragment);
            glLinkProgram(program.name);
            // An attached shader lives on until its program is deleted, so its name can be given
            // up now.
            glDeleteShader(vertex);
            glDeleteShader(fragment);
            program.uniforms = glGetUniformLocation(program.name, "u");
            program.constants = glGetUniformLocation(program.name, "c");
            glUseProgram(program.name);
            // The units are stored in the program and need setting once. A sampler that the shader
            // lacks has location -1, which glUniform1i ignores.
            glUniform1i(glGetUniformLocation(program.name, "uTex0"), 0);
            glUniform1i(glGetUniformLocation(program.name, "uTex1"), 1);
            glUniform1i(glGetUniformLocation(program.name, "uCube1"), 2);
            glUniform1i(glGetUniformLocation(program.name, "uTex2"), 3);
            glUniform1i(glGetUniformLocation(program.name, "uTex3"), 4);
            m_program = program.name;
        }
        if (m_program != program.name) {
            glUseProgram(program.name);
            m_program = program.name;
        }
        float uniforms[d3dUniformCount][4];
        d3dFillUniforms(core, uniforms);
        if (!program.anySent || std::memcmp(uniforms, program.sent, sizeof uniforms) != 0) {
            // glUniform4fv writes to the program in use, which is why the switch above comes
            // first.
            glUniform4fv(program.uniforms, d3dUniformCount, &uniforms[0][0]);
            std::memcpy(program.sent, uniforms, sizeof uniforms);
            program.anySent = true;
        }
        // All 256 registers go over together, 4096 bytes, and only when one of them differs from
        // the last set sent.
        if (program.constants >= 0 &&
            (!program.anyConstantsSent || std::memcmp(core.vertexConstants, program.sentConstants, sizeof program.sentConstants) != 0)) {
            glUniform4fv(program.constants, 256, &core.vertexConstants[0][0]);
            std::memcpy(program.sentConstants, core.vertexConstants, sizeof program.sentConstants);
            program.anyConstantsSent = true;
        }
    }

    // Copies the vertices into the stream buffer at a multiple of their stride, so that the
    // attributes point at the buffer's start whatever the stride; answers the first vertex's
    // index. Draws of every stride share the buffer: only a full one is replaced, since a new
    // store costs the driver a fresh allocation (and a software driver clears all of it).
    GLint Upload(const std::uint8_t* vertices, UINT count, UINT stride)
    {
        BindArray(m_stream);
        const GLsizeiptr bytes = GLsizeiptr(count) * stride;
        // Rounds up to a whole vertex: with 100 bytes used and a stride of 24 the offset is 120
        // and the answer is vertex 5. The stride must not be 0.
        GLsizeiptr offset = (m_streamUsed + stride - 1) / stride * stride;
        if (offset + bytes > kStreamBytes) {
            // A draw larger than the stream gets a store of its own size; the test above still
            // goes by kStreamBytes, so the next upload replaces that store.
            glBufferData(GL_ARRAY_BUFFER, std::max(kStreamBytes, bytes), nullptr, GL_STREAM_DRAW);
            offset = 0;
        }
        glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, vertices);
        m_streamUsed = offset + bytes;
        return GLint(offset / stride);
    }

    // Points the attributes at the streams: by the vertex declaration when one is set, else by
    // the flexible vertex format.
    void Layout(const d3dDeviceCore& core, LayoutKey key)
    {
        // The format is 0 under a declaration, so a change to the unused format does not set the
        // pointers again.
        key.fvf = core.declaration ? 0 : core.fvf;
        key.declaration = core.declaration;
        if (key == m_layout)
            return;
        m_layout = key;
        bool used[d3dAttribCount] = {};
        // glVertexAttribPointer records the array buffer bound at the time of the call, so the
        // stream's buffer is bound first.
        const auto pointer = [&](int stream, GLuint attribute, GLint size, GLenum type, bool normalised, UINT offset) {
            BindArray(key.buffers[stream]);
            if (!(m_enabledAttributes & 1u << attribute)) {
                glEnableVertexAttribArray(attribute);
                m_enabledAttributes |= 1u << attribute;
            }
            glVertexAttribPointer(attribute, size, type, normalised ? GL_TRUE : GL_FALSE, GLsizei(key.strides[stream]),
                                  reinterpret_cast<const void*>(std::uintptr_t(key.offsets[stream] + offset)));
            used[attribute] = true;
        };
        if (const IDirect3DVertexDeclaration9* declaration = core.declaration) {
            for (UINT i = 0; i < declaration->Count(); ++i) {
                const D3DVERTEXELEMENT9& e = declaration->Elements()[i];
                GLuint attribute;
                switch (e.Usage) {
                case D3DDECLUSAGE_POSITION: attribute = d3dAttribPosition; break;
                case D3DDECLUSAGE_NORMAL: attribute = d3dAttribNormal; break;
                case D3DDECLUSAGE_COLOR: attribute = d3dAttribDiffuse; break;
                case D3DDECLUSAGE_PSIZE: attribute = d3dAttribPointSize; break;
                case D3DDECLUSAGE_BLENDWEIGHT: attribute = d3dAttribWeight; break;
                case D3DDECLUSAGE_TEXCOORD: attribute = d3dAttribTex0 + std::min<GLuint>(e.UsageIndex, 1); break;
                default: continue;
                }
                // An element whose stream has no buffer is passed over, and its attribute reads
                // the current value.
                if (!key.buffers[e.Stream])
                    continue;
                // GL_BGRA in place of a size puts a D3DCOLOR's bytes into red, green, blue, alpha
                // order, scaled to 0 to 1. In the last branch D3DDECLTYPE_FLOAT1 to FLOAT4 are 0
                // to 3, so type 2 has 3 floats.
                if (e.Type == D3DDECLTYPE_D3DCOLOR)
                    pointer(e.Stream, attribute, GL_BGRA, GL_UNSIGNED_BYTE, true, e.Offset);
                else if (e.Type == D3DDECLTYPE_UBYTE4)
                    pointer(e.Stream, attribute, 4, GL_UNSIGNED_BYTE, false, e.Offset);
                else
                    pointer(e.Stream, attribute, GLint(e.Type) + 1, GL_FLOAT, false, e.Offset);
            }
        } else {
            // The parts of a flexible format come in a set order, so the offset grows with each
            // one found: position, normal, diffuse and one texture set lie at 0, 12, 24 and 28.
            const DWORD fvf = core.fvf;
            const DWORD position = fvf & D3DFVF_POSITION_MASK;
            pointer(0, d3dAttribPosition, position == D3DFVF_XYZRHW ? 4 : 3, GL_FLOAT, false, 0);
            UINT offset = d3dVertexSize(position);
            if (fvf & D3DFVF_NORMAL) {
                pointer(0, d3dAttribNormal, 3, GL_FLOAT, false, offset);
                offset += 12;
            }
            if (fvf & D3DFVF_PSIZE) {
                pointer(0, d3dAttribPointSize, 1, GL_FLOAT, false, offset);
                offset += 4;
            }
            if (fvf & D3DFVF_DIFFUSE) {
                pointer(0, d3dAttribDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, true, offset);
                offset += 4;
            }
            // The specular colour has no attribute, but its 4 bytes still move the texture
            // coordinates along.
            offset += (fvf & D3DFVF_SPECULAR) ? 4 : 0;
            const DWORD sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
            // A set is taken as two floats, 8 bytes; sets past the second are not passed on.
            for (GLuint set = 0; set < 2 && set < sets; ++set)
                pointer(0, d3dAttribTex0 + set, 2, GL_FLOAT, false, offset + set * 8);
        }
        // Attributes left out read their current value: texture coordinates (0, 0).
        for (GLuint attribute = 0; attribute < d3dAttribCount; ++attribute) {
            // An attribute left enabled would be read through the pointer of an earlier layout.
            if (used[attribute] || !(m_enabledAttributes & 1u << attribute))
                continue;
            glDisableVertexAttribArray(attribute);
            m_enabledAttributes &= ~(1u << attribute);
            if (attribute == d3dAttribTex0 || attribute == d3dAttribTex1)
                glVertexAttrib2f(attribute, 0.0f, 0.0f);
        }
    }

    // This binding belongs to the context and not to the vertex array: attributes already set keep
    // the buffer they were given.
    void BindArray(GLuint name)
    {
        if (m_boundArray == name)
            return;
        glBindBuffer(GL_ARRAY_BUFFER, name);
        m_boundArray = name;
    }

    GLuint m_frame = 0, m_targets[2] = {}, m_vertexArray = 0, m_stream = 0, m_indexStream = 0;
    GLsizeiptr m_indexStreamUsed = 0;
    // In these two, 0 also stands for unknown and makes the next bind go through.
    GLuint m_boundIndices = 0;
    GLuint m_boundArray = 0;
    unsigned m_enabledAttributes = 0;   // of our vertex array, which only we bind
    // Null while drawing goes to the back buffer.
    IDirect3DTexture9* m_target = nullptr;
    std::unordered_map<IDirect3DTexture9*, TargetFrameRecord> m_targetFrames;
    IDirect3DSurface9* m_depthSurface = nullptr;   // a depth surface set in place of the automatic one
    bool               m_noDepth = false;          // drawing has no depth buffer
    GLuint             m_frameDepth = 0;           // the depth buffer attached to the back buffer's frame
    std::unordered_map<IDirect3DSurface9*, GLuint> m_depthBuffers;
    std::unordered_map<IDirect3DCubeTexture9*, CubeCopy> m_cubes;
    GLuint        m_cubeFrame = 0;      // draws into a cube face while copying it
    GLuint        m_writeTexture = 0, m_writeFrame = 0;   // carry writes into the back buffer
    int           m_writeWidth = 0, m_writeHeight = 0;    // the write texture's size
    GLuint        m_boundCube = 0;      // on texture unit 2
    std::uint64_t m_writeSerial = 0;    // counts clears and draws into render-target textures
    std::unordered_set<BufferCopy*> m_buffers;
    LayoutKey m_layout;
    int    m_width = 0, m_height = 0;
    // Whether the frame, its depth buffer and the vertex array are still bound as BindFrame left
    // them.
    bool   m_bound = false;
    std::unordered_map<d3dShaderKey, Program, d3dShaderKeyHash> m_programs;
    GLuint m_program = 0;
    GLsizeiptr m_streamUsed = 0;
    GLuint m_boundTextures[5] = {};   // by texture unit
    bool   m_projected = false;   // the program in use samples stages 2 and 3
    // m_statesKnown covers the viewport and m_states, m_scissorKnown the scissor; m_drawKnown says
    // that the last draw's states and program still stand.
    bool   m_statesKnown = false, m_scissorKnown = false, m_drawKnown = false;
    std::uint64_t m_drawVersion = 0;
    bool   m_drawBound[2] = {};
    // In the order of the `states` array in ApplyStates.
    DWORD  m_states[17] = {};
    // The masks as OpenGL has them now, which after a Clear may differ from those in m_states.
    DWORD  m_depthWrite = 1, m_colourMask = 0xF, m_scissorOn = 0;
    D3DVIEWPORT9 m_viewport{};
    RECT   m_scissor{};
    std::vector<std::uint8_t> m_picture;   // the back buffer as last shown, top row first
    std::vector<std::uint8_t> m_readBack;  // kept for its storage
    RECT                      m_drawn{};   // of the back buffer, since the last present
};

} // namespace

// Answers null when there is no context or Start fails; otherwise the caller owns the driver. The
// context comes first because Start calls OpenGL at once.
d3dDriver* d3dCreateGlDriver()
{
    if (!d3dGlContextCurrent())
        return nullptr;
    auto* driver = new GlDriver;
    if (!driver->Start()) {
        delete driver;
        return nullptr;
    }
    return driver;
}
