// Frames as reflected objects: their class registrations and the palette kept in the frame's
// "Palette" dynamic value.

#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts its own destruction; a CObject of a class other than the palette holder.
class CCountedValue : public CObject {
public:
    // The counter must outlive the object, because the destructor writes through this pointer.
    explicit CCountedValue(int* destroyed) : m_pDestroyed(destroyed) {}
    ~CCountedValue() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

// A palette holder that counts its own destruction.
class CCountedHolder : public CPaletteHolder {
public:
    explicit CCountedHolder(int* destroyed) : m_pDestroyed(destroyed) {}
    ~CCountedHolder() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

// The property is one object for the whole class; the value it looks up belongs to the given
// frame.
CObject* PaletteValue(const CFrame& frame)
{
    return CFrame::GetPaletteProperty().GetDynamicValue(frame);
}

}  // namespace

TEST(FrameClasses, AreRegisteredUnderTheFrameInterface)
{
    const struct {
        const char* name;
        const char* parent;
        // The class's own part of the version, before the parent's share is added.
        float       versionBase;
        bool        abstract;
    } classes[] = {
        {"CFrameInterface", "CObject", 2.0f, true},
        {"CFrame", "CFrameInterface", 2.0f, false},
        {"CPaletteHolder", "CObject", 1.0f, false},
        {"CProxyFrame", "CFrameInterface", 1.0f, false},
        {"CClippedProxyFrame", "CProxyFrame", 0.0f, false},
        {"COffsetProxyFrame", "CProxyFrame", 0.0f, false},
        {"COffsetClippedProxyFrame", "CProxyFrame", 1.0f, false},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        CClassInfo* info = CClassRegistry::GetInstance().FindClass(c.name);
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->GetName(), c.name);
        ASSERT_NE(info->GetParent(), nullptr);
        EXPECT_STREQ(info->GetParent()->GetName(), c.parent);
        EXPECT_EQ(info->GetPropertyCount(), info->GetParent()->GetPropertyCount());  // none of their own
        // Versions build up along the parents. With v for CObject, CFrameInterface has 2 + 3v and
        // CFrame has 2 + 3 * (2 + 3v) = 8 + 9v, so a new version of a base class also moves those
        // of its descendants.
        EXPECT_FLOAT_EQ(info->GetVersion(), c.versionBase + 3.0f * info->GetParent()->GetVersion());
        EXPECT_EQ(info->IsAbstract(), c.abstract);

        // The caller owns the instance. An abstract class answers null, and the loop moves on
        // before the object is used.
        std::unique_ptr<CObject> object(info->CreateInstance(0, 0));
        if (c.abstract) {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassInfo(), info);
    }
}

TEST(FrameClasses, AFrameCreatedByNameDrawsAndCarriesThePaletteProperty)
{
    std::unique_ptr<CObject> object(CClassRegistry::GetInstance().CreateObject("CFrame", 0, 0));
    ASSERT_NE(object, nullptr);
    // This proves only a CFrameInterface; the cast below rests on the class name that was asked
    // for.
    ASSERT_TRUE(object->IsKindOf(CFrameInterface::GetStaticClassInfo()));
    auto* frame = static_cast<CFrame*>(object.get());
    frame->Create(4, 3, 8);
    frame->SetPixel8(2, 1, 7);
    EXPECT_EQ(frame->GetPixel(2, 1), 7u);
    // The property is found through the class, so a frame created by name has it without any
    // set-up.
    EXPECT_EQ(frame->GetClassInfo()->GetDynamicProperties().Find("Palette"), &CFrame::GetPaletteProperty());

    // An array made through the class holds ready frames.
    CPalette palette;
    MakeTestPalette(&palette);
    // The result points to a counted block of objects, not a single one, so it is released with
    // DeleteObjectArray and not with a plain delete.
    CObject* frames = CFrame::GetStaticClassInfo()->CreateArray(3, 0, 0);
    ASSERT_EQ(GetObjectArrayCount(frames), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The element size is passed because the array is known only as a CObject pointer, which
        // does not tell how far apart the frames lie.
        auto* element = static_cast<CFrame*>(GetObjectArrayElement(frames, i, sizeof(CFrame)));
        EXPECT_EQ(element->GetClassInfo(), CFrame::GetStaticClassInfo());
        element->Create(2, 2, 16);
        element->SetPalette(&palette);  // freed with the array
    }
    DeleteObjectArray(frames);
}

TEST(FrameClasses, ThePaletteHolderLivesInThePaletteValueAndDiesWithIt)
{
    CFrame frame;
    // A new frame has no value at all, and its palette is then null.
    EXPECT_FALSE(CFrame::GetPaletteProperty().HasDynamicValue(frame));
    EXPECT_EQ(frame.GetPalette(), nullptr);

    CPalette palette;
    MakeTestPalette(&palette);
    frame.SetPalette(&palette);
    CPaletteHolder* holder = frame.GetPaletteHolder();
    EXPECT_EQ(PaletteValue(frame), holder);
    // The frame hands out the palette inside the holder, which has the same contents as the test
    // palette but is a separate object.
    EXPECT_EQ(frame.GetPalette(), &holder->GetPalette());
    EXPECT_FALSE(frame.GetPalette()->Differs(palette));
    EXPECT_EQ(frame.GetDynamicValueCount(), 1u);

    // Removes the value itself, not just the contents of the palette.
    frame.DeletePalette();
    EXPECT_FALSE(CFrame::GetPaletteProperty().HasDynamicValue(frame));
    EXPECT_EQ(frame.GetPalette(), nullptr);

    // A holder stored from outside is the frame's holder, and the frame deletes it.
    int destroyed = 0;
    // Ownership passes to the frame with SetDynamicValue, so the test does not delete the holder.
    // The counter is declared outside the block to be readable once the frame is gone.
    auto* counted = new CCountedHolder(&destroyed);
    {
        auto owner = std::make_unique<CFrame>();
        CFrame::GetPaletteProperty().SetDynamicValue(*owner, counted);
        EXPECT_EQ(owner->GetPaletteHolder(), counted);
        EXPECT_EQ(owner->GetPalette(), &counted->GetPalette());
        owner->FreePixels();  // the palette is not storage
        EXPECT_EQ(owner->GetPaletteHolder(), counted);
    }
    // Exactly one destruction: 0 would mean a leak and 2 a double delete.
    EXPECT_EQ(destroyed, 1);
}

TEST(FrameClasses, GetPaletteHolderReplacesAValueOfAnotherClass)
{
    // Declared before the frame and so destroyed after it: the counter still exists even if the
    // value lives until the frame's end.
    int    destroyed = 0;
    CFrame frame;
    CFrame::GetPaletteProperty().SetDynamicValue(frame, new CCountedValue(&destroyed));
    EXPECT_EQ(frame.GetPalette(), nullptr);  // only a palette holder has a palette

    // Unlike GetPalette, this call changes the frame: the foreign value is deleted and a new
    // holder takes its place.
    CPaletteHolder* holder = frame.GetPaletteHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(PaletteValue(frame), holder);
    EXPECT_EQ(holder->GetPalette().GetFormat(), 0);  // a new, empty holder
    EXPECT_EQ(frame.GetPalette(), &holder->GetPalette());
}
