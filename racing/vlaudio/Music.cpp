/*
 * Notes a sequence's name and layer, keeping the caller's pointer uncopied.
 */
#include "racing/vlaudio/Music.h"

void vlMusic::PlaySequence(const char* name, Layer layer, float)
{
    m_lastSequence = name;
    m_frontEndLayer = layer;
}
