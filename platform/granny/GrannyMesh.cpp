// Meshes, mesh bindings, deformers, materials and textures of the skeletal runtime.
#include "platform/granny/Granny.h"
#include "platform/granny/internal/GrannyDocument.h"

#include <cstddef>
#include <cstring>
#include <vector>

// Three, three and two floats, 32 bytes a vertex, written as GrannyRigidVertex. Functions here
// recognise a layout by the address of its table, so an equal copy elsewhere is not accepted.
const granny_data_type_definition GrannyPNT332VertexType[] = {
    {GrannyReal32Member, "Position", 3},
    {GrannyReal32Member, "Normal", 3},
    {GrannyReal32Member, "TextureCoordinates0", 2},
    {GrannyEndMember, nullptr, 0},
};

// The source layout of GrannyDeformVertices, with weights and bone numbers between position and
// normal. The 8-bit indices limit a vertex to bone numbers up to 255.
const granny_data_type_definition GrannySkinnedVertexType[] = {
    {GrannyReal32Member, "Position", 3},
    {GrannyReal32Member, "BoneWeights", 4},
    {GrannyUInt8Member, "BoneIndices", 4},
    {GrannyReal32Member, "Normal", 3},
    {GrannyReal32Member, "TextureCoordinates0", 2},
    {GrannyEndMember, nullptr, 0},
};

const granny_data_type_definition GrannyBGRA8888PixelFormat[] = {
    {GrannyUInt8Member, "BGRA", 4},
    {GrannyEndMember, nullptr, 0},
};

// Entry n is the matrix number for bone n of the mesh.
struct granny_mesh_binding {
    std::vector<granny_int32> toBone;
};

struct granny_mesh_deformer {
    granny_int32 kind;
};

// The count does not follow the vertex arrays: it stays after GrannyFreeFileSection drops rigid
// vertices, so test the pointer from GrannyGetMeshVertices before reading that many.
granny_int32 GrannyGetMeshVertexCount(const granny_mesh* mesh) { return mesh ? mesh->vertexCount : 0; }

const granny_data_type_definition* GrannyGetMeshVertexType(const granny_mesh* mesh)
{
    if (!mesh) return nullptr;
    return mesh->rigid ? GrannyPNT332VertexType : GrannySkinnedVertexType;
}

const void* GrannyGetMeshVertices(const granny_mesh* mesh)
{
    if (!mesh) return nullptr;
    if (!mesh->rigid) return mesh->skinnedVertices.data();
    // Null tells callers that the rigid vertices are absent or were freed; data() of an empty
    // vector need not be null.
    return mesh->rigidVertices.empty() ? nullptr : mesh->rigidVertices.data();
}

bool GrannyMeshIsRigid(const granny_mesh* mesh) { return mesh && mesh->rigid; }

void GrannyCopyMeshVertices(const granny_mesh* mesh, const granny_data_type_definition* layout, void* destination)
{
    // Any other layout leaves destination untouched, with no sign to the caller. Destination needs
    // room for 32 bytes a vertex.
    if (!mesh || layout != GrannyPNT332VertexType || !destination) return;
    if (mesh->rigid) {
        if (!mesh->rigidVertices.empty())
            std::memcpy(destination, mesh->rigidVertices.data(), mesh->rigidVertices.size() * sizeof(GrannyRigidVertex));
        return;
    }
    // Skinned vertices are written in their stored, unposed positions; weights and bone numbers
    // are dropped.
    auto* out = static_cast<GrannyRigidVertex*>(destination);
    for (const GrannySkinnedVertex& vertex : mesh->skinnedVertices)
        *out++ = {{vertex.position[0], vertex.position[1], vertex.position[2]},
                  {vertex.normal[0], vertex.normal[1], vertex.normal[2]},
                  {vertex.uv[0], vertex.uv[1]}};
}

granny_int32 GrannyGetMeshTriangleGroupCount(const granny_mesh* mesh)
{
    return mesh ? static_cast<granny_int32>(mesh->groups.size()) : 0;
}

const granny_tri_material_group* GrannyGetMeshTriangleGroups(const granny_mesh* mesh)
{
    return mesh ? mesh->groups.data() : nullptr;
}

const granny_int32* GrannyGetMeshIndices(const granny_mesh* mesh) { return mesh ? mesh->indices.data() : nullptr; }

granny_int32 GrannyGetMeshMaterialBindingCount(const granny_mesh* mesh)
{
    return mesh ? static_cast<granny_int32>(mesh->materials.size()) : 0;
}

const granny_material_binding* GrannyGetMeshMaterialBindings(const granny_mesh* mesh)
{
    return mesh ? mesh->materials.data() : nullptr;
}

