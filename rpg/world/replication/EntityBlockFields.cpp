/*
 * Packs entity fields into network blocks and unpacks them again, with each reader taking the
 * fields in the order its writer put them. Positions are relative to one shared view origin, which
 * has to be set before either direction runs. The plain entity readers call the field functions
 * here directly, while the animated ones first publish their form in a second shared variable and
 * then let the entity decode itself. Sequence indexes that are read here pass through one
 * function, which may ask the map for a redraw before the change.
 */
#include "rpg/world/replication/EntityBlockFields.h"

#include "rpg/graphics2d/hue/HueRemapHolder.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/entities/EntityHueRemap.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/replication/EntityFormReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Writer and reader both pass the width of the range, 2000 for x and 1000 for y, so peers with
// different bounds would misread positions.
constexpr std::int32_t kLeftmost = -680, kRightmost = 1320;
constexpr std::int32_t kTopmost = -260, kBottommost = 740;
constexpr float        kTwoPi = 2.0f * std::numbers::pi_v<float>;

POINT& ViewOrigin()
{
    static POINT origin{0, 0};
    return origin;
}

AnimatedBlockForm& ReadingForm()
{
    static AnimatedBlockForm form = AnimatedBlockForm::Complete;
    return form;
}

// Clamping comes before the subtraction so that the offset is never negative when cast to
// unsigned: x = -700 becomes -680 and is sent as 0.
void WriteRanged(CMessageBlock& block, std::int32_t value, std::int32_t lowest, std::int32_t highest)
{
    block.WriteTruncated(static_cast<std::uint32_t>(std::clamp(value, lowest, highest) - lowest),
                         static_cast<std::uint32_t>(highest - lowest));
}

std::int32_t ReadRanged(CMessageBlock& block, std::int32_t lowest, std::int32_t highest)
{
    const std::uint32_t offset = block.ReadTruncated(static_cast<std::uint32_t>(highest - lowest));
    // The offset comes from the peer and is capped again: 2040 in the x range is taken as 2000,
    // giving 1320.
    return lowest + static_cast<std::int32_t>(std::min(offset, static_cast<std::uint32_t>(highest - lowest)));
}

template <AnimatedBlockForm Form>
void ReadAnimated(CMessageBlock& block, CEntityAnimated& entity)
{
    // Back to complete however the read ends (a peer's malformed block throws).
    struct SFormScope {
        SFormScope() { ReadingForm() = Form; }
        // This sets complete rather than the former value, so such a read must not run inside
        // another that still needs its own form.
        ~SFormScope() { ReadingForm() = AnimatedBlockForm::Complete; }
    } scope;
    entity.ReadFromBlock(block);
}

void ReadSimpleEntity(CMessageBlock& block, CEntityBase& entity)
{
    // The simple block carries no flags, so they are set here. They come first because the
    // stationary flag keeps the sequence change below from asking for a redraw.
    entity.SetFlags(LayerPartFlags::kVisible | LayerPartFlags::kStationary | LayerPartFlags::kActive |
                    LayerPartFlags::kFullHeight);
    ReadEntityPositionFields(block, entity, false);
    SetSequenceIndexRead(entity, 0);
}

CEntityFormReader<CEntityBase>     g_EntityComplete("CEntityBaseBlockReaderObjectCompleate", &ReadEntityCompleteFields);
CEntityFormReader<CEntityBase>     g_EntitySimple("CEntityBaseBlockReaderObjectSimpleStationary", &ReadSimpleEntity);
CEntityFormReader<CEntityAnimated> g_AnimatedComplete("CEntityAnimatedBlockReaderObjectCompleate",
                                                      &ReadAnimated<AnimatedBlockForm::Complete>);
CEntityFormReader<CEntityAnimated> g_AnimatedMoving("CEntityAnimatedBlockReaderObjectSimpleNonStationary",
                                                    &ReadAnimated<AnimatedBlockForm::SimpleMoving>);
CEntityFormReader<CEntityAnimated> g_AnimatedStationary("CEntityAnimatedBlockReaderObjectSimpleStationary",
                                                        &ReadAnimated<AnimatedBlockForm::SimpleStationary>);

}  // namespace

void  SetNetworkViewOrigin(const POINT& origin) { ViewOrigin() = origin; }
POINT GetNetworkViewOrigin() { return ViewOrigin(); }

std::uint8_t AngleToByte(float angle)
{
    // Rounds down without wrapping: pi gives 127.5 and is sent as 127, negative angles become 0
    // and those above a full turn 255. NaN is caught separately because clamping would let it
    // through to the cast.
    const float steps = std::floor(angle * 255.0f / kTwoPi);
    return static_cast<std::uint8_t>(std::isnan(steps) ? 0.0f : std::clamp(steps, 0.0f, 255.0f));
}

float ByteToAngle(std::uint8_t value) { return static_cast<float>(value) * kTwoPi / 255.0f; }

