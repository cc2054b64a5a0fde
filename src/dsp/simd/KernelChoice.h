#pragma once

// Which instruction set the signal path's inner loops use. The wide kernels
// live in files of their own, compiled for AVX2 with FMA; everything else is
// built for the baseline x86-64 (SSE2), so the module runs on any 64-bit x86
// and takes the wide kernels only where the processor reports them. Each DSP
// class asks once, in its prepare, and keeps the kernels it was given.
namespace KernelChoice
{
enum class Level
{
    plain, // baseline code, the reference the wide kernels are tested against
    avx2, // AVX2 with fused multiply-add
};

// What this processor supports (read once from the processor's feature bits).
Level supported() noexcept;

// What prepare should use: the supported level, capped by limitTo.
Level active() noexcept;

// Caps the level for everything prepared afterwards (tests and benchmarks
// force the plain path through this; the plug-in never calls it).
void limitTo (Level highest) noexcept;

const char* name (Level level) noexcept;

// Holds a cap for its lifetime, then restores the previous one.
class ScopedLimit
{
public:
    explicit ScopedLimit (Level highest) noexcept;
    ~ScopedLimit();
    ScopedLimit (const ScopedLimit&) = delete;
    ScopedLimit& operator= (const ScopedLimit&) = delete;

private:
    Level previous;
};
} // namespace KernelChoice
