#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Where the rendered bytes go, written strictly in order.
//
// A regular file, or a name that is not taken yet, is written under a hidden
// temporary name beside it and moved into place only by finish(): until then
// an existing file keeps its old contents, and a render that fails or is
// interrupted leaves nothing behind. The new file takes the old one's
// permission bits (and owner, where allowed). A read-only file is refused.
//
// Anything else that already exists under the name (a named pipe, a
// character device, a socket) is written directly, without a temporary file
// and without renaming, so nothing on the command line can replace it. A
// symbolic link is followed to what it points at, and the link stays. Block
// devices and folders are refused.
class OutputTarget
{
public:
    enum class Kind
    {
        regularFile,
        namedPipe,
        characterDevice,
        socket
    };

    // Nothing is created or opened when this fails; the error says why.
    static std::unique_ptr<OutputTarget> open (const juce::File& path, juce::String& error);

    ~OutputTarget(); // abandons an unfinished output: the temporary file goes

    OutputTarget (const OutputTarget&) = delete;
    OutputTarget& operator= (const OutputTarget&) = delete;

    bool write (const void* data, size_t numBytes);

    // Sends everything, closes, and moves a regular file into place.
    bool finish();

    Kind getKind() const { return kind; }
    bool isWrittenInPlace() const { return kind != Kind::regularFile; }
    const juce::String& getError() const { return error; }

    // "named pipe", "character device", ... for the report.
    static juce::String describe (Kind kind);

private:
    OutputTarget (Kind kind, int descriptor, juce::String displayPath);

    bool flushBuffer();
    void abandon();

    Kind kind;
    int descriptor = -1;
    juce::String displayPath; // as given, for messages
    std::string finalPath, temporaryPath; // regular files only
    std::vector<char> buffer;
    size_t buffered = 0;
    bool finished = false;
    juce::String error;
};
