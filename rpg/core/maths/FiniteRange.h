#pragma once
// Numbers that files, saves and peers give, checked where they are read: a value is taken when it
// is a finite number within the range its field allows, and held within that range otherwise.
// Nothing here reports: the reader decides whether a value out of range is refused or limited.

// True when the value is a finite number within [low, high] (NaN and infinities never are).
bool  IsFiniteWithin(float value, float low, float high);
// The value held within [low, high]: NaN reads as `fallback`, an infinity as the nearer end.
float ClampFinite(float value, float low, float high, float fallback);
