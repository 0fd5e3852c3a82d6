#pragma once
// Our skeletal runtime, offering the calls QURN's Granny wrapper makes. Its files (".GR2") hold
// glTF 2.0 binary (GLB) with embedded buffers only; see README.md for what a model and an
// animation are in such a file.
//
// Ownership: a granny_file owns everything reached through its file info until GrannyFreeFile.
// File readers belong to whoever opened them. Bad input: a file that is not a valid GLB, names
// an outside buffer or image, or whose accessors, indices, joints or images do not fit their
// data is not read: GrannyReadEntireFile answers null after an error message to the log
// callback. Main thread only.
#include <cstdint>

using granny_int32 = std::int32_t;
using granny_uint8 = std::uint8_t;
using granny_real32 = float;

// ---- what a file holds (views into the file's own storage) --------------------------------------

// A local transform: translation, rotation quaternion (x, y, z, w), then scale (a diagonal
// scale/shear matrix, rows of three).
struct granny_transform {
    granny_int32  Flags;
    granny_real32 Position[3];
    granny_real32 Orientation[4];
    granny_real32 ScaleShear[3][3];
};

struct granny_bone {
    const char*      Name;
    granny_int32     ParentIndex;  // below the bone's own index; -1 for a root
    granny_transform LocalTransform;
    granny_real32    InverseWorld4x4[16];
};
struct granny_skeleton {
    const char*  Name;
    granny_int32 BoneCount;
    granny_bone* Bones;
};

struct granny_texture_mip_level {
    granny_int32 Stride;
    granny_int32 PixelByteCount;
    void*        PixelBytes;  // null once section 5 is freed
};
struct granny_texture_image {
    granny_int32              MIPLevelCount;
    granny_texture_mip_level* MIPLevels;
};
struct granny_texture {
    const char*           FromFileName;  // the glTF image's name
    granny_int32          TextureType;   // 0: colour map
    granny_int32          Width, Height;
    granny_int32          ImageCount;
    granny_texture_image* Images;
};
struct granny_material {
    const char*     Name;
    granny_texture* Texture;  // its base colour texture, or null
};
struct granny_material_binding {
    granny_material* Material;
};
struct granny_tri_material_group {
    granny_int32 MaterialIndex;  // into the mesh's material bindings; past them: none
    granny_int32 TriFirst;
    granny_int32 TriCount;
};
// A member of a vertex layout; a layout ends with a member of type 0.
struct granny_data_type_definition {
    granny_int32 Type;
    const char*  Name;
    granny_int32 ArrayWidth;
};
struct granny_mesh;
struct granny_model_mesh_binding {
    granny_mesh* Mesh;
};
struct granny_model {
    const char*                Name;
    granny_skeleton*           Skeleton;
    granny_int32               MeshBindingCount;
    granny_model_mesh_binding* MeshBindings;
};

// A curve of one channel: a B-spline of degree 0 (steps) or 1 (lines) through its controls, one
// knot (a time in seconds) per control; no knots stands for the rest value (zero for positions).
struct granny_curve {
    granny_int32         Degree;
    granny_int32         Dimension;  // 3 for positions and scales, 4 for quaternions
    granny_int32         KnotCount;
    const granny_real32* Knots;
    const granny_real32* Controls;  // KnotCount x Dimension
};
struct granny_transform_track {
    const char*  Name;  // the bone it moves
    granny_curve PositionCurve, OrientationCurve, ScaleShearCurve;
};
struct granny_track_group {
    const char*             Name;
    granny_int32            TransformTrackCount;
    granny_transform_track* TransformTracks;
};
struct granny_animation {
    const char*          Name;
    granny_real32        Duration;  // seconds
    granny_int32         TrackGroupCount;
    granny_track_group** TrackGroups;
};

struct granny_file;
struct granny_file_info {
    granny_int32       ModelCount;
    granny_model**     Models;
    granny_int32       AnimationCount;
    granny_animation** Animations;
    granny_int32       TextureCount;
    granny_texture**   Textures;
    granny_int32       VertexDataCount;  // vertex sets: one per mesh
    const char*        ArtToolName;  // the glTF asset's "extras" text "art", empty when none
};

struct granny_file_reader;
using granny_close_file_reader_callback = void (*)(const char* sourceFile, granny_int32 sourceLine,
                                                   granny_file_reader* reader);
using granny_read_at_most_callback = granny_int32 (*)(const char* sourceFile, granny_int32 sourceLine,
                                                      granny_file_reader* reader, granny_int32 filePosition,
                                                      granny_int32 byteCount, void* buffer);
using granny_open_file_reader_callback = granny_file_reader* (*)(const char* sourceFile, granny_int32 sourceLine,
                                                                 const char* fileName);

