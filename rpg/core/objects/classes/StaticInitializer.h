#pragma once
// CStaticInitializer
//
// A static object whose construction runs a start-up function: class registrars and other
// start-up hooks are such objects at namespace scope. It can also hold one further function,
// which the first call of RunDeferred runs and then forgets.
//
// Contract: the start-up function runs during static initialisation, in an order between
// translation units that the toolchain chooses, so it may only use what builds itself on first
// use (accessors, function-local statics). Main thread only.

class CStaticInitializer {
public:
    using Function = void (*)();

    explicit CStaticInitializer(Function startUp, Function deferred = nullptr);
    CStaticInitializer(const CStaticInitializer&) = delete;
    CStaticInitializer& operator=(const CStaticInitializer&) = delete;

    // Runs the deferred function once; later calls do nothing.
    void RunDeferred();

private:
    Function m_pDeferred;
};
