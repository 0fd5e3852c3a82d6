// The race editor's frame on the OpenGL driver against raw OpenGL 3.3 drawing the same quads on
// the same EGL context. The editor opens (Init) on a 9 x 8 grid city with a 64 x 64 map picture,
// ten checkpoints placed and its texts faded in, and draws in the map mode: into its 1024 x 512
// target (with its depth target, as on a 640 x 480 screen) the map picture, 62 free nodes, ten
// checkpoints and the cursor, then the target as one rectangle on the screen. The benchmark's
// folder holds no font and its string table is empty, so the editor's texts are left out on
// both sides (the editor still looks each one up).
//
// The raw side draws the same quads (places, sizes, the map texture and alpha blending; colours
// are not matched): one frame buffer over a 1024 x 512 colour texture and a depth buffer,
// cleared, the map quad and then every other quad in one draw from one streamed buffer, then the
// target on the default frame buffer as one opaque textured quad. Both sides wait for the frame
// with glFinish. Counters (see PairTimer.h): ours_ns and raw_ns a frame, ours_over_raw.

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include <benchmark/benchmark.h>

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/headless/ScreenshotFile.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/world/roads/GridCity.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/bench/GlBenchSupport.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/text/StringTable.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kMapTexels = 64;
constexpr int kCheckpoints = 10;

struct Vertex {
    float         x, y, u, v;
    std::uint32_t colour;
};

