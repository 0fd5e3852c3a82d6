#pragma once
// GetGrannyBoneScreenPosition
//
// The screen position of a bone of an entity's 3D model found by the bone's name, for debug views
// and effects that name their bone in code ("Bip01 HeadNub").
//
// Contract: main thread only. Answers false, leaving `screen` as it was, for no entity, a name the
// program's bone list lacks, or when the bone's position cannot be had (see
// GetGrannyBonePosition).

class CEntityBase;

// `offset` (optional, three floats) is a point along the bone's own x, y and z axes; `screen`
// receives the point relative to the entity, y down.
bool GetGrannyBoneScreenPosition(CEntityBase* entity, const char* boneName, const float* offset, float screen[2]);
