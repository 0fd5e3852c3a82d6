#pragma once
// Setters of reflected members.
//
// A property may store a new value through a member function of the owning class instead of
// writing the member itself. The property keeps that function as a plain function pointer that
// takes the object and the value; `SetterOf<&CFoo::SetBar>` makes one from a member function
// `void CFoo::SetBar(Value)` (by value or by const reference), so registrations read
//     new CIntProperty("Count", ..., &SetterOf<&CFoo::SetCount>, 0, 10)
// The object handed in is the instance whose member the property describes; it must be of the
// member function's class (the registration guarantees that).

class CObject;

template <typename Method>
struct SSetterTraits;

template <typename Class, typename Value>
struct SSetterTraits<void (Class::*)(Value)> {
    using Owner    = Class;
    using Argument = Value;
};

template <auto Method>
void SetterOf(CObject& object, typename SSetterTraits<decltype(Method)>::Argument value)
{
    using Owner = typename SSetterTraits<decltype(Method)>::Owner;
    (static_cast<Owner&>(object).*Method)(value);
}

// The object whose member a holder addresses (holders of members are objects).
inline CObject& HolderObject(void* holder) { return *static_cast<CObject*>(holder); }
