/*
 * Loads 3D character models, poses them from animations, and transforms and draws their meshes
 * through the Pixo renderer. LoadGrannyModel makes the object, from its text file or with
 * defaults, and Load copies textures, binds meshes and registers bone names. For a frame,
 * UpdatePose fills the world pose, DeformAndTransform writes screen vertices and DrawMeshes draws
 * triangles from them. The local pose, the deform buffer and the screen vertex counter are shared
 * by the models, so the order of the calls matters across models too.
 */
#include "rpg/models/granny/GrannyModelFile.h"

#include "platform/granny/Granny.h"
#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/pixo/PixoRenderer.h"

#include <cstring>

IMPLEMENT_CLASS_INFO(CGrannyModelFile, CGrannyFile, 3.0f)

void CGrannyModelFile::RegisterProperties(CClassInfo& info)
{
    using C = CGrannyModelFile;
    info.AddProperty(new CBoolProperty("Is Renderable", MemberOffset(&C::m_bIsRenderable), 1, 1, true, nullptr));
    info.AddProperty(new CBoolProperty("Specular Lighting", MemberOffset(&C::m_bSpecularLighting), 1, 1, false, nullptr));
    // Both counts are overwritten with the file's own numbers when the model is loaded.
    info.AddProperty(new CIntProperty("Num Textures", MemberOffset(&C::m_nNumTextures), 4, 1, 1, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Num Meshes", MemberOffset(&C::m_nNumMeshes), 4, 1, 1, nullptr, 0, 0));
    info.AddProperty(new CFloatProperty("Render Scaling", MemberOffset(&C::m_fRenderScaling), 4, 1, 1.0f, nullptr, 0.0f,
                                        0.0f));
    info.AddProperty(new CBoolProperty("Hue Remap Textures", MemberOffset(&C::m_bHueRemapTextures), 1, 1, false,
                                       nullptr));
}

namespace {

// Matrices past this (the float nearest 9e9) mean a broken pose.
constexpr float kLargestMatrixValue = 8999999488.0f;

// Shared by every model: one model at a time is posed, deformed and drawn.
struct SSharedModelState {
    granny_local_pose*        localPose = nullptr;
    granny_int32              localPoseBones = 0;
    std::vector<PNT332Vertex> deformed;  // sized for the largest deformable mesh bound
    std::uint32_t             deformedNeeded = 0;
    std::vector<std::uint32_t> conversion;
    // The next free place among the renderer's screen vertices. It runs on across meshes and
    // models, and DrawMeshes finds a mesh's vertices only if it starts from the same value and
    // takes the models in the same order as DeformAndTransform did.
    std::uint32_t             screenVertexCounter = 0;

    ~SSharedModelState() { GrannyFreeLocalPose(localPose); }
};

SSharedModelState& Shared()
{
    static SSharedModelState state;
    return state;
}

[[noreturn]] void FatalModelError(const char* text, const char* lead = "")
{
    CStr message(text);
    message.Append(lead).Append(GetLastGrannyFileOpened().GetCString());
    FatalGrannyError(message.GetCString());
}

}  // namespace

// Bindings, the instance and the world pose refer to data in the file. This body runs before the
// base destructor frees that file, so they are released first.
CGrannyModelFile::~CGrannyModelFile()
{
    m_Textures.clear();
    for (SMesh& mesh : m_Meshes) {
        mesh.m_MaterialTextures.clear();
        GrannyFreeMeshBinding(mesh.m_pBinding);
        GrannyFreeMeshDeformer(mesh.m_pDeformer);
        std::vector<PNT332Vertex>().swap(mesh.m_Rigid);
    }
    GrannyFreeModelInstance(m_pModelInstance);
    GrannyFreeWorldPose(m_pWorldPose);
    m_Meshes.clear();
    DestroyOwnFields();
}

void CGrannyModelFile::ResetScreenVertexCounter() { Shared().screenVertexCounter = 0; }
std::uint32_t CGrannyModelFile::GetScreenVertexCounter() { return Shared().screenVertexCounter; }

std::uint32_t CGrannyModelFile::GetTextureIndex(std::uint32_t texture) const
{
    return texture < m_Textures.size() ? m_Textures[texture].m_nIndex : 0;
}

// ---- loading --------------------------------------------------------------------------------------

bool CGrannyModelFile::Load(const char* folder, const char* name)
{
    // Open ends the program on its failures, so the file info is there from here on. The checks
    // below come first because LoadTexturesAndInstantiate uses Models[0] without looking.
    if (!Open(folder, name)) return false;
    const granny_file_info& info = *GetFileInfo();
    if (info.ModelCount == 0)
        FatalModelError("Granny model file does not contain any model data, this usually means that the 'Include "
                        "Models'  option was not checked when the file was exported.  The file should be re exported "
                        "with the option checked.\nFile in error:\n\n");
    if (info.ModelCount > 1)
        FatalModelError("Granny model file contains more than one model, this usually means that there were extra "
                        "objects (sometimes placeholders used as position markers) in the scene when it was exported.  "
                        "The extra models need to be deleted & the file re exported.\nFile in error:\n\n");
    if (!info.Models || !info.Models[0])
        FatalModelError("Granny model file thinks it contains the correct number of models but the model data cannot "
                        "be found, this usually means that the 'Include Models'  option was not checked when the file "
                        "was exported, but it could also mean that the model file has been corrupted.  The file should "
                        "be re exported & the 'Include Models' option checked.\nFile in error:\n\n");
    // Textures and rigid vertices are copied here, before FreeSections releases sections of the
    // file. The file itself stays loaded, because drawing still reads triangle groups, indices and
    // the vertices of deformable meshes from it.
    LoadTexturesAndInstantiate();
    RegisterBoneNames();
    FreeSections();
    return true;
}

void CGrannyModelFile::LoadTexturesAndInstantiate()
{
    const granny_file_info& info = *GetFileInfo();
    const granny_model& model = *info.Models[0];
    // Bones without meshes, or meshes without bones, are accepted; only a model with neither is
    // refused.
    if (model.MeshBindingCount == 0 && model.Skeleton->BoneCount == 0)
        FatalModelError("Granny model file does not contain correct mesh bindings or bone data, this usually means that "
                        "the 'Include Models'  option was not checked when the file was exported.  The file should be "
                        "re exported with the option checked.\nFile in error:\n\n");
    m_nNumTextures = info.TextureCount;
    // Sized once, before the meshes are bound: their material entries point at elements of this
    // array, and a later resize would leave them dangling.
    m_Textures.assign(static_cast<std::size_t>(info.TextureCount), STexture{});
    for (granny_int32 t = 0; t < info.TextureCount; ++t) CopyTexture(m_Textures[static_cast<std::size_t>(t)], *info.Textures[t]);
    Instantiate();
}

void CGrannyModelFile::CopyTexture(STexture& record, const granny_texture& texture)
{
    // The name is kept even when no image follows, because BindMesh finds textures by it.
    record.m_name = texture.FromFileName;
    if (texture.TextureType != 0 || texture.ImageCount != 1) {
        FatalGrannyError("Granny wrapper works with single-image ColorMapTextureType textures\n\n");
    }
    if ((texture.Width == 0 && texture.Height == 0) || texture.Images[0].MIPLevelCount == 0) return;
    std::vector<std::uint32_t>& buffer = Shared().conversion;
    const std::size_t pixels = static_cast<std::size_t>(texture.Width) * static_cast<std::size_t>(texture.Height);
    // Grows to the largest texture met: 256 x 256 needs 65536 entries, and a 64 x 64 one after it
    // uses the first 4096.
    if (buffer.size() < pixels) buffer.assign(pixels, 0);
    if (!GrannyCopyTextureImage(&texture, 0, 0, GrannyBGRA8888PixelFormat, texture.Width, texture.Height,
                                texture.Width * 4, buffer.data()))
        return;
    record.m_nIndex = GetPixoRenderer()->UploadTexture(static_cast<std::uint32_t>(texture.Width),
                                                       static_cast<std::uint32_t>(texture.Height), buffer.data());
}

void CGrannyModelFile::Instantiate()
{
    granny_model* model = GetFileInfo()->Models[0];
    SSharedModelState& shared = Shared();
    const granny_int32 bones = model->Skeleton->BoneCount;
    // With room for 40 bones, a skeleton of 60 replaces the shared pose and one of 30 keeps it.
    if (bones > shared.localPoseBones) {
        GrannyFreeLocalPose(shared.localPose);
        shared.localPose = GrannyNewLocalPose(bones);
        shared.localPoseBones = bones;
    }
    // Made before the meshes are bound, as BindMesh takes the skeleton from it.
    m_pModelInstance = GrannyInstantiateModel(model);
    // Each model has a world pose of its own, so its matrices outlast the posing of another model.
    m_pWorldPose = GrannyNewWorldPose(bones);
    m_nNumMeshes = model->MeshBindingCount;
    m_Meshes.resize(static_cast<std::size_t>(model->MeshBindingCount));
    for (granny_int32 m = 0; m < model->MeshBindingCount; ++m)
        BindMesh(m_Meshes[static_cast<std::size_t>(m)], model->MeshBindings[m].Mesh);
}

void CGrannyModelFile::BindMesh(SMesh& entry, granny_mesh* mesh)
{
    entry.m_pMesh = mesh;
    granny_skeleton* skeleton = GrannyGetSourceSkeleton(m_pModelInstance);
    entry.m_pBinding = GrannyNewMeshBinding(mesh, skeleton, skeleton);
    const granny_material_binding* materials = GrannyGetMeshMaterialBindings(mesh);
    for (granny_int32 m = 0; m < GrannyGetMeshMaterialBindingCount(mesh); ++m) {
        const granny_texture* texture = GrannyGetMaterialTextureByType(materials[m].Material, GrannyDiffuseColorTexture);
        // The first texture with the same file name wins. A material without one still gets a null
        // entry, which keeps positions in this list equal to the mesh's material indices.
        const STexture* match = nullptr;
        for (const STexture& record : m_Textures)
            if (texture && !match && std::strcmp(record.m_name.GetCString(), texture->FromFileName) == 0) match = &record;
        entry.m_MaterialTextures.push_back(match);
    }
    entry.m_nVertices = static_cast<std::uint32_t>(GrannyGetMeshVertexCount(mesh));
    // A rigid mesh needs its vertices converted just once. It returns without a deformer, and that
    // absence is how DeformAndTransform recognises it.
    if (GrannyMeshIsRigid(mesh)) {
        entry.m_Rigid.resize(entry.m_nVertices);
        GrannyCopyMeshVertices(mesh, GrannyPNT332VertexType, entry.m_Rigid.data());
        return;
    }
    SSharedModelState& shared = Shared();
    // The meshes take turns in one buffer, so the largest counts and not the sum: 500 and 300
    // vertices need 500. The buffer itself is enlarged at the next DeformAndTransform.
    shared.deformedNeeded = std::max(shared.deformedNeeded, entry.m_nVertices);
    const granny_data_type_definition* layout = GrannyGetMeshVertexType(mesh);
    if (layout[0].Type != GrannyReal32Member)
        FatalModelError("A mesh in this model is using the wrong vertex format.  Go tell Torvald that the granny wrapper "
                        "needs to be able to support more than one vertex deformer again.  Multiple mesh deformer "
                        "support was removed to fix a bug where the deformer for certain models could not be created "
                        "(didn't discovered why).\nModel in error:\n\n",
                        "    ");
    entry.m_pDeformer = GrannyNewMeshDeformer(layout, GrannyPNT332VertexType, GrannyDeformPositionNormal);
    if (!entry.m_pDeformer)
        FatalModelError("Granny could not find a matching deformer for the vertex format used by the mesh.\nMesh in "
                        "error:\n\n",
                        "    ");
}

void CGrannyModelFile::RegisterBoneNames()
{
    const granny_skeleton& skeleton = *GetFileInfo()->Models[0]->Skeleton;
    CNamedValueArray& names = GetGrannyBoneNameList();
    // The list is shared by the models and a known name keeps its number. After "!None", a model
    // with Root and Hand adds them as 1 and 2; a second one with Hand and Foot adds only Foot, as
    // 3. These numbers are therefore not a skeleton's own bone indices.
    for (granny_int32 b = 0; b < skeleton.BoneCount; ++b)
        if (names.FindIndexByName(skeleton.Bones[b].Name, 0) == kNoIndex)
            names.Add(skeleton.Bones[b].Name, names.GetCount());
}

// ---- posing and drawing ---------------------------------------------------------------------------

bool CGrannyModelFile::UpdatePose(CGrannyAnimationFile& animation, std::uint32_t frame)
{
    if (!m_bIsRenderable || !m_pModelInstance) return false;
    SSharedModelState& shared = Shared();
    granny_skeleton* skeleton = GrannyGetSourceSkeleton(m_pModelInstance);
    if (skeleton->BoneCount >= 2) {
        // The control exists just long enough to be sampled. Freeing it at once keeps this frame's
        // animation from blending into the next call's sample.
        granny_control* control = animation.PlayAtFrame(*this, frame);
        GrannySampleModelAnimations(m_pModelInstance, 0, skeleton->BoneCount, shared.localPose);
        GrannyFreeControl(control);
        GrannyFreeCompletedModelControls(m_pModelInstance);
        if (animation.AccumulatesForwardOffsets()) {
            granny_transform* root = GrannyGetLocalPoseTransform(shared.localPose, 0);
            // Values 0 to 5 pair up on the axes: 0 and 1 give x, 2 and 3 y, 4 and 5 z, and a
            // larger value counts as 3, so y. Clearing that coordinate keeps the root from
            // travelling along the forward axis.
            root->Position[(animation.GetForwardAxis() < 6 ? animation.GetForwardAxis() : 3) / 2] = 0.0f;
        }
    }
    GrannyBuildWorldPose(skeleton, 0, skeleton->BoneCount, shared.localPose, nullptr, m_pWorldPose);
    // Points into m_pWorldPose, which owns the matrices. GetBoneWorldMatrix takes a null pointer
    // here to mean that there is no pose yet.
    m_pCompositeMatrices = GrannyGetWorldPoseComposite4x4Array(m_pWorldPose);
    const std::size_t count = static_cast<std::size_t>(skeleton->BoneCount) * 16;
    // Sixteen floats a bone. The test is a negated range so that NaN, which fails both
    // comparisons, is refused like a value that is too large.
    for (std::size_t i = 0; i < count; ++i)
        if (!(m_pCompositeMatrices[i] <= kLargestMatrixValue && m_pCompositeMatrices[i] >= -kLargestMatrixValue))
            return false;
    return true;
}

bool CGrannyModelFile::BeginPass(std::uint32_t pass) const
{
    if (!m_bIsRenderable) return false;
    CPixoRenderer& renderer = *GetPixoRenderer();
    const std::uint32_t states = CPixoRenderer::kStateVertexColour | CPixoRenderer::kStateTexture |
                                 CPixoRenderer::kStateDepthTest;
    if (pass == kLitPass) {
        renderer.EnableState(states);
        // Specular is switched both ways because renderer states persist from the model drawn
        // before.
        if (m_bSpecularLighting)
            renderer.EnableState(CPixoRenderer::kStateSpecular);
        else
            renderer.DisableState(CPixoRenderer::kStateSpecular);
    } else if (pass == kShadowPass) {
        // Shadows go without vertex colours, texture, depth test and specular. A pass value other
        // than these two changes no state but still returns true.
        renderer.DisableState(states | CPixoRenderer::kStateSpecular);
    }
    return true;
}

void CGrannyModelFile::DeformAndTransform(std::uint32_t pass)
{
    if (!BeginPass(pass)) return;
    SSharedModelState& shared = Shared();
    if (shared.deformed.size() < shared.deformedNeeded) shared.deformed.resize(shared.deformedNeeded);
    CPixoRenderer& renderer = *GetPixoRenderer();
    for (SMesh& mesh : m_Meshes) {
        // The meshes lie one after another: with the counter at 40, meshes of 100 and 250 vertices
        // start at 40 and 140 and leave it at 390.
        renderer.m_pScreenVertexOutput = renderer.GetScreenVertices() + shared.screenVertexCounter;
        const PNT332Vertex* source = mesh.m_Rigid.data();
        if (!mesh.m_pDeformer) {
            shared.screenVertexCounter += mesh.m_nVertices;
        } else {
            const granny_int32 n = GrannyGetMeshVertexCount(mesh.m_pMesh);
            shared.screenVertexCounter += static_cast<std::uint32_t>(n);
            if (m_pCompositeMatrices)
                GrannyDeformVertices(mesh.m_pDeformer, GrannyGetMeshBindingToBoneIndices(mesh.m_pBinding),
                                     m_pCompositeMatrices, n, GrannyGetMeshVertices(mesh.m_pMesh),
                                     shared.deformed.data());
            // The next deformable mesh overwrites this buffer, so the vertices are transformed
            // within the same turn of the loop.
            source = shared.deformed.data();
        }
        if (pass == kLitPass)
            renderer.TransformLit(source, mesh.m_nVertices);
        else if (pass == kShadowPass)
            renderer.TransformUnlit(source, mesh.m_nVertices);
    }
}

void CGrannyModelFile::DrawMeshes(std::uint32_t pass)
{
    if (!BeginPass(pass)) return;
    SSharedModelState& shared = Shared();
    CPixoRenderer& renderer = *GetPixoRenderer();
    for (SMesh& mesh : m_Meshes) {
        // Repeats the steps of DeformAndTransform without transforming, so the counter must have
        // been set back first, with ResetScreenVertexCounter when that pass began at 0.
        renderer.m_pScreenVertexOutput = renderer.GetScreenVertices() + shared.screenVertexCounter;
        shared.screenVertexCounter += mesh.m_nVertices;
        const granny_tri_material_group* groups = GrannyGetMeshTriangleGroups(mesh.m_pMesh);
        const granny_int32* indices = GrannyGetMeshIndices(mesh.m_pMesh);
        const granny_int32 groupCount = GrannyGetMeshTriangleGroupCount(mesh.m_pMesh);
        for (granny_int32 g = 0; g < groupCount; ++g) {
            const granny_tri_material_group& group = groups[g];
            // A negative index turns into a huge unsigned one, so the range check below catches it
            // too and texture 0 is set.
            const auto material = static_cast<std::uint32_t>(group.MaterialIndex);
            if (material >= mesh.m_MaterialTextures.size())
                renderer.SetTexture(0);
            else if (const STexture* texture = mesh.m_MaterialTextures[material])
                renderer.SetTexture(texture->m_nIndex);
            // TriFirst counts triangles, each of three indices: 10 starts at index 30.
            renderer.DrawTriangles(reinterpret_cast<const std::uint32_t*>(indices) + 3 * group.TriFirst,
                                   static_cast<std::uint32_t>(group.TriCount));
        }
    }
}

const float* CGrannyModelFile::GetBoneWorldMatrix(const char* boneName) const
{
    // The result is null without a pose and for a name the skeleton lacks; case matters. The
    // matrix lies in the world pose, so the next UpdatePose changes it.
    const granny_file_info* info = GetFileInfo();
    if (!info || info->ModelCount == 0 || !m_pCompositeMatrices) return nullptr;
    const granny_skeleton& skeleton = *info->Models[0]->Skeleton;
    for (granny_int32 b = 0; b < skeleton.BoneCount; ++b)
        if (std::strcmp(skeleton.Bones[b].Name, boneName) == 0) return GrannyGetWorldPose4x4(m_pWorldPose, b);
    return nullptr;
}

// ---- the list -------------------------------------------------------------------------------------

CGrannyModelFile* LoadGrannyModel(const char* folder, const char* name)
{
    CStr path(folder);
    path.Append("/").Append(name).Append(".MODEL.TXT");
    // The text file only supplies properties. An object of another class is dropped, and the model
    // then starts from its defaults, as it does when nothing could be read.
    CObject* object = LoadObjectFromFile(path, 0, false, nullptr);
    if (object && !object->IsKindOf(CGrannyModelFile::GetStaticClassInfo())) {
        delete object;
        object = nullptr;
    }
    auto* model = static_cast<CGrannyModelFile*>(object);
    if (!model) {
        model = new CGrannyModelFile;
        model->ResetToDefaults();
    }
    bool loaded;
    {
        // The scope ends with the block, so the previous reader is back as soon as the load is
        // done.
        CGrannyGameReaderScope reader;
        loaded = model->Load(folder, name);
    }
    if (!loaded)
        FatalModelError("There was a problem trying to load a granny model file, but the reason for the error is unknown "
                        "at this time.\nFile in error:\n\n");
    return model;
}

CObject* CGrannyModelList::LoadItem(const char* folder, const char* name, CObject**)
{
    CStr base(folder);
    // LoadGrannyModel adds a slash of its own, so Models/ is passed on as Models.
    base.RemoveSuffixNoCase("/");
    return LoadGrannyModel(base.GetCString(), name);
}

CGrannyModelList& GetGrannyModelList()
{
    static CGrannyModelList list;
    return list;
}

CNamedValueArray& GetGrannyBoneNameList()
{
    static CNamedValueArray names;
    // Keeps number 0 for no bone, also after the list has been emptied; real names start at 1.
    if (names.GetCount() == 0) names.Add("!None", 0);
    return names;
}