// The header every reader record starts with; filled by GrannyInitializeFileReader.
struct granny_file_reader {
    const char*                       SourceFileName;
    granny_int32                      SourceLineNumber;
    granny_close_file_reader_callback CloseFileReaderCallback;
    granny_read_at_most_callback      ReadAtMostCallback;
};

void GrannyInitializeFileReader(const char* sourceFile, granny_int32 sourceLine,
                                granny_close_file_reader_callback close, granny_read_at_most_callback read,
                                granny_file_reader* reader);
// Detaches a reader from the runtime before its owner frees it.
void GrannyUnlinkFileReader(granny_file_reader* reader);
// The callback that opens files for GrannyReadEntireFile; the runtime's own reads the disk.
granny_open_file_reader_callback GrannyGetDefaultFileReaderOpenCallback();
void GrannySetDefaultFileReaderOpenCallback(granny_open_file_reader_callback callback);

// Message types of the log callback.
enum granny_log_message_type : granny_int32 {
    GrannyIgnoredLogMessage = 0,
    GrannyNoteLogMessage = 1,
    GrannyWarningLogMessage = 2,
    GrannyErrorLogMessage = 3,
};
using granny_log_function = void (*)(granny_log_message_type type, granny_int32 origin, const char* message,
                                     void* userData);
struct granny_log_callback {
    granny_log_function Function;
    void*               UserData;
};
void GrannySetLogCallback(const granny_log_callback* callback);

// Reads and checks a whole file through the default reader; null when it cannot be read.
granny_file*      GrannyReadEntireFile(const char* fileName);
granny_file_info* GrannyGetFileInfo(granny_file* file);
// Section 1 holds the vertices of rigid meshes, section 5 the texture pixels: freeing one gives
// its memory back, and the data it held reads as absent from then on.
constexpr granny_int32 GrannyStandardRigidVertexSection = 1;
constexpr granny_int32 GrannyStandardTextureSection = 5;
void GrannyFreeFileSection(granny_file* file, granny_int32 section);
void GrannyFreeFile(granny_file* file);

// The largest ".GR2" file read, in bytes.
constexpr granny_int32 kGrannyMaxFileBytes = 64 << 20;

// ---- curves -------------------------------------------------------------------------------------

// The knot index to sample at time t: the first knot past t, kept within 1..knotCount - 1 (0
// for a single knot).
granny_int32 GrannyFindKnot(granny_int32 knotCount, const granny_real32* knots, granny_real32 t);
// Copies the knots and controls around knotIndex that a sample needs into the two buffers (each
// at least 2 x dimension floats) and points ti and pi at them. The neighbouring curves are not
// used (pass null).
void GrannyConstructBSplineBuffers(granny_int32 dimension, const granny_curve* previous, const granny_curve& curve,
                                   const granny_curve* next, granny_int32 knotIndex, granny_real32* tiBuffer,
                                   granny_real32* piBuffer, granny_real32** ti, granny_real32** pi);
// The curve's value at t from the buffers above; t outside the two knots takes the nearer one.
void GrannySampleBSpline(granny_int32 degree, granny_int32 dimension, const granny_real32* ti,
                         const granny_real32* pi, granny_real32 t, granny_real32* result);

// ---- models, poses and animation controls ------------------------------------------------------

struct granny_model_instance;
struct granny_control;
struct granny_local_pose;
struct granny_world_pose;

granny_model_instance* GrannyInstantiateModel(granny_model* model);
void                   GrannyFreeModelInstance(granny_model_instance* instance);
granny_skeleton*       GrannyGetSourceSkeleton(granny_model_instance* instance);

// Plays the animation's tracks on the instance's bones of the same names from startTime.
granny_control* GrannyPlayControlledAnimation(granny_real32 startTime, granny_animation* animation,
                                              granny_model_instance* instance);
void            GrannySetControlRawLocalClock(granny_control* control, granny_real32 localClock);
void            GrannyFreeControl(granny_control* control);
// Frees the instance's controls whose clock has passed their animation's end.
void GrannyFreeCompletedModelControls(granny_model_instance* instance);

granny_local_pose* GrannyNewLocalPose(granny_int32 boneCount);
void               GrannyFreeLocalPose(granny_local_pose* pose);
granny_transform*  GrannyGetLocalPoseTransform(granny_local_pose* pose, granny_int32 boneIndex);
// Bones firstBone .. firstBone + boneCount - 1 of the pose: their rest transforms, with the
// instance's controls applied in the order they were made. Bones past the pose are left out.
void GrannySampleModelAnimations(granny_model_instance* instance, granny_int32 firstBone, granny_int32 boneCount,
                                 granny_local_pose* pose);

