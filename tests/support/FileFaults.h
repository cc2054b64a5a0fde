#pragma once

// File-system faults for tests, on Linux: a folder this thread cannot write
// into, a file it cannot read, a size limit that makes writes fail part-way as
// on a full disk. Tests run as root on some machines, and root ignores
// permission bits; so while a fault is in place the calling thread also gives
// up its permission overrides (other threads keep theirs).

#include <juce_core/juce_core.h>

#include <optional>

#if JUCE_LINUX
 #include <csignal>
 #include <linux/capability.h>
 #include <sys/resource.h>
 #include <sys/stat.h>
 #include <sys/syscall.h>
 #include <unistd.h>

namespace FileFaults
{
class ScopedWithoutPermissionOverride
{
public:
    ScopedWithoutPermissionOverride()
    {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;
        if (::geteuid() == 0 && ::syscall (SYS_capget, &header, saved) == 0)
        {
            __user_cap_data_struct reduced[2] = { saved[0], saved[1] };
            reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            overrideDropped = ::syscall (SYS_capset, &header, reduced) == 0;
        }
    }

    ~ScopedWithoutPermissionOverride()
    {
        if (overrideDropped)
            ::syscall (SYS_capset, &header, saved);
    }

    ScopedWithoutPermissionOverride (const ScopedWithoutPermissionOverride&) = delete;
    ScopedWithoutPermissionOverride& operator= (const ScopedWithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct header {};
    __user_cap_data_struct saved[2] {};
    bool overrideDropped = false;
};

// The folder's permission bits become 0555 until the end of the scope.
class ScopedUnwritableFolder
{
public:
    explicit ScopedUnwritableFolder (const juce::File& folderToLock) : folder (folderToLock)
    {
        ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
        override.emplace();
    }

    ~ScopedUnwritableFolder()
    {
        override.reset();
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    }

    // False when this process writes there anyway (a file system that
    // ignores the bits); the test should then be skipped.
    bool isUnwritable() const
    {
        const auto probe = folder.getChildFile ("probe");
        if (! probe.create())
            return true;
        probe.deleteFile();
        return false;
    }

private:
    juce::File folder;
    std::optional<ScopedWithoutPermissionOverride> override;
};

// The file's permission bits become 0000 until the end of the scope.
class ScopedUnreadableFile
{
public:
    explicit ScopedUnreadableFile (const juce::File& fileToLock) : file (fileToLock)
    {
        ::chmod (file.getFullPathName().toRawUTF8(), 0000);
        override.emplace();
    }

    ~ScopedUnreadableFile()
    {
        override.reset();
        ::chmod (file.getFullPathName().toRawUTF8(), 0644);
    }

    bool isUnreadable() const
    {
        juce::FileInputStream in (file);
        return ! in.openedOk();
    }

private:
    juce::File file;
    std::optional<ScopedWithoutPermissionOverride> override;
};

// Lets this process write at most `bytes` bytes into any file: a write beyond
// fails part-way, as on a full disk.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        ::getrlimit (RLIMIT_FSIZE, &saved);
        auto limited = saved;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

    ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;

private:
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace FileFaults
#endif
