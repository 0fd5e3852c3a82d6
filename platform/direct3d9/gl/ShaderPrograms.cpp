#include "platform/direct3d9/gl/ShaderPrograms.h"

#include "platform/direct3d9/Direct3D9.h"
#include "platform/direct3d9/gl/FixedFunction.h"

namespace {

// Inputs, registers and helpers shared by every vertex program. Registers: 0 - 2 light colours,
// 3 ambient, 4 - 7 the transposed world × view × projection, 11 the material colour, 12 - 14
// the negated light directions, 16 on three rows a bone (or the reflection parameters). A bone
// byte read as a colour holds the number of the bone's first register.
std::string Common()
{
    return std::string("#version 330 core\n"
    "layout(location = 0) in vec4 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec4 aDiffuse;\n"
    "layout(location = 3) in vec2 aTex0;\n"
    "layout(location = 6) in vec4 aWeight;\n"
    "uniform vec4 c[256];\n"
    "uniform vec4 u[") + std::to_string(d3dUniformCount) + "];\n"
    "out vec4 vDiffuse;\nout vec2 vTex0;\nout vec2 vTex1;\nout vec3 vReflect;\nout float vSpecularAlpha;\n"
    "int reg(float byteValue) { return int(byteValue * 255.0 + 0.5); }\n"
    "vec4 skin(int r, vec4 p) { return vec4(dot(p, c[r]), dot(p, c[r + 1]), dot(p, c[r + 2]), p.w); }\n"
    "vec3 turn(int r, vec3 n) { return vec3(dot(n, c[r].xyz), dot(n, c[r + 1].xyz), dot(n, c[r + 2].xyz)); }\n"
    "vec4 lit(vec3 n) {\n"
    "  vec4 col = c[3];\n"
    "  for (int i = 0; i < 3; ++i) col += max(dot(n, c[12 + i].xyz), 0.0) * c[i];\n"
    "  return vec4(col.rgb * c[11].rgb, c[11].a);\n"
    "}\n"
    // Direct3D clip space to OpenGL's: half a pixel over, rows top first.
    "void place(vec4 p) {\n"
    "  vec4 k = vec4(dot(p, c[4]), dot(p, c[5]), dot(p, c[6]), dot(p, c[7]));\n"
    "  vec4 vp = u[" + std::to_string(d3dUniformViewport) + "];\n"
    "  gl_Position = vec4(k.x + k.w / vp.z, -k.y + k.w / vp.w, 2.0 * k.z - k.w, k.w);\n"
    "}\n";
}

} // namespace

std::string d3dProgramVertexSource(std::uint32_t program)
{
    std::string s = Common();
    s += "void main() {\n  vec4 p = vec4(aPos.xyz, 1.0);\n  vTex0 = aTex0;\n  vTex1 = vec2(0.0);\n"
         "  vReflect = vec3(0.0);\n  vSpecularAlpha = 0.0;\n";
    switch (program) {
    case d3dProgramUnlitSkinned:
        s += "  place(skin(reg(aDiffuse.x), p));\n  vDiffuse = c[8];\n";
        break;
    case d3dProgramLitSkinned:
        s += "  int b = reg(aDiffuse.x);\n  place(skin(b, p));\n  vDiffuse = lit(turn(b, aNormal));\n";
        break;
    case d3dProgramLitSkinned3:
        s += "  int bx = reg(aDiffuse.x), by = reg(aDiffuse.y), bz = reg(aDiffuse.z);\n"
             "  float w1 = aWeight.x, w2 = aWeight.y;\n"
             "  place(skin(bx, p) * w1 + skin(by, p) * w2 + skin(bz, p) * (1.0 - w1 - w2));\n"
             "  vDiffuse = lit(turn(bx, aNormal));\n";
        break;
    default:   // cubemap fresnel
        s += "  place(p);\n  vDiffuse = lit(aNormal);\n"
             "  vec3 e = normalize(vec3(dot(p, c[17]), dot(p, c[18]), dot(p, c[19])));\n"
             "  vec3 n = vec3(dot(aNormal, c[20].xyz), dot(aNormal, c[21].xyz), dot(aNormal, c[22].xyz));\n"
             "  vReflect = e - 2.0 * dot(e, n) * n;\n"
             "  float f = (c[16].x - n.z) * c[16].y;\n"
             "  vSpecularAlpha = clamp(f * f, c[16].w, c[16].z);\n";
        break;
    }
    return s + "}\n";
}

