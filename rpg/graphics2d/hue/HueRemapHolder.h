#pragma once
// CHueRemapHolder ("Hue Remap"): the settings of a hue remap, two ranges of seven numbers, as a
// small resource that an entity or the hue-remap resource list carries. GetRemapBlitType answers
// the cached blit type of the current settings and keeps it alive for as long as the holder
// lives or until the settings change (HueRemapCache.h).

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/graphics2d/hue/HueRemapCache.h"

#include <memory>

class CHueRemapHolder : public CObject {
    DECLARE_CLASS_INFO(CHueRemapHolder)

public:
    ~CHueRemapHolder() override { DestroyOwnFields(); }

    CHueRemapBlitType* GetRemapBlitType();

    HueRemapSettings m_settings;

private:
    std::shared_ptr<CHueRemapBlitType> m_pBlitType;
    HueRemapSettings                   m_builtFor;
};
