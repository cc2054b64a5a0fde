#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <type_traits>

// Hands a small record from one writer thread to any number of readers
// without a lock: a sequence counter around atomic words. The writer never
// waits; a reader retries until it has copied one whole record, so it can
// never see fields of two different publications. The words are stored with
// release and loaded with acquire (free on x86) rather than fenced, which is
// what ThreadSanitizer can follow.
template <typename Record>
class SnapshotPublisher
{
    static_assert (std::is_trivially_copyable_v<Record>, "records are copied word by word");

public:
    explicit SnapshotPublisher (const Record& initial = Record {}) noexcept { publish (initial); }

    SnapshotPublisher (const SnapshotPublisher&) = delete;
    SnapshotPublisher& operator= (const SnapshotPublisher&) = delete;

    // Writer side only (one thread at a time).
    void publish (const Record& record) noexcept
    {
        Words staged {};
        std::memcpy (staged.data(), &record, sizeof (Record));

        // An odd count marks a publication in progress. Each word's release
        // store keeps the odd count ahead of it, so a reader that sees any new
        // word also sees the count change.
        const auto start = sequence.load (std::memory_order_relaxed);
        sequence.store (start + 1, std::memory_order_relaxed);

        for (std::size_t i = 0; i < numWords; ++i)
            words[i].store (staged[i], std::memory_order_release);

        sequence.store (start + 2, std::memory_order_release);
    }

    Record read() const noexcept
    {
        for (;;)
        {
            const auto before = sequence.load (std::memory_order_acquire);
            if ((before & 1u) != 0)
            {
                std::this_thread::yield();
                continue;
            }

            // Acquire loads keep the second look at the count after them.
            Words copied {};
            for (std::size_t i = 0; i < numWords; ++i)
                copied[i] = words[i].load (std::memory_order_acquire);

            if (sequence.load (std::memory_order_relaxed) == before)
            {
                Record record;
                std::memcpy (static_cast<void*> (&record), copied.data(), sizeof (Record));
                return record;
            }
        }
    }

    // Number of publications so far (the initial one included).
    std::uint64_t getPublicationCount() const noexcept { return sequence.load (std::memory_order_acquire) / 2; }

private:
    static constexpr std::size_t numWords = (sizeof (Record) + sizeof (std::uint32_t) - 1) / sizeof (std::uint32_t);
    using Words = std::array<std::uint32_t, numWords>;

    std::atomic<std::uint64_t> sequence { 0 };
    std::array<std::atomic<std::uint32_t>, numWords> words {};
};
