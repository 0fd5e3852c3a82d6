#pragma once
// The model compiler: turns authored sequence and model folders into the compiled files the game
// reads (one per colour depth, below "Cache"). The game itself never compiles.
//
// Layout of the sources (game paths under the root):
//   <folder>/-<Name>/Properties.txt        a sequence (text object file of CSequence or a
//   <folder>/-<Name>/*.tga                 subclass) and its frames, in name order
//   Models/<...>/-<Name>/Properties.txt    a model (text object file of CModel)
//   Models/<...>/-<Name>/<Seq>/            one folder per sequence of the model, as above, taken
//                                          in name order; rotation after rotation in the frames
// The frames are decoded at the target depth, 16-bit ones run-length packed as the game draws
// its sprites (transparent pixels left out, whatever blit type draws them); with "Load/Center Hot
// Spot" a frame's hot spot is its centre. Properties.txt of a model sequence is read as a CRotationSequence.
//
// Contract: sources come from artists: every file is read through the checked readers; a folder
// that does not compile writes nothing and answers false. Main thread only.

#include <cstdint>

class CClassInfo;
class CSequence;

// A new sequence of the folder's class ("Properties.txt" names it; it must derive from
// `required`) with the folder's frames at `bits`; null when it does not compile.
CSequence* CompileSequenceFolder(const char* folder, std::uint32_t bits, CClassInfo* required);
// Writes the sequence file of the entry ("Walk" or "Sequences/Walk") of `listFolder`.
bool       CompileSequence(const char* listFolder, const char* entry, std::uint32_t bits);
// Writes the model file of the entry ("Monsters/Goblin") of `listFolder` ("Models").
bool       CompileModel(const char* listFolder, const char* entry, std::uint32_t bits);
