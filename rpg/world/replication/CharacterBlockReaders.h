#pragma once
// The block readers of the characters' network creation blocks: a plain character
// ("CEntityCharacterBlockReaderObject") and an overlay walker ("COverlayWalkingBlockReaderObject"),
// registered by name for the program's life. Main thread only.

class CBlockReader;

CBlockReader& GetCharacterBlockReader();
CBlockReader& GetOverlayWalkingBlockReader();