namespace {

// The projected-mask programs: stage 2's mask at the camera-space position through its texture
// matrix, stage 3's pattern through its projective one (divided by the third coordinate), the
// light F = pattern x mask.a + mask, and the program's base lit by 4 F.
std::string ProjectedSource(std::uint32_t program, bool baseBound)
{
    const auto matrix = [](int slot) {
        const std::string r = std::to_string(slot);
        return "mat4(u[" + r + "], u[" + r + " + 1], u[" + r + " + 2], u[" + r + " + 3]) * vView";
    };
    std::string s = "#version 330 core\n"
                    "in vec4 vDiffuse;\nin vec2 vTex0;\nin vec2 vTex1;\nin vec4 vView;\n"
                    "uniform vec4 u[" + std::to_string(d3dUniformCount) + "];\n"
                    "uniform sampler2D uTex0;\nuniform sampler2D uTex1;\nuniform sampler2D uTex2;\nuniform sampler2D uTex3;\n"
                    "out vec4 fragColour;\n"
                    "void main() {\n"
                    "  vec4 m = " + matrix(d3dUniformTexture2) + ";\n"
                    "  vec4 q = " + matrix(d3dUniformTexture3) + ";\n"
                    "  vec4 mask = texture(uTex2, m.xy);\n"
                    "  vec4 pattern = q.z > 0.0 ? texture(uTex3, q.xy / q.z) : vec4(0.0);\n"
                    "  vec4 light = pattern * mask.a + mask;\n"
                    "  vec4 t0 = " + (baseBound ? "texture(uTex0, vTex0)" : "vec4(1.0)") + ";\n";
    switch (program) {
    case d3dProgramProjectedMaskWindows:
        s += "  vec4 base = vec4(t0.a * (vDiffuse.rgb * t0.rgb) + (1.0 - t0.a) * texture(uTex1, vTex1).rgb, vDiffuse.a);\n";
        break;
    case d3dProgramProjectedMaskDetail:
        s += "  vec4 d = " + matrix(d3dUniformTexture1) + ";\n  vec4 base = vDiffuse * t0 * texture(uTex1, d.xy);\n";
        break;
    default:
        s += "  vec4 base = vDiffuse * t0;\n";
        break;
    }
    return s + "  fragColour = clamp(vec4(base.rgb * light.rgb * 4.0, base.a), 0.0, 1.0);\n}\n";
}

} // namespace

std::string d3dProgramPixelSource(std::uint32_t program, bool baseBound)
{
    if (program >= d3dProgramProjectedMask)
        return ProjectedSource(program, baseBound);
    // Fresnel: the base texture lit by the vertex colour plus the reflection weighted by the
    // fresnel term; the alpha is the lit base's.
    return std::string("#version 330 core\n"
           "in vec4 vDiffuse;\nin vec2 vTex0;\nin vec3 vReflect;\nin float vSpecularAlpha;\n"
           "uniform sampler2D uTex0;\nuniform samplerCube uCube1;\n"
           "out vec4 fragColour;\n"
           "void main() {\n"
           "  vec4 base = vDiffuse") + (baseBound ? " * texture(uTex0, vTex0)" : "") + ";\n"
           "  fragColour = clamp(vec4(base.rgb + vSpecularAlpha * texture(uCube1, vReflect).rgb, base.a), 0.0, 1.0);\n"
           "}\n";
}
