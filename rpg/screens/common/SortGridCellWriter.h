#pragma once
// WriteSortGridCell: writes one cell of a map's sort grid to an object stream in binary form,
// leaving out the parts that an earlier cell of the same pass wrote already: the count of the
// parts whose write stamp is below the pass stamp (32-bit), then, for each of them in list
// order, its class name as a counted string and its binary form; each is stamped with the pass
// stamp as it goes, so a part that lies in several cells is written once, in the first.
// Main thread only.

#include <cstdint>

class CFileStream;
class CSortCell;

void WriteSortGridCell(const CSortCell& cell, CFileStream& stream, std::uint32_t passStamp);
