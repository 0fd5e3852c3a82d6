#pragma once
// The character render path: draws one frame of a skeletal rotation sequence
//
// Every model of the current plug-in's render list is posed at the frame, deformed, transformed,
// lit and rasterised by the software renderer into a 32-bit scratch frame at twice the final size
// (RenderGrannyFrame), then the drawn area is shrunk 2:1 with a coverage-weighted box filter into
// the sprite frame the cache keeps (ShrinkGrannyFrame). Shadow sequences draw the same models
// flattened and sheared in one flat colour at 0.6 opacity. Also here: bone screen positions,
// the frame-rate model scale and the move offsets of the sequences.
//
// Coordinates: the drawn bounds and the dirty rectangle are pixel positions in the scratch frame;
// the frame's offset (negative) puts the model origin on its hot spot. FitGrannyRender tests the
// drawing against the frame's pixels and grows the frame around the hot spot until it fits; the
// shrink reads only inside the frame.
//
// Contract: reports go to the game's debug report (ignored by the game) and the render fails; a
// render needing a third pass, a drawing that would grow the scratch frame past 4096 pixels a
// side, a character past the renderer's 3,000 screen vertices, or a slot
// whose model index lies outside the model list fails too (the frame request then shows the
// empty frame). Attachment slots and bones from data are checked before use. The scratch frame,
// the renderer and the vertex counter are shared: main thread only, one frame at a time.

#include <cstdint>

class CFrame;
class CGrannyPluginForCEntityBase;
class CGrannyPluginForCModel;
class CRotationSequenceGranny;

inline constexpr float kGrannySupersampling = 2.0f;
inline constexpr float kGrannyMoveOffsetScale = 0.5f;
inline constexpr float kGrannyHeightRatio = 0.71276593f;

// The program-wide render scale of 3D characters (1.0; 2.25 while screens show them larger).
float GetGrannyRenderScale();
void  SetGrannyRenderScale(float scale);
// The hue remapper the next render uses for hue-remapped textures (set by the frame request).
void  SetGrannyCurrentHue(std::uint32_t hue);

// Passes "Granny Wrapper (RotationSequenceGranny) Error", the text and the animation's list name
// to the game's debug report.
void ReportGrannySequenceError(const CRotationSequenceGranny& sequence, const char* text);

CFrame* GetGrannyScratchFrame();
// An 8 x 8 transparent frame shown where a frame cannot be rendered.
CFrame* GetEmptyGrannyFrame();

bool RenderGrannyFrame(CRotationSequenceGranny& sequence, std::uint32_t frameIndex, CGrannyPluginForCModel* model,
                       CGrannyPluginForCEntityBase* entity);
bool ShrinkGrannyFrame(CFrame& target, float opacity);
// The screen point of a bone at a frame (of the point `localOffset` reaches in the bone's frame
// when given) and, when asked, the ground point under that same point.
bool GetBoneScreenPosition(CRotationSequenceGranny& sequence, std::uint32_t frameIndex, std::uint32_t bone,
                           float screen[2], float ground[2], bool quiet, const float* localOffset);
float GetAnimationModelScale(CRotationSequenceGranny& sequence);
void  RebuildMoveOffsets(CRotationSequenceGranny& sequence);

// Test support: the render state's counters and rectangles.
struct SGrannyRenderStats {
    std::uint32_t renders = 0;       // passes drawn, all frames
    float         dirty[4] = {};     // left, top, right, bottom
    bool          forceFullClear = true;
};
const SGrannyRenderStats& GetGrannyRenderStats();
// Forgets the scratch frame, the depth range and the dirty rectangle, as at start-up.
void ResetGrannyRenderState();
