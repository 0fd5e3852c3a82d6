#pragma once
// Values hidden from the compiler in benchmarks, so that a benchmark's inputs cannot be folded
// into its code. Google Benchmark 1.7's DoNotOptimize on a non-const variable passes it through
// an in-out asm operand with two alternatives ("+m,r"); GCC 12 drops the value going in when it
// picks the memory one, and the variable then reads back as whatever its stack slot held. One
// alternative is compiled right by both compilers. Included by benchmarks only.

#include <cstddef>
#include <type_traits>

namespace bench {

// `value` as the compiler cannot know it afterwards: read here and possibly changed; the "memory"
// clobber does the same for whatever it points to. A value that fits one register (trivially
// copied, 1, 2, 4 or 8 bytes) passes through one, anything else through memory.
template <class T>
void Hide(T& value)
{
    constexpr std::size_t size = sizeof(T);
    if constexpr (std::is_trivially_copyable_v<T> && size <= sizeof(void*) && (size & (size - 1)) == 0) {
        asm volatile("" : "+r"(value) : : "memory");
    } else {
        asm volatile("" : "+m"(value) : : "memory");
    }
}

// `value`, returned as the compiler cannot know it: for initialisers.
template <class T>
T Opaque(T value)
{
    Hide(value);
    return value;
}

}  // namespace bench
