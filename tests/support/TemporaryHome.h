#pragma once

#include <string>

// A fresh, empty home folder for a test or benchmark process: HOME and the XDG folders
// point into it, so preset roots and settings files land there and the real
// user's files are never touched. Removed again when the process ends.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    const std::string& path() const { return root; }

private:
    std::string root;
};
