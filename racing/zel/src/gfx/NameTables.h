#pragma once
// The renderer's three name tables (textures, texture movies, models) kept together for the
// game's layer loads: pruning drops the entries remembered as missing, so that those names are
// searched for again; resetting starts the texture and model tables afresh with 101 slots
// (textures and models still alive stay alive). Main thread only.

void gfxPruneNameTables();
void gfxResetNameTables();
