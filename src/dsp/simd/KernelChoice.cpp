#include "dsp/simd/KernelChoice.h"

#include <atomic>

namespace KernelChoice
{
namespace
{
std::atomic<int> cap { static_cast<int> (Level::avx2) };

Level detect() noexcept
{
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
    // The operating system must save the wide registers too, which the
    // compiler's check includes (it reads XGETBV as well as CPUID).
    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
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
