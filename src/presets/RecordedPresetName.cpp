#include "presets/RecordedPresetName.h"

#include "processor/Identifiers.h"

namespace
{
bool isSeparator (juce::juce_wchar c) { return c == '/' || c == '\\'; }

juce::StringArray stepsOf (const juce::String& recorded)
{
    juce::StringArray steps;
    steps.addTokens (recorded, "/\\", {});
    return steps;
}

bool leadsOutside (const juce::String& recorded)
{
    // An absolute path, a Windows drive or a home folder ('~' is one to the
    // framework wherever a step begins with it).
    if (recorded.isEmpty() || isSeparator (recorded[0]) || (recorded.length() >= 2 && recorded[1] == ':'))
        return true;

    for (const auto& step : stepsOf (recorded))
        if (step == ".." || step.startsWithChar ('~'))
            return true;

    return false;
}
} // namespace

juce::String RecordedPresetName::baseNameOf (const juce::String& recorded)
{
    int start = 0;
    for (int i = recorded.length(); --i >= 0;)
        if (isSeparator (recorded[i]))
        {
            start = i + 1;
            break;
        }

    // The recorded name carries no extension, so a dot belongs to the name.
    return recorded.substring (start);
}

juce::File RecordedPresetName::presetFileFor (const juce::String& recorded, const juce::File& root)
{
    if (leadsOutside (recorded))
        return {};

    auto file = root;
    for (const auto& step : stepsOf (recorded))
        if (step != ".")
            file = file.getChildFile (step);

    file = file.getSiblingFile (file.getFileName() + presetExtension);
    return file.isAChildOf (root) ? file : juce::File();
}

juce::String RecordedPresetName::forPresetFile (const juce::File& preset, const juce::File& root)
{
    const auto relative = preset.getRelativePathFrom (root);
    return relative.substring (0, juce::jmax (0, relative.length() - presetExtension.length()));
}
