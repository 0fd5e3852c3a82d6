// How an entity fills the map's render lists from its model's sequences, its screen rectangles
// and its pixel-exact hit test.
//
// The draw chain: from the entity's current sequence along the successors of its model's
// sequences, then the models named by "Also Render", each from its default sequence. A chain
// that loops is cut, so bad data never stalls a frame: successors after as many steps as the
// model has sequences, "Also Render" at the first model that the chain holds already.

#include "rpg/world/BoundedInts.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/EntityHueRemap.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/plugins/ModelPluginHooks.h"
#include "rpg/world/render/EntityRenderObject.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/windows/base/RectFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace LayerPartFlags;

namespace {

// Also the size below which the pool grows by a whole batch.
constexpr std::uint32_t kInitialPoolSize = 300;

// The program-wide pool of entity render objects: handed out from `next`, all handed out again
// after each reset; never freed while the program runs.
struct SRenderObjectPool {
    // Only makes room; the objects themselves are created when the first one is taken.
    SRenderObjectPool() { objects.GrowTo(kInitialPoolSize); }
    ~SRenderObjectPool()
    {
        for (std::uint32_t i = 0; i < objects.GetCount(); ++i)
            delete objects.GetAt(i);
    }
    CPointerArray<CEntityRenderObject*> objects;
    std::uint32_t                       next = 0;
};

SRenderObjectPool& Pool()
{
    static SRenderObjectPool pool;
    return pool;
}

// Grows the pool when every object is handed out: the first call creates 300 at once, and from
// then on one is added at a time, so the 301st taken makes the pool 301 long. An object still
// carries the values of its earlier use, so the caller has to set what it needs.
CEntityRenderObject* TakeRenderObject()
{
    SRenderObjectPool& pool = Pool();
    if (pool.next == pool.objects.GetCount()) {
        const std::uint32_t batch = pool.objects.GetCount() < kInitialPoolSize ? kInitialPoolSize : 1;
        if (batch > 1)
            pool.objects.GrowTo(pool.objects.GetCount() + batch);
        for (std::uint32_t i = 0; i < batch; ++i)
            pool.objects.Add(new CEntityRenderObject);
    }
    return pool.objects.GetAt(pool.next++);
}

// The lists the hit test draws into.
struct SHitLists {
    CRenderList ground;
    CRenderList upright;
};

// One pair of lists serves every hit test and is emptied at the start of each, so a hit test must
// not begin while another is still reading them.
SHitLists& HitLists()
{
    static SHitLists lists;
    return lists;
}

// Sums of coordinates are made in 64 bits and brought back here, because signed 32-bit overflow is
// undefined; extreme positions stick to the edge of the range.
std::int32_t ClampToInt(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The drawing point of an entity: its ground point and its height above it.
struct SDrawPoint {
    std::int32_t x, y, h;
};

// Where a sequence's frames go for a drawing point: shadows slide away diagonally as the entity
// rises, ground pieces ignore the height, everything else is lifted by it.
POINT PlaceSequence(const CRotationSequence& sequence, const SDrawPoint& at)
{
    // The shadow flag is tested first and wins over the ground flag. For the point (100, 200) at
    // height 67 the shadow goes to x = 100 - 47 = 53 and y = 200 - 33.5 = 166.5, rounded to 167.
    if (sequence.HasFlag(SequenceIsShadow))
        return {ClampToInt(std::llround(at.x - at.h * 0.70149255)), ClampToInt(std::llround(at.y - at.h * 0.5))};
    if (sequence.HasFlag(SequenceRenderOnGround))
        return {at.x, at.y};
    return {at.x, ClampToInt(std::int64_t{at.y} - at.h)};
}

RECT Moved(const RECT& rect, const POINT& by)
{
    return {ClampToInt(std::int64_t{rect.left} + by.x), ClampToInt(std::int64_t{rect.top} + by.y),
            ClampToInt(std::int64_t{rect.right} + by.x), ClampToInt(std::int64_t{rect.bottom} + by.y)};
}

// Does not treat an empty rectangle specially: {0, 0, 0, 0} would stretch the result to the
// origin. Callers that start with nothing therefore use an inverted rectangle, whose huge left and
// tiny right give way to the first real one.
void Unite(RECT& into, const RECT& rect)
{
    into = {std::min(into.left, rect.left), std::min(into.top, rect.top), std::max(into.right, rect.right),
            std::max(into.bottom, rect.bottom)};
}

CModel* ModelAt(std::uint32_t index)
{
    // Index 0 means no model, and an index past the end of the list counts the same, so a bad
    // "Also Render" value ends the chain.
    return index != 0 && index < GetModelList().GetCount() ? GetModelList().GetAt(index) : nullptr;
}

// Whether the model is one of the first `count` models of the chain from `first`.
bool IsInChain(const CModel* first, std::uint32_t count, const CModel* model)
{
    // Walks the chain again from its start, so no record of visited models is needed; `count`
    // keeps this walk finite even when the chain loops.
    for (std::uint32_t i = 0; i < count && first != nullptr; ++i, first = ModelAt(first->GetAlsoRenderIndex()))
        if (first == model)
            return true;
    return false;
}

// Calls visit(model, first sequence index) for each model of the draw chain; the chain ends at a
// model that it holds already.
template <typename Visit>
void WalkChainModels(CModel* model, std::int32_t sequenceIndex, Visit visit)
{
    CModel* const first = model;
    // For models A, B, C where C names B again, step 3 finds B among the first three and stops, so
    // each is visited once. At step 0 nothing has been visited, so the first model gets its visit.
    for (std::uint32_t step = 0; model != nullptr && !IsInChain(first, step, model); ++step) {
        visit(*model, sequenceIndex);
        model = ModelAt(model->GetAlsoRenderIndex());
        // Only the first model plays the entity's own sequence.
        sequenceIndex = model ? model->GetDefaultSequenceIndex() : -1;
    }
}

// Calls visit(sequence, chain index) for each sequence of the draw chain, "Editor Only" ones
// passed over; each model's plug-in is made current before its sequences.
template <typename Visit>
void WalkDrawChain(CModel* model, std::int32_t sequenceIndex, Visit visit)
{
    std::uint32_t chainIndex = 0;
    WalkChainModels(model, sequenceIndex, [&](CModel& each, std::int32_t first) {
        SelectModelPlugin(&each);
        // A negative index gives this model no sequences, but the walk still goes on to the next
        // model.
        CRotationSequence* sequence =
            first >= 0 ? each.GetPlayableSequence(static_cast<std::uint32_t>(first), false) : nullptr;
        // Two sequences that follow each other in a model of two are each visited once, and then
        // the step limit ends the loop.
        for (std::uint32_t step = 0; sequence != nullptr && step < each.GetSequenceCount(); ++step) {
            // The index runs on across the models and is raised even if the visitor skips the
            // sequence, so clipping one piece does not change the sort keys of the others.
            visit(*sequence, chainIndex++);
            sequence = each.GetFollowingSequence(sequence, false);
        }
    });
}

// The opacity the collection reads of the entity: its fade factors' product when it fades.
float OpacityOf(const CEntityBase& entity)
{
    return entity.IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<const CEntityAnimated&>(entity).GetOpacity()
                                                                   : 1.0f;
}

struct SChosenFrame {
    CFrame*       frame = nullptr;
    std::uint32_t number = 0;
};

// The frame the entity shows of the sequence (null frame: none) and its number in the sequence.
SChosenFrame FrameToDraw(const CEntityBase& entity, CRotationSequence& sequence)
{
    // Entities that are not animated keep number 0. A negative number from an animated one means
    // that nothing is shown, even if a frame was found.
    std::int32_t number = 0;
    if (entity.IsKindOf(CEntityAnimated::GetStaticClassInfo()))
        number = static_cast<const CEntityAnimated&>(entity).GetFrameNumberToDraw(sequence);
    // GetFrameToDraw is not const, as fetching a frame may change state: for an animated entity it
    // selects the entity and its model's plug-in.
    CFrame* frame = const_cast<CEntityBase&>(entity).GetFrameToDraw(&sequence);
    if (frame == nullptr || number < 0)
        return {};
    return {frame, static_cast<std::uint32_t>(number)};
}

SDrawPoint DrawPointOf(const CEntityBase& entity, const std::int32_t offset[3])
{
    // A missing offset counts as zero. For a child the offset is its parent's drawing point, so
    // positions and heights add up along the chain of parts.
    const std::int32_t dx = offset ? offset[0] : 0, dy = offset ? offset[1] : 0, dh = offset ? offset[2] : 0;
    return {ClampToInt(std::int64_t{dx} + entity.GetXInt()), ClampToInt(std::int64_t{dy} + entity.GetYInt()),
            ClampToInt(std::int64_t{dh} + entity.GetRenderingHeight())};
}

}  // namespace

// Every object handed out so far may be given out again after this, so lists filled earlier must
// not be used any more. The pool keeps its size.
void CEntityBase::ResetRenderObjectPool() { Pool().next = 0; }

std::uint32_t CEntityBase::GetRenderObjectPoolSize() { return Pool().objects.GetCount(); }

// Turns the draw chain into render objects, one for each strip of each visible sequence, and puts
// them in the ground or upright list. Answers whether a sequence that animates by itself was among
// those that had a frame and touched the clip rectangle; a clipped one does not count.
bool CEntityBase::CollectRenderObjects(CModel* model, std::int32_t sequenceIndex, CRenderList* ground,
                                       CRenderList* upright, const RECT* clip, bool force, const std::int32_t offset[3],
                                       std::int32_t sortOffset)
{
    const bool shown = HasFlags(kVisible | kActive);
    if (!shown && !force)
        return false;
    const SDrawPoint at = DrawPointOf(*this, offset);
    // The first model's sorting offset applies to the whole chain, so pieces of "Also Render"
    // models sort together with it.
    if (model)
        sortOffset = ClampToInt(std::int64_t{sortOffset} + model->GetSortingY());
    const float ownOpacity = OpacityOf(*this);
    const bool highlighted = (GetFlags() & kMarker) != 0;
    const bool stationary = HasFlags(kStationary);
    // Objects are filed under the outermost part, so that a child belongs to its parent's drawing;
    // if that part is not an entity, this entity stands for itself.
    CLayerPart* root = GetRootPart();
    if (!root->IsKindOf(CEntityBase::GetStaticClassInfo()))
        root = this;
    // Forced drawing keeps faint entities visible: an opacity of 0.2 becomes 0.5, 0.8 stays, and
    // an entity that is not shown gets exactly 0.5.
    const float opacity = !force ? ownOpacity : shown ? std::max(ownOpacity, 0.5f) : 0.5f;

    // A tinted entity draws every sprite through its hue remap.
    CBlitType* const tint = GetEntityHueRemapBlitType(*this);
    // The walk below selects model plug-ins but not the entity, so it has to be named first.
    SetCurrentEntity(this);
    bool autoAnimated = false;
    WalkDrawChain(model, sequenceIndex, [&](CRotationSequence& sequence, std::uint32_t chainIndex) {
        const SChosenFrame chosen = FrameToDraw(*this, sequence);
        CFrame* frame = chosen.frame;
        if (frame == nullptr)
            return;
        const POINT place = PlaceSequence(sequence, at);
        RECT bounds;
        frame->GetRect(&bounds);
        // Tested before any object is taken from the pool, so sequences outside the clip cost
        // none.
        if (clip && !RectsOverlap(Moved(bounds, place), *clip))
            return;
        const bool isAuto = sequence.HasFlag(SequenceAutoAnimate);
        autoAnimated = autoAnimated || isAuto;
        // Anything that moves, fades or is highlighted cannot count as still; its objects are
        // prepared with the opposite flag.
        const bool still = stationary && !isAuto && opacity >= 1.0f && !highlighted;
        const bool onGround = sequence.HasFlag(SequenceRenderOnGround);
        CRenderList* list = onGround ? ground : upright;
        const std::uint32_t cuts = sequence.GetCuttingLineCount();
        CEntityRenderObject* previous = nullptr;
        bool previousLinksForward = false;
        // Cutting lines divide the frame into one strip more than there are lines, hence the <=.
        for (std::uint32_t strip = 0; strip <= cuts; ++strip) {
            RECT slice;
            if (!sequence.GetStripRect(chosen.number, strip, &slice)) {
                previous = nullptr;  // an empty strip leaves its neighbours unlinked
                continue;
            }
            const std::int32_t lineY = sequence.GetStripSortingYOffset(strip);
            CEntityRenderObject* object = TakeRenderObject();
            object->PrepareForLists(root, !still, force && highlighted);
            object->SetSlice(frame, slice);
            object->m_nX = place.x;
            object->m_nY = place.y;
            // Sorts by the row of the strip's sorting line, then by place in the chain: with y
            // 100, line -10, no sort offset and chain index 2 the key is 8 x 90 + 2 = 722. Eight
            // chain places fit before the next row begins. The height is left out, so an entity
            // that rises keeps its depth.
            object->m_nSortKey =
                ClampToInt(std::int64_t{chainIndex} + 8 * (std::int64_t{lineY} + at.y + sortOffset));
            object->m_pBlitType = tint ? tint : sequence.GetBlitType();
            object->m_bShadow = sequence.HasFlag(SequenceIsShadow) ? 1 : 0;
            object->m_bApplyRenderEffects = object->m_bShadow ? 0 : 1;
            object->m_fOpacity = opacity;
            if (previous && previousLinksForward) {
                previous->m_pLink = object;
                previous->m_nDirection = 1;
            }
            if (previous && strip > 0 && lineY < sequence.GetStripSortingYOffset(strip - 1))
                object->m_pLink = previous;
            previousLinksForward = strip < cuts && sequence.GetStripSortingYOffset(strip + 1) > lineY;
            previous = object;
            // A caller may pass null for a list it does not want; the object is then prepared but
            // not listed.
            if (list)
                list->Add(object);
        }
    });
    return autoAnimated;
}

void CEntityBase::Draw(CRenderList* ground, CRenderList* upright, const RECT* clip, std::uint32_t force,
                       const std::int32_t offset[3])
{
    CollectRenderObjects(GetModel(), GetSequenceIndex(), ground, upright, clip, force != 0, offset, 0);
    // Set after collecting, so a plain entity's first draw still counts as not stationary and
    // later ones can count as still.
    if (!IsKindOf(CEntityAnimated::GetStaticClassInfo()))
        AddFlags(kStationary);
    const SDrawPoint at = DrawPointOf(*this, offset);
    // Children are placed from this entity's drawing point, height included, so they rise and move
    // with it.
    const std::int32_t childOffset[3] = {at.x, at.y, at.h};
    CLayerPart::Draw(ground, upright, clip, force, childOffset);
}

// Kinds 0 to 2 unite what is drawn now (all, ground only, all but ground), 3 is the bounds
// polygon's box, 4 a single pixel at the centre of the model's polygon and 5 the extent over all
// sequences. On false `out` is left untouched.
bool CEntityBase::GetScreenRect(RECT& out, int kind, const POINT* offset) const
{
    const std::int32_t offset3[3] = {offset ? offset->x : 0, offset ? offset->y : 0, 0};
    const SDrawPoint at = DrawPointOf(*this, offset3);
    CModel* model = GetModel();
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        // Frames can depend on the current entity, and the walk below only selects model plug-ins.
        SelectAnimatedEntityModelPlugin(const_cast<CEntityBase*>(this));
        bool found = false;
        RECT result{};
        WalkDrawChain(model, GetSequenceIndex(), [&](CRotationSequence& sequence, std::uint32_t) {
            const bool onGround = sequence.HasFlag(SequenceRenderOnGround);
            if ((kind == 1 && !onGround) || (kind == 2 && onGround))
                return;
            CFrame* frame = FrameToDraw(*this, sequence).frame;
            if (frame == nullptr)
                return;
            RECT bounds;
            frame->GetRect(&bounds);
            const RECT placed = Moved(bounds, PlaceSequence(sequence, at));
            if (found)
                Unite(result, placed);
            else
                result = placed;
            found = true;
        });
        // An inverted rectangle lets the children alone decide the result; if they add nothing it
        // stays inverted and the test below answers false.
        if (!found)
            result = {std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max(),
                      std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::min()};
        const POINT childOffset{at.x, at.y};
        UnionChildScreenRects(result, kind, &childOffset);
        found = found || (result.left < result.right && result.top < result.bottom);
        if (found)
            out = result;
        return found;
    }
    case 3: {
        const CPoly2D* polygon = GetBoundsPolygon();
        if (polygon == nullptr)
            return false;
        polygon->GetBoundsAt({GetX(), GetY()}, &out);
        return true;
    }
    case 4: {
        if (model == nullptr)
            return false;
        const CPoly2D& poly = model->GetBoundsPoly();
        const std::vector<Poly2DPoint>& points = poly.GetPoints();
        // A closed polygon repeats its first point at the end. Left in, it would pull the centre:
        // for x values 0, 10, 10 the mean is 6.67, but 5 with the second 0.
        const std::size_t n = poly.IsClosed() ? points.size() - 1 : points.size();
        float cx = 0.0f, cy = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            cx += points[i].x;
            cy += points[i].y;
        }
        // Without points the centre stays 0 and the pixel is the entity's own position.
        if (n > 0) {
            cx /= static_cast<float>(n);
            cy /= static_cast<float>(n);
        }
        const std::int32_t px = RoundToBoundedInt(GetX() + cx), py = RoundToBoundedInt(GetY() + cy);
        out = {px, py, px + 1, py + 1};
        return true;
    }
    case 5: {
        if (model == nullptr)
            return false;
        const RECT& cached = GetCachedExtent();
        // Only parts without a parent use the cache, as a child's extent also depends on where its
        // parent is. Equal left and right mark a cache that is not filled.
        if (GetParent() == nullptr && cached.right != cached.left) {
            out = cached;
            return true;
        }
        RECT extent{99999, 99999, -99999, -99999};
        // Takes every sequence that has frames, not just the draw chain, so the extent does not
        // depend on which one is playing.
        WalkChainModels(model, GetSequenceIndex(), [&](CModel& each, std::int32_t) {
            for (std::uint32_t i = 0; i < each.GetSequenceCount(); ++i) {
                const CRotationSequence* sequence = each.GetSequence(i);
                if (sequence == nullptr || sequence->GetFrameCount() == 0)
                    continue;
                RECT bounds;
                sequence->GetBounds(&bounds);
                Unite(extent, Moved(bounds, PlaceSequence(*sequence, at)));
            }
            RECT poly;
            each.GetBoundsPoly().GetBoundsAt({GetX(), GetY()}, &poly);
            if (!each.GetBoundsPoly().IsEmpty())
                Unite(extent, poly);
        });
        const POINT childOffset{at.x, at.y};
        UnionChildScreenRects(extent, kind, &childOffset);
        out = extent;
        if (GetParent() == nullptr)
            const_cast<CEntityBase*>(this)->SetCachedExtent(extent);
        return true;
    }
    default:
        return false;
    }
}