// Six vertices of a square of `side` centred on (x, y), over texels (0, 0)-(u1, v1).
void AddSquare(std::vector<Vertex>& out, float x, float y, float side, std::uint32_t colour, float u1 = 1, float v1 = 1)
{
    const float h = side * 0.5f;
    const Vertex a{x - h, y - h, 0, 0, colour}, b{x + h, y - h, u1, 0, colour}, c{x + h, y + h, u1, v1, colour},
        d{x - h, y + h, 0, v1, colour};
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The quads the editor draws in its map mode, in its order: the map, each free node, each
// checkpoint, the cursor.
std::vector<Vertex> EditorQuads(const vlRaceEditor& editor)
{
    std::vector<Vertex> quads;
    constexpr float     kMap = vlRaceEditor::kMapSize;
    const Vector2       offset = editor.Parameters().losAngelesOffset;
    AddSquare(quads, offset.x + kMap * 0.5f, offset.y + kMap * 0.5f, kMap, 0xAAFFFFFFu);
    for (const vlRaceEditorNode& node : editor.Nodes())
        if (node.order < 0)
            AddSquare(quads, node.mapX, node.mapY, 6.0f, 0xBF8CA2DCu);
    for (int i = 0; i < vlRaceEditor::GetNumCheckpoints(); ++i) {
        const vlRaceEditorNode& node = editor.Nodes()[static_cast<std::size_t>(editor.CheckpointAt(i))];
        AddSquare(quads, node.mapX, node.mapY, 12.0f, 0x5E8CA2DCu);
    }
    const vlRaceEditorNode& selected = editor.Nodes()[static_cast<std::size_t>(editor.SelectedNode())];
    AddSquare(quads, selected.mapX, selected.mapY, 16.0f, 0x60FFFC00u);
    return quads;
}

class RawGl {
public:
    RawGl(GLuint screen, std::vector<Vertex> quads) : m_screen(screen), m_quads(std::move(quads))
    {
        const char* vertex = "#version 330 core\nlayout(location = 0) in vec2 aPos;\nlayout(location = 1) in vec2 aUv;\n"
                             "layout(location = 2) in vec4 aColour;\nuniform vec2 uSize;\nout vec2 vUv;\nout vec4 vColour;\n"
                             "void main() { gl_Position = vec4(aPos.x / uSize.x * 2.0 - 1.0, 1.0 - aPos.y / uSize.y * 2.0,"
                             " 0.0, 1.0); vUv = aUv; vColour = aColour; }\n";
        const char* fragment = "#version 330 core\nin vec2 vUv;\nin vec4 vColour;\nuniform sampler2D uTexture;\n"
                               "out vec4 colour;\nvoid main() { colour = texture(uTexture, vUv) * vColour; }\n";
        m_program = LinkGlProgram(vertex, fragment);
        m_size = glGetUniformLocation(m_program, "uSize");
        // The target, its depth buffer, the map picture and a white texel for the flat quads.
        glGenTextures(3, m_textures);
        glBindTexture(GL_TEXTURE_2D, m_textures[kTarget]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 512, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        const std::vector<std::uint32_t> map(kMapTexels * kMapTexels, 0xFF1E2832u);
        glBindTexture(GL_TEXTURE_2D, m_textures[kMap]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kMapTexels, kMapTexels, 0, GL_BGRA, GL_UNSIGNED_BYTE, map.data());
        const std::uint32_t white = 0xFFFFFFFFu;
        glBindTexture(GL_TEXTURE_2D, m_textures[kWhite]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
        for (const GLuint texture : m_textures) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 1024, 512);
        glGenFramebuffers(1, &m_frame);
        glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textures[kTarget], 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        m_complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glGenVertexArrays(1, &m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glBindVertexArray(0);
        m_screenQuad = {{0, 0, 0, 0, ~0u},        {640, 0, 0.625f, 0, ~0u}, {640, 480, 0.625f, 0.9375f, ~0u},
                        {0, 0, 0, 0, ~0u},        {640, 480, 0.625f, 0.9375f, ~0u}, {0, 480, 0, 0.9375f, ~0u}};
    }
    ~RawGl()
    {
        glDeleteFramebuffers(1, &m_frame);
        glDeleteRenderbuffers(1, &m_depth);
        glDeleteTextures(3, m_textures);
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteBuffers(1, &m_buffer);
        glDeleteProgram(m_program);
    }
    RawGl(const RawGl&) = delete;
    RawGl& operator=(const RawGl&) = delete;
    bool Complete() const { return m_complete; }

    void Frame()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        glViewport(0, 0, 640, 480);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(m_program);
        glUniform2f(m_size, 640.0f, 480.0f);
        glBindVertexArray(m_vertexArray);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const GLint first = Stream(m_quads);
        glBindTexture(GL_TEXTURE_2D, m_textures[kMap]);
        glDrawArrays(GL_TRIANGLES, first, 6);
        glBindTexture(GL_TEXTURE_2D, m_textures[kWhite]);
        glDrawArrays(GL_TRIANGLES, first + 6, GLsizei(m_quads.size()) - 6);
        glBindFramebuffer(GL_FRAMEBUFFER, m_screen);
        glViewport(0, 0, 640, 480);
        glDisable(GL_BLEND);
        const GLint screen = Stream(m_screenQuad);
        glBindTexture(GL_TEXTURE_2D, m_textures[kTarget]);
        glDrawArrays(GL_TRIANGLES, screen, 6);
        glBindVertexArray(0);
        glFinish();
    }

private:
    static constexpr GLsizeiptr kStreamBytes = 1 << 20;
    enum { kTarget, kMap, kWhite };

    // Puts the vertices after the last ones (orphaning a full buffer); answers the first index.
    GLint Stream(const std::vector<Vertex>& vertices)
    {
        const GLsizeiptr bytes = GLsizeiptr(vertices.size() * sizeof(Vertex));
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        if (m_used + bytes > kStreamBytes) {
            glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
            m_used = 0;
        }
        glBufferSubData(GL_ARRAY_BUFFER, m_used, bytes, vertices.data());
        const GLint first = GLint(m_used / GLsizeiptr(sizeof(Vertex)));
        m_used += bytes;
        return first;
    }

    GLuint              m_screen, m_frame = 0, m_depth = 0, m_program = 0, m_vertexArray = 0, m_buffer = 0;
    GLuint              m_textures[3] = {};
    GLint               m_size = -1;
    GLsizeiptr          m_used = 0;
    bool                m_complete = false;
    std::vector<Vertex> m_quads;
    std::vector<Vertex> m_screenQuad;
};

void OurFrame(vlRaceEditor& editor)
{
    gfxBeginDraw(false);
    editor.DrawEditor();
    gfxEndDraw();
    glFinish();
}

void BM_RaceEditorFrameAgainstRawQuads(benchmark::State& state)
{
    if (!StartGlPipeline()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    PrivateScratchFolder folder{"vlgame-raceeditor-bench"};
    vlGridCity           grid;
    grid.columns = 9;
    grid.rows = 8;
    const std::string roads = grid.Text();
    const std::string bounds = "cityMinX: -50 cityMinZ: -50 cityMaxX: 850 cityMaxZ: 750\n";
    for (const char* sub : {"city/losangeles", "tune/raceed", "texture_x"})
        std::filesystem::create_directories(folder.Path() / sub);
    folder.WriteFile("city/losangeles/losangeles.roads", roads.data(), roads.size());
    folder.WriteFile("tune/raceed/losangeles_dim.dim", bounds.data(), bounds.size());
    const std::vector<std::uint32_t> map(kMapTexels * kMapTexels, 0xFF1E2832u);
    WriteScreenshotFile((folder.Path() / "texture_x" / "ui_re_mapla.tga").c_str(), map.data(), kMapTexels, kMapTexels);
    datAssetManagerTree assets;
    datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
    const char* textures = gfxSetTextureFolder("texture_x");
    gfxInitTextureTable();
    VLCONFIG.mRaceConfig.mCity = kCityLosAngeles;
    STRINGTABLE.Init();   // empty: every text the editor looks up is missing, as its fonts are
    {
        vlRaceEditor editor;
        if (!editor.Init()) {
            state.SkipWithError("the editor did not open");
        } else {
            for (int i = 0; i < kCheckpoints; ++i) {
                editor.Select(i * 7);
                editor.ToggleCheckpoint();
            }
            for (int frame = 0; frame < 60; ++frame)   // the map fades in, the highlights settle
                OurFrame(editor);
            GLint screen = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
            RawGl reference{GLuint(screen), EditorQuads(editor)};
            if (!reference.Complete()) {
                state.SkipWithError("the raw side's frame buffer is incomplete");
            } else {
                vlRaceEditor* ours = &editor;
                RawGl*        raw = &reference;
                ComparePair(
                    state, 1,
                    [&] {
                        bench::Hide(ours);
                        OurFrame(*ours);
                        benchmark::ClobberMemory();
                    },
                    [&] {
                        bench::Hide(raw);
                        raw->Frame();
                        benchmark::ClobberMemory();
                    },
                    "raw");
            }
        }
        vlRaceEditor::SetNumCheckpoints(0);
    }
    STRINGTABLE.Unload();
    gfxReleaseAllTextures();
    gfxInitTextureTable();
    gfxSetTextureFolder(textures);
    datAssetManager::SetBasePath("");
    PIPE.End();
    PIPE.Shutdown();
}
BENCHMARK(BM_RaceEditorFrameAgainstRawQuads)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
