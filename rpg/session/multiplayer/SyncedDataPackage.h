#pragma once
// CSyncedToClientDataPackage and the client package map
//
// A map part's data objects, mirrored from the server to every client as differences. The part
// fills the package's current data (`GetDataForWriting`) as it is written into a player's view,
// and the map's network view then calls `SendChanges` for that player, once per network frame:
// when the current data differs from what that player is known to have (its baseline), the
// remote call "CSyncedToClientDataPackage::Client_ReciveDataChanges" carries the package id and
// the changed properties; the baseline then becomes a copy of the current data, which is emptied
// for the next frame. A player that leaves loses its baseline, so a new
// player at that index gets every property again.
//
// Package ids are 16-bit in practice: 1, 2 ... 65535, 0, 1 ..., skipping ids that a live package
// still holds. Server packages are listed by id while they live.
//
// Clients keep what they receive in the client package map, by package id, until
// `ClearClientPackages` (when the game ends, once no map part is left to read them). A record is itself a package with
// the client-side flag; its data is the received array. `Find` answers a client record first,
// else a server package.
//
// A map part reads its package through the data array (`GetDataArray`, not owned), which lists,
// on a client, the objects of the received data.
//
// Peer input: a cut id, a class that is not a reflected class or a property past the message
// drops the message; received objects are applied only once the whole block was read.
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

class CObject;
class CSyncedToClientDataArray;

class CSyncedToClientDataPackage {
public:
    // Takes the next free id and enters the package list.
    CSyncedToClientDataPackage();
    // Enters the package list under a given id (replacing no other package of that id).
    explicit CSyncedToClientDataPackage(std::uint16_t id);
    ~CSyncedToClientDataPackage();
    CSyncedToClientDataPackage(const CSyncedToClientDataPackage&) = delete;
    CSyncedToClientDataPackage& operator=(const CSyncedToClientDataPackage&) = delete;

    std::uint16_t GetId() const { return m_nId; }
    bool          IsClientSide() const { return m_bClientSide; }

    // In a network game the current data; otherwise baseline 0 (made when missing), so that a
    // single-player game keeps its data in one array.
    CSyncedToClientDataArray& GetDataForWriting();
    CSyncedToClientDataArray& GetCurrentData() { return *m_pCurrent; }
    // What the player is known to have; null when no baseline exists for the index.
    const CSyncedToClientDataArray* GetBaseline(std::uint32_t player) const;
    // Sends the player what changed against its baseline (in a network game), then empties the
    // current data. False when nothing was sent.
    bool SendChanges(std::uint32_t player);
    // Every server package forgets what the player had; later players move down one index.
    static void DropBaselinesOfPlayer(std::uint32_t player);

    // ---- what a map part reads, keeps and stamps ----
    bool          IsKept() const { return m_bKeep || m_bClientSide; }
    void          SetKept(bool on) { m_bKeep = on; }
    std::vector<CObject*>& GetDataArray() { return m_Data; }  // not owned
    void          DiscardPendingItems() { m_nPending = 0; }
    void          Stamp(std::uint32_t value) { m_nStamp = value; }
    std::uint32_t GetStamp() const { return m_nStamp; }
    const void*   GetOwner() const { return m_pOwner; }
    void          SetOwner(const void* owner) { m_pOwner = owner; }

    // The client record of the id, else the server package of the id, else null.
    static CSyncedToClientDataPackage* Find(std::uint16_t id);

    // ---- the client package map ----
    static std::vector<std::unique_ptr<CSyncedToClientDataPackage>>& GetClientPackageMap();
    static CSyncedToClientDataPackage* FindClientPackage(std::uint32_t id);
    static void                        ClearClientPackages();
    // The client's side of the remote call.
    static void ReceiveDataChanges(class CMessageBlock& block);

private:
    struct SClientSide {};
    CSyncedToClientDataPackage(std::uint16_t id, SClientSide);

    std::uint16_t                                          m_nId;
    std::unique_ptr<CSyncedToClientDataArray>              m_pCurrent;
    std::vector<std::unique_ptr<CSyncedToClientDataArray>> m_Baselines;  // by player index
    bool                                                   m_bClientSide = false;
    bool                                                   m_bKeep = false;
    std::uint32_t                                          m_nPending = 0;
    std::uint32_t                                          m_nStamp = 0;
    const void*                                            m_pOwner = nullptr;  // borrowed: compared only
    std::vector<CObject*>                                  m_Data;
};