bool CEntityBase::HitTest(std::int32_t x, std::int32_t y, int kind) const
{
    // The point is made relative to the entity, because the model's polygon is kept around its
    // origin.
    if (kind == 3) {
        const CModel* model = GetModel();
        return model && model->GetBoundsPoly().ContainsPoint(static_cast<float>(x) - GetX(),
                                                             static_cast<float>(y) - GetY());
    }
    if (kind < 0 || kind > 2)
        return false;
    SHitLists& lists = HitLists();
    lists.ground.RemoveAll();
    lists.upright.RemoveAll();
    const RECT pixel{x, y, x + 1, y + 1};
    const std::int32_t noOffset[3] = {0, 0, 0};
    // Draws for real, clipped to one pixel, so children are tested too and an entity that is not
    // shown cannot be hit. As with any draw, this takes objects from the pool until the next reset
    // and changes the current entity.
    const_cast<CEntityBase*>(this)->Draw(&lists.ground, &lists.upright, &pixel, 0, noOffset);
    auto covered = [x, y](const CRenderList& list) {
        // The unsigned index is compared before it is lowered, so the loop ends properly at 0 and
        // an empty list runs no step.
        for (std::uint32_t i = list.GetCount(); i-- > 0;)
            if (list.GetAt(i)->HitTest(x, y))
                return true;
        return false;
    };
    return ((kind == 0 || kind == 2) && covered(lists.upright)) || ((kind == 0 || kind == 1) && covered(lists.ground));
}