granny_mesh_binding* GrannyNewMeshBinding(const granny_mesh* mesh, const granny_skeleton*, const granny_skeleton* to)
{
    // The vertices name the bones of their skin, which is the model's skeleton: bone n is
    // skeleton bone n. Numbers past the skeleton are bound to its root.
    auto* binding = new granny_mesh_binding;
    const granny_int32 bones = mesh ? mesh->boneCount : 0;
    // With 5 mesh bones and a 4-bone skeleton the table is 0, 1, 2, 3, 0, so a lookup through it
    // stays within the skeleton's matrices. A null skeleton gives all zeros, a null mesh an empty
    // table.
    for (granny_int32 b = 0; b < bones; ++b) binding->toBone.push_back(to && b < to->BoneCount ? b : 0);
    return binding;
}

void GrannyFreeMeshBinding(granny_mesh_binding* binding) { delete binding; }

const granny_int32* GrannyGetMeshBindingToBoneIndices(const granny_mesh_binding* binding)
{
    return binding ? binding->toBone.data() : nullptr;
}

granny_mesh_deformer* GrannyNewMeshDeformer(const granny_data_type_definition* from,
                                            const granny_data_type_definition* to, granny_int32 kind)
{
    // Only this one conversion exists. A rigid mesh's vertex type gives null here, and
    // GrannyDeformVertices does nothing with a null deformer, so such meshes need
    // GrannyCopyMeshVertices instead.
    if (from != GrannySkinnedVertexType || to != GrannyPNT332VertexType || kind != GrannyDeformPositionNormal)
        return nullptr;
    return new granny_mesh_deformer{kind};
}

void GrannyFreeMeshDeformer(granny_mesh_deformer* deformer) { delete deformer; }

void GrannyDeformVertices(const granny_mesh_deformer* deformer, const granny_int32* matrixIndices,
                          const granny_real32* matrixBuffer4x4, granny_int32 vertexCount, const void* source,
                          void* destination)
{
    // A non-null deformer stands for layouts already checked by GrannyNewMeshDeformer; the casts
    // below rely on that.
    if (!deformer || !matrixIndices || !matrixBuffer4x4 || !source || !destination) return;
    const auto* in = static_cast<const GrannySkinnedVertex*>(source);
    auto* out = static_cast<GrannyRigidVertex*>(destination);
    for (granny_int32 v = 0; v < vertexCount; ++v, ++in, ++out) {
        // Blends the vertex's bone matrices (the upper three columns) first, then transforms
        // once: fewer products than transforming by each bone.
        float m[16] = {};
        for (int w = 0; w < 4; ++w) {
            // Weights are used as given, so they should sum to 1. A sum of 0.5 would halve the
            // position, translation included.
            const float weight = in->weights[w];
            // Two lookups: bone number to matrix number, then 16 floats a matrix. A bone bound to
            // matrix 2 starts at float 32. Bone numbers must lie within matrixIndices.
            const float* bone = matrixBuffer4x4 + static_cast<std::ptrdiff_t>(matrixIndices[in->bones[w]]) * 16;
            for (int k = 0; k < 16; ++k) m[k] += weight * bone[k];
        }
        const float* p = in->position;
        // Normals skip the translation in m[12] to m[14] and keep whatever length the blend gives
        // them; nothing renormalises them here.
        const float* n = in->normal;
        *out = {{p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12], p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13],
                 p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14]},
                {n[0] * m[0] + n[1] * m[4] + n[2] * m[8], n[0] * m[1] + n[1] * m[5] + n[2] * m[9],
                 n[0] * m[2] + n[1] * m[6] + n[2] * m[10]},
                {in->uv[0], in->uv[1]}};
    }
}

granny_texture* GrannyGetMaterialTextureByType(const granny_material* material, granny_int32 kind)
{
    return material && kind == GrannyDiffuseColorTexture ? material->Texture : nullptr;
}

bool GrannyCopyTextureImage(const granny_texture* texture, granny_int32 imageIndex, granny_int32 mipIndex,
                            const granny_data_type_definition* format, granny_int32 width, granny_int32 height,
                            granny_int32 strideBytes, void* destination)
{
    if (!texture || format != GrannyBGRA8888PixelFormat || imageIndex < 0 || imageIndex >= texture->ImageCount ||
        !destination)
        return false;
    const granny_texture_image& image = texture->Images[imageIndex];
    if (mipIndex < 0 || mipIndex >= image.MIPLevelCount) return false;
    const granny_texture_mip_level& level = image.MIPLevels[mipIndex];
    // The size must equal the texture's, as nothing is scaled. A 100-pixel row needs a stride of
    // at least 400 bytes; with more, the rest of each row is left unwritten.
    if (!level.PixelBytes || width != texture->Width || height != texture->Height || strideBytes < width * 4)
        return false;
    // The stored pixels are already 32-bit with alpha on top: rows are copied as they are.
    for (granny_int32 row = 0; row < height; ++row)
        std::memcpy(static_cast<std::uint8_t*>(destination) + static_cast<std::ptrdiff_t>(row) * strideBytes,
                    static_cast<const std::uint8_t*>(level.PixelBytes) + static_cast<std::ptrdiff_t>(row) * level.Stride,
                    static_cast<std::size_t>(width) * 4);
    return true;
}
