/*
 * The level in use is the lower of two: what the processor can run, detected once and kept, and a
 * process-wide cap. Changing the cap never touches the detected level, so lifting it brings that
 * level back. Scoped caps share the one cap across threads and must end in reverse order.
 */
#include "dsp/simd/KernelChoice.h"

#include <atomic>

#if defined(_MSC_VER) && defined(_M_X64)
 #include <immintrin.h>
 #include <intrin.h>
#endif

namespace KernelChoice
{
namespace
{
std::atomic<int> cap { static_cast<int> (Level::avx2) };

Level detect() noexcept
{
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
    __builtin_cpu_init();
    // The operating system must save the wide registers too, which the
    // compiler's check includes (it reads XGETBV as well as CPUID).
    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
        return Level::avx2;
#elif defined(_MSC_VER) && defined(_M_X64)
    int info[4] = {};
    __cpuid (info, 0);
    // Leaf 7, queried below for AVX2, exists only if the highest leaf is at least 7.
    if (info[0] < 7)
        return Level::plain;
    __cpuid (info, 1);
    const bool fma = (info[2] & (1 << 12)) != 0;
    const bool osSavesState = (info[2] & (1 << 27)) != 0;
    const bool avx = (info[2] & (1 << 28)) != 0;
    // XGETBV faults unless the OSXSAVE bit is set, so that test short-circuits first. Mask 6
    // requires both XMM and YMM state enabled.
    if (! (fma && osSavesState && avx) || (_xgetbv (0) & 6) != 6)
        return Level::plain;
    __cpuidex (info, 7, 0);
    if ((info[1] & (1 << 5)) != 0)
        return Level::avx2;
#endif
    return Level::plain;
}
} // namespace

Level supported() noexcept
{
    static const Level level = detect();
    return level;
}

Level active() noexcept
{
    const auto highest = static_cast<Level> (cap.load (std::memory_order_relaxed));
    const auto available = supported();
    // Relies on Level's ascending order: avx2 (1) under a plain (0) cap gives plain.
    return static_cast<int> (available) < static_cast<int> (highest) ? available : highest;
}

void limitTo (Level highest) noexcept
{
    cap.store (static_cast<int> (highest), std::memory_order_relaxed);
}

const char* name (Level level) noexcept
{
    return level == Level::avx2 ? "avx2+fma" : "plain";
}

ScopedLimit::ScopedLimit (Level highest) noexcept
    : previous (static_cast<Level> (cap.load (std::memory_order_relaxed)))
{
    limitTo (highest);
}

ScopedLimit::~ScopedLimit()
{
    limitTo (previous);
}
} // namespace KernelChoice
