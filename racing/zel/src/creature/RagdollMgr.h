#pragma once
// crRagdollMgr: the one ragdoll manager: the ragdoll types in a fixed number of slots and a
// fixed pool of ragdolls, each with its instance and archetype (given by the caller or made
// here), sized for the most parts and links a type may have.
//
// Types must be added before the pool is made: a type larger than the pool is refused. The pool
// goes before the types. The manager owns the slots, the ragdolls and what it made; it borrows
// given instances and archetypes. Main thread only.

class crRagdoll;
class crRagdollType;
class crSkeletonData;
class phArchetype;
class phInst;

class crRagdollMgr {
public:
    static crRagdollMgr* Create();
    static crRagdollMgr* GetInstance();
    static void          Destroy();

    void InitTypes(int n);
    void ClearTypes();
    bool InitRagdolls(int count, bool withInstances, phInst** instances, phArchetype** archetypes, int maxParts,
                      int maxLinks);
    void ShutdownRagdolls();

    crRagdollType* GetType(const char* name, crSkeletonData* data);
    crRagdollType* AddType(const char* name, crSkeletonData* data);
    crRagdoll*     GetRagdoll(crRagdollType* type);

    int TypeCount() const { return m_typeCount; }
    int RagdollCount() const { return m_ragdollCount; }
    crRagdoll& Ragdoll(int i);
    crRagdollType& Type(int i);
    // The race starts again: every ragdoll still thrown leaves the level and the pool.
    void Reset();

private:
    crRagdollMgr() = default;
    ~crRagdollMgr();

    crRagdollType* m_types = nullptr;       // owned
    crRagdoll*     m_ragdolls = nullptr;    // owned
    phInst**       m_instances = nullptr;   // owned array; the instances when made here
    phArchetype**  m_archetypes = nullptr;  // owned array; the archetypes when made here
    int            m_typeCount = 0;
    int            m_ragdollCount = 0;
    int            m_maxParts = 0, m_maxLinks = 0;
    bool           m_madeInstances = false, m_madeArchetypes = false;
};
