/*
 * Creates a uniquely named folder in the system's temporary directory, points the home and XDG
 * variables into it, and deletes it with the object.
 */
#include "support/TemporaryHome.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

TemporaryHome::TemporaryHome()
{
    const auto base = std::filesystem::temp_directory_path() / "k48vorl-test-home-XXXXXX";
    std::string pattern = base.string();
    // mkdtemp overwrites the six X characters in this buffer, so pattern then holds the real path.
    if (::mkdtemp (pattern.data()) == nullptr)
    {
        std::fputs ("cannot create a temporary home folder\n", stderr);
        std::abort();
    }

    root = pattern;
    ::setenv ("HOME", root.c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (root + "/.config").c_str(), 1);
    ::setenv ("XDG_DATA_HOME", (root + "/.local/share").c_str(), 1);
    ::setenv ("XDG_CACHE_HOME", (root + "/.cache").c_str(), 1);
    ::unsetenv ("XDG_DOCUMENTS_DIR");
}

TemporaryHome::~TemporaryHome()
{
    // With an error_code, remove_all reports a failure without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all (root, ignored);
}
