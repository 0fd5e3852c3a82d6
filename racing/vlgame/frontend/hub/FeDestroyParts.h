#pragma once
// Destroys a screen's built elements (those not already destroyed) and drops its references.

#include "racing/zel/src/ui/Ref.h"
#include "racing/zel/src/ui/Widget.h"

template <class... T>
void vlFeDestroyParts(uiRef<T>&... parts)
{
    auto destroy = [](auto& part) {
        if (part && !(part->GetFlags() & uiWidget::kDestroyed))
            part->Destroy();
        part.Reset();
    };
    (destroy(parts), ...);
}
