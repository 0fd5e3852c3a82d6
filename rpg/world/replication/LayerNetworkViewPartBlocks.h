#pragma once
// CLayerPartBlockReader, CSimplePartBlockReader
//
// The readers of the blocks that make layer parts on a client. A view block carries, for every
// part the server sees in the player's view, complete blocks of such readers; the client makes a
// fresh part from each and hands it to the view through the one program-wide slot of
// CLayerPart::SetLastCreatedPart.
//
// Parts that start no block of their own (the simple point parts, whose network form is their
// creation data and 16-bit whole-pixel position) are carried by a reader registered for their
// class: the view writes the reader's block start, then the part's own fields. Entities bring
// their own readers and block starts.
//
// Contract: readers are program-wide objects of the remote-call kind (read by clients); a
// simple-part reader is findable by its class while it lives, one per class. Main thread only.

#include "rpg/session/net/messages/MessageBlock.h"

#include <cstdint>

class CClassInfo;
class CLayerPart;

class CLayerPartBlockReader : public CBlockReader {
public:
    static constexpr std::uint32_t kKind = 2;  // read by the clients

    explicit CLayerPartBlockReader(const char* name) : CBlockReader(name, kKind) {}

    // Hands the part that a reader just made to the view.
    static void SetPartJustRead(CLayerPart* part);
};

class CSimplePartBlockReader : public CLayerPartBlockReader {
public:
    // `name` is static text; `partClass` a concrete layer-part class.
    CSimplePartBlockReader(const char* name, const CClassInfo& partClass);
    ~CSimplePartBlockReader() override;

    // Makes a part of the class at its defaults and reads its fields into it.
    void Read(CMessageBlock& block) override;

    // The reader of exactly that class, or null.
    static CSimplePartBlockReader* FindFor(const CClassInfo* partClass);
    // When a reader of the part's class is in the message's reader list: its block start and the
    // part's fields, answering 1; else nothing, answering 0.
    static std::uint32_t WriteBlockOf(CMessageBlock& message, CLayerPart& part);

private:
    const CClassInfo&        m_PartClass;
    CSimplePartBlockReader*  m_pNext = nullptr;  // borrowed: the program-wide list of these readers
};
