#pragma once
// The modifier keys as the keyboard state holds them: either key of a pair counts as down.

bool IsAltDown();
bool IsShiftDown();
bool IsControlDown();