granny_world_pose* GrannyNewWorldPose(granny_int32 boneCount);
void               GrannyFreeWorldPose(granny_world_pose* pose);
// World matrices (rows of four, applied to row vectors, translation in 12..14) of the bones from
// the local pose, each bone's after its parent's, then their composites (inverse rest world x
// world) for skinning. offset4x4 (may be null) is put under the roots.
void GrannyBuildWorldPose(const granny_skeleton* skeleton, granny_int32 firstBone, granny_int32 boneCount,
                          const granny_local_pose* localPose, const granny_real32* offset4x4,
                          granny_world_pose* worldPose);
granny_real32* GrannyGetWorldPose4x4(granny_world_pose* pose, granny_int32 boneIndex);
granny_real32* GrannyGetWorldPoseComposite4x4Array(granny_world_pose* pose);

// ---- meshes ------------------------------------------------------------------------------------

// Member types of vertex layouts.
constexpr granny_int32 GrannyEndMember = 0;
constexpr granny_int32 GrannyUInt8Member = 5;
constexpr granny_int32 GrannyReal32Member = 10;
// Position, normal, texture coordinates: 3, 3 and 2 floats, 32 bytes.
extern const granny_data_type_definition GrannyPNT332VertexType[];
// The deformer kind that moves positions and normals.
constexpr granny_int32 GrannyDeformPositionNormal = 2;

struct granny_mesh_binding;
struct granny_mesh_deformer;

granny_int32                       GrannyGetMeshVertexCount(const granny_mesh* mesh);
const granny_data_type_definition* GrannyGetMeshVertexType(const granny_mesh* mesh);
// The mesh's vertices in its own layout; null for a rigid mesh once section 1 is freed.
const void*                        GrannyGetMeshVertices(const granny_mesh* mesh);
// A rigid mesh follows no bone weights: it is drawn as stored.
bool                               GrannyMeshIsRigid(const granny_mesh* mesh);
// Converts the vertices into `layout` (only PNT332 is offered); nothing once the data is freed.
void GrannyCopyMeshVertices(const granny_mesh* mesh, const granny_data_type_definition* layout, void* destination);
granny_int32                     GrannyGetMeshTriangleGroupCount(const granny_mesh* mesh);
const granny_tri_material_group* GrannyGetMeshTriangleGroups(const granny_mesh* mesh);
// Three 32-bit vertex indices per triangle.
const granny_int32*              GrannyGetMeshIndices(const granny_mesh* mesh);
granny_int32                     GrannyGetMeshMaterialBindingCount(const granny_mesh* mesh);
const granny_material_binding*   GrannyGetMeshMaterialBindings(const granny_mesh* mesh);

granny_mesh_binding* GrannyNewMeshBinding(const granny_mesh* mesh, const granny_skeleton* from,
                                          const granny_skeleton* to);
void                 GrannyFreeMeshBinding(granny_mesh_binding* binding);
// The skeleton bone of each bone the mesh's vertices name.
const granny_int32*  GrannyGetMeshBindingToBoneIndices(const granny_mesh_binding* binding);

// A deformer from a skinned layout to PNT332 of kind GrannyDeformPositionNormal; null for any
// other combination.
granny_mesh_deformer* GrannyNewMeshDeformer(const granny_data_type_definition* from,
                                            const granny_data_type_definition* to, granny_int32 kind);
void                  GrannyFreeMeshDeformer(granny_mesh_deformer* deformer);
// Skins vertexCount source vertices by the matrices (16 floats each) that matrixIndices picks
// for their bones.
void GrannyDeformVertices(const granny_mesh_deformer* deformer, const granny_int32* matrixIndices,
                          const granny_real32* matrixBuffer4x4, granny_int32 vertexCount, const void* source,
                          void* destination);

// ---- materials and textures --------------------------------------------------------------------

// Material texture kinds: 2 is the diffuse colour (the glTF base colour texture).
constexpr granny_int32 GrannyDiffuseColorTexture = 2;
granny_texture* GrannyGetMaterialTextureByType(const granny_material* material, granny_int32 kind);
// 32-bit pixels, alpha in the top byte, then red, green and blue.
extern const granny_data_type_definition GrannyBGRA8888PixelFormat[];
// Copies a mip level of a texture image converted to `format` into destination; false when the
// texture, image, level or pixels are absent, or the size or stride does not fit.
bool GrannyCopyTextureImage(const granny_texture* texture, granny_int32 imageIndex, granny_int32 mipIndex,
                            const granny_data_type_definition* format, granny_int32 width, granny_int32 height,
                            granny_int32 strideBytes, void* destination);
