/*
 * Builds the sine table, then ties each resource tag to the static function that relocates that
 * kind of data after loading.
 */
#include "racing/zel/src/creature/ResourceHandlers.h"

#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/creature/Frame.h"
#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/dat/Resource.h"

void crRegisterResourceHandlers()
{
    crBuildSinTable();
    datResourceHeader::RegisterHandler(datFourCC('A', 'N', 'I', '0'), crAnimation::RelocateResource);
    datResourceHeader::RegisterHandler(datFourCC('S', 'K', 'E', '0'), crSkeletonData::RelocateResource);
}
