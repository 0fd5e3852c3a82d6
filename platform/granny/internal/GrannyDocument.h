#pragma once
// What the runtime keeps of a checked ".GR2" file: the glTF data converted once into the
// runtime's own records, which the public structures of Granny.h point into. Private to
// platform/granny. The storage never moves after reading (every vector is filled before any
// pointer into it is taken).
#include "platform/granny/Granny.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// The layout of a skinned vertex: position, four bone weights, four bone numbers, normal,
// texture coordinates.
struct GrannySkinnedVertex {
    float        position[3];
    float        weights[4];
    std::uint8_t bones[4];
    float        normal[3];
    float        uv[2];
};
extern const granny_data_type_definition GrannySkinnedVertexType[];

// PNT332 as the runtime writes it.
struct GrannyRigidVertex {
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(GrannyRigidVertex) == 32);

struct granny_mesh {
    std::string                            name;
    bool                                   rigid = true;
    std::vector<GrannyRigidVertex>         rigidVertices;    // section 1
    std::vector<GrannySkinnedVertex>       skinnedVertices;  // rigid == false
    std::int32_t                           vertexCount = 0;
    std::vector<granny_int32>              indices;
    std::vector<granny_tri_material_group> groups;
    std::vector<granny_material_binding>   materials;
    std::int32_t                           boneCount = 0;  // bones its vertices may name
};

struct GrannyDocument {
    std::deque<std::string>                names;  // every text a public record points at
    std::vector<granny_bone>               bones;  // all skeletons, each a run
    std::vector<granny_skeleton>           skeletons;
    std::vector<std::unique_ptr<granny_mesh>> meshes;
    std::vector<granny_model_mesh_binding> meshBindings;  // all models, each a run
    std::vector<granny_model>              models;
    std::vector<granny_model*>             modelPointers;
    std::vector<std::vector<std::uint8_t>> pixels;  // section 5, one per texture
    std::vector<granny_texture_mip_level>  mipLevels;
    std::vector<granny_texture_image>      images;
    std::vector<granny_texture>            textures;
    std::vector<granny_texture*>           texturePointers;
    std::vector<granny_material>           materials;
    std::vector<std::vector<float>>        curveData;  // knots and controls
    std::vector<granny_transform_track>    tracks;     // all animations, each a run
    std::vector<granny_track_group>        trackGroups;
    std::vector<granny_track_group*>       trackGroupPointers;
    std::vector<granny_animation>          animations;
    std::vector<granny_animation*>         animationPointers;
    std::string                            artToolName;  // the asset's extras "art"

    const char* Keep(const std::string& text)
    {
        names.push_back(text);
        return names.back().c_str();
    }
};

// Parses, checks and converts GLB bytes; false with the reason in `error` for anything not sound.
bool ReadGrannyDocument(const std::uint8_t* bytes, std::size_t size, GrannyDocument& document, std::string& error);

// Hands a message to the installed log callback.
void GrannyLog(granny_log_message_type type, const char* message);

// 4x4 helpers (rows of four, row vectors).
void GrannyTransformToMatrix(const granny_transform& transform, float out[16]);
void GrannyMultiply(const float a[16], const float b[16], float out[16]);  // out = a x b
// The inverse of an affine matrix; false when it is singular.
bool GrannyInvertAffine(const float m[16], float out[16]);