void WriteEntityPositionFields(CMessageBlock& block, const CEntityBase& entity, bool withHeight)
{
    std::int32_t x = 0, y = 0, height = 0;
    // Adds up the offsets until the first parent that is not an entity: a part at x = 10 on an
    // entity at x = 100 is sent as 110.
    for (const CLayerPart* part = &entity; part && part->IsKindOf(CEntityBase::GetStaticClassInfo());
         part = part->GetParent()) {
        x += part->GetXInt();
        y += part->GetYInt();
        height += part->GetRenderingHeight();
    }
    block.WriteListIndex(entity.GetModelIndex(), GetModelList());
    WriteRanged(block, x - ViewOrigin().x, kLeftmost, kRightmost);
    WriteRanged(block, y - ViewOrigin().y, kTopmost, kBottommost);
    if (withHeight) block.WriteU16(static_cast<std::uint16_t>(height));
}

void ReadEntityPositionFields(CMessageBlock& block, CEntityBase& entity, bool withHeight)
{
    // These reads are separate statements because their order must match the writer's, and they
    // finish before the entity is changed.
    const std::uint32_t model = block.ReadListIndex(GetModelList());
    const std::int32_t  x     = ReadRanged(block, kLeftmost, kRightmost);
    const std::int32_t  y     = ReadRanged(block, kTopmost, kBottommost);
    entity.SetModel(model);
    // The sum the writer took over the parents becomes the entity's own position. With both
    // origins at 500, x = 620 is sent as 120 + 680 = 800 and comes back as 620.
    entity.SetPosition(static_cast<float>(ViewOrigin().x + x), static_cast<float>(ViewOrigin().y + y));
    if (!withHeight) return;
    std::uint16_t height = 0;
    block.ReadU16(height);
    // The signed cast restores negative heights: -5 travels as 65531.
    entity.SetRenderingHeight(static_cast<std::int16_t>(height));
}

void WriteEntityCompleteFields(CMessageBlock& block, const CEntityBase& entity)
{
    entity.WriteCreationData(block);
    WriteEntityPositionFields(block, entity, true);
    const CModel*      model    = entity.GetModel();
    const std::int32_t sequence = model && model->GetSequenceCount() > 1 ? entity.GetSequenceIndex() : 0;
    const CObject* remap = GetEntityHueRemap(entity);
    // Bit 0 tells the reader whether remap bytes follow, and the upper seven bits hold the
    // sequence, so index 5 with a remap is sent as 11. Only indexes 0 to 127 fit.
    block.WriteU8(static_cast<std::uint8_t>(((sequence & 0x7F) << 1) | (remap ? 1 : 0)));
    if (remap) WriteHueRemapBytes(block, *remap);
}

void ReadEntityCompleteFields(CMessageBlock& block, CEntityBase& entity)
{
    entity.ReadCreationData(block);
    ReadEntityPositionFields(block, entity, true);
    std::uint8_t sequence = 0;
    block.ReadU8(sequence);
    SetSequenceIndexRead(entity, sequence >> 1);
    if (sequence & 1) SetEntityHueRemap(entity, ReadHueRemapBytes(block));
}

void SetSequenceIndexRead(CEntityBase& entity, std::int32_t index)
{
    const CLayerHolder*      session  = CLayerHolder::GetSession();
    CLayer*                  map      = session ? session->GetCurrentActiveLayer() : nullptr;
    const CRotationSequence* replaced = entity.GetCurrentSequence();  // none for index -1
    RECT rect;
    // The rectangle must be taken before the index changes, while the entity still has the
    // sequence being replaced. The null checks come first because the later conditions use those
    // pointers; if any condition fails, only the redraw is skipped.
    if (map && map->GetSaveData().GetTerrain() && replaced && replaced->GetFrameCount() == 1 &&
        !entity.HasFlags(LayerPartFlags::kStationary) && entity.GetScreenRect(rect, RectKind::kDrawn, nullptr))
        map->AddRedrawRect(rect);
    entity.SetSequenceIndex(index);
}

AnimatedBlockForm GetAnimatedReadingForm() { return ReadingForm(); }

CBlockReader* const* GetEntityBlockReaders()
{
    // The array's size comes from the header's constant, so a new reader needs both changed; a
    // constant that is too large would leave null entries at the end.
    static CBlockReader* const readers[kEntityBlockReaderCount] = {&g_EntityComplete, &g_EntitySimple,
                                                                  &g_AnimatedComplete, &g_AnimatedMoving,
                                                                  &g_AnimatedStationary};
    return readers;
}

CBlockReader& GetEntityBlockReader(bool simple) { return simple ? g_EntitySimple : g_EntityComplete; }

CBlockReader& GetAnimatedBlockReader(AnimatedBlockForm form)
{
    switch (form) {
    case AnimatedBlockForm::SimpleMoving: return g_AnimatedMoving;
    case AnimatedBlockForm::SimpleStationary: return g_AnimatedStationary;
    // Complete leaves the switch and shares the final return with any value outside the enum.
    case AnimatedBlockForm::Complete: break;
    }
    return g_AnimatedComplete;
}
