// CEntityAnimated: the network forms.
#include "rpg/world/entities/EntityHueRemap.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include "rpg/models/effects/LastCreatedRenderEffect.h"
#include "rpg/models/effects/RenderEffect.h"
#include "rpg/models/effects/RenderEffectBlockReaderObject.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/replication/EntityBlockFields.h"

#include <algorithm>
#include <cmath>

namespace {

struct SSequenceShape {
    bool turns = false;   // more than one rotation: the facing travels
    bool frames = false;  // more than one frame a rotation: the frame index travels
    std::uint32_t framesPerRotation = 0;
};

SSequenceShape ShapeOf(const CEntityAnimated& entity)
{
    const CRotationSequence* sequence = entity.GetCurrentSequence();
    if (!sequence) return {};
    return {sequence->GetRotationCount() > 1, sequence->GetFramesPerRotation() > 1, sequence->GetFramesPerRotation()};
}

bool OutermostIsStationary(const CLayerPart& part)
{
    const CLayerPart* root = &part;
    while (root->GetParent()) root = root->GetParent();
    return root->HasFlags(LayerPartFlags::kStationary);
}

std::uint8_t OpacityToByte(float opacity)
{
    const float steps = std::floor(opacity * 255.0f);
    return static_cast<std::uint8_t>(std::isnan(steps) ? 0.0f : std::clamp(steps, 0.0f, 255.0f));
}

}  // namespace

std::uint32_t CEntityAnimated::WriteToBlock(CMessageBlock& block, bool withHeader)
{
    const SSequenceShape shape    = ShapeOf(*this);
    const float          opacity  = GetOpacity();
    std::uint32_t        effects  = 0;
    for (std::uint32_t i = 0; i < m_RenderEffects.GetCount(); ++i) effects += m_RenderEffects.GetAt(i) ? 1 : 0;
    const bool complete =
        !withHeader || GetEntityHueRemap(*this) || HasSyncedData() || opacity != 1.0f || effects != 0 || GetSequenceIndex() != 0;
    std::uint32_t written = 0;
    if (withHeader) {
        written = WriteChildrenToBlock(block);
        const AnimatedBlockForm form = complete                      ? AnimatedBlockForm::Complete
                                       : OutermostIsStationary(*this) ? AnimatedBlockForm::SimpleStationary
                                                                      : AnimatedBlockForm::SimpleMoving;
        // A block that cannot name the reader would leave fields nobody reads.
        if (!block.BeginBlock(GetAnimatedBlockReader(form), 2)) return written;
    }
    if (complete) WriteEntityCompleteFields(block, *this);
    else WriteEntityPositionFields(block, *this, true);
    if (shape.turns) block.WriteU8(AngleToByte(GetFacingAngle()));
    if (shape.frames) block.WriteU8(static_cast<std::uint8_t>(m_nFrameIndex));
    if (complete) {
        // Bits 1 to 7 count the render effects whose blocks follow.
        effects = std::min(effects, 127u);
        const bool faded = opacity < 1.0f;
        block.WriteU8(static_cast<std::uint8_t>(effects << 1 | (faded ? 1 : 0)));
        if (faded) block.WriteU8(OpacityToByte(opacity));
        for (std::uint32_t i = 0; i < m_RenderEffects.GetCount() && effects > 0; ++i)
            if (const CRenderEffect* effect = m_RenderEffects.GetAt(i)) {
                effect->WriteToBlock(block, true);
                --effects;
            }
    }
    return written + (withHeader ? 1 : 0);
}

void CEntityAnimated::ReadFromBlock(CMessageBlock& block)
{
    const AnimatedBlockForm form = GetAnimatedReadingForm();
    if (form == AnimatedBlockForm::Complete) {
        ReadEntityCompleteFields(block, *this);
    } else {
        std::uint32_t flags = LayerPartFlags::kVisible | LayerPartFlags::kActive | LayerPartFlags::kFullHeight;
        if (form == AnimatedBlockForm::SimpleStationary) flags |= LayerPartFlags::kStationary;
        SetFlags(flags);
        ReadEntityPositionFields(block, *this, true);
        SetSequenceIndexRead(*this, 0);
    }
    const SSequenceShape shape = ShapeOf(*this);
    if (shape.turns) {
        std::uint8_t angle = 0;
        block.ReadU8(angle);
        SetMovingAngle(ByteToAngle(angle), true);
        SetAimingAngle(ByteToAngle(angle), true);
    }
    if (shape.frames) {
        std::uint8_t frame = 0;
        block.ReadU8(frame);
        std::int32_t index = IsFrameHeld() ? m_nFrameIndex : frame;
        if (static_cast<std::uint32_t>(index) >= shape.framesPerRotation) index = 0;
        m_nFrameIndex = index;
        m_fCurFrame   = static_cast<float>(index);
    }
    if (form != AnimatedBlockForm::Complete) return;
    std::uint8_t effects = 0;
    block.ReadU8(effects);
    if (effects & 1) {
        std::uint8_t opacity = 0;
        block.ReadU8(opacity);
        m_fFadeFactors[0] = static_cast<float>(opacity) / 255.0f;
        std::fill(m_fFadeFactors + 1, m_fFadeFactors + kFadeFactors, 1.0f);
    }
    // The effects' own blocks follow: each reader parks the effect it made, which the entity
    // takes. The server's list is the whole of it, so the entity keeps no effect of an earlier
    // read; one parked by another message is never taken for this entity. A block of any other
    // reader here (another entity's, say) makes the message malformed.
    m_RenderEffects.DeleteAll();
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(effects >> 1); ++i) {
        delete TakeLastCreatedRenderEffect();
        block.ReadNestedBlock(&CRenderEffectBlockReaderObject::IsEffectReader);
        AddRenderEffect(TakeLastCreatedRenderEffect());
    }
}
