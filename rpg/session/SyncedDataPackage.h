#pragma once
// CSyncedToClientDataPackage and the client's package registry (least form)
//
// Packages of data that the server keeps in step on its clients belong to the session
// subsystem. A layer part needs only: a package made on first request with the next identifier,
// its identifier, its keep flag, its data array, the discard of pending items and the stamp, and
// on a client the look-up of a package by identifier. This least form offers that; a package
// belongs to at most one part (its owner), so that two parts never delete one package. The
// session subsystem completes this class.

#include <cstdint>
#include <vector>

class CObject;

class CSyncedToClientDataPackage {
public:
    // Takes the next identifier (1..65535, then 0) and enters the registry.
    CSyncedToClientDataPackage();
    // Enters the registry under a given identifier (a client's copy of the server's package).
    explicit CSyncedToClientDataPackage(std::uint16_t id);
    ~CSyncedToClientDataPackage();
    CSyncedToClientDataPackage(const CSyncedToClientDataPackage&) = delete;
    CSyncedToClientDataPackage& operator=(const CSyncedToClientDataPackage&) = delete;

    std::uint16_t GetId() const { return m_nId; }
    bool          IsKept() const { return m_bKeep; }
    void          SetKept(bool on) { m_bKeep = on; }
    std::vector<CObject*>& GetDataArray() { return m_Data; }  // not owned
    void          DiscardPendingItems() { m_nPending = 0; }
    void          Stamp(std::uint32_t value) { m_nStamp = value; }
    std::uint32_t GetStamp() const { return m_nStamp; }

    // The part that holds the package; null while no part does.
    const void* GetOwner() const { return m_pOwner; }
    void        SetOwner(const void* owner) { m_pOwner = owner; }

    // The registered package of an identifier, or null.
    static CSyncedToClientDataPackage* Find(std::uint16_t id);

private:
    std::uint16_t         m_nId;
    bool                  m_bKeep = false;
    std::uint32_t         m_nPending = 0;
    std::uint32_t         m_nStamp = 0;
    const void*           m_pOwner = nullptr;  // borrowed: compared only
    std::vector<CObject*> m_Data;
};
