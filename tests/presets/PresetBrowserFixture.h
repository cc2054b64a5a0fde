#pragma once

// A browser that is not on screen, on a real processor, over a real preset
// tree below the test's temporary home: the root holds the Default preset and
// whatever a test writes. Warnings are recorded instead of shown, and the
// desktop trash is the temporary home's own.

#include <gtest/gtest.h>

#include "presets/BrowserAlerts.h"
#include "presets/MPresetManager.h"
#include "presets/PresetTrash.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetStore.h"

#include <cstdlib>
#include <memory>

class PresetBrowserFixture : public ::testing::Test
{
protected:
    const juce::File root { PresetStore::getPresetRoot() };
    const juce::File trash { juce::File (juce::CharPointer_UTF8 (std::getenv ("XDG_DATA_HOME"))).getChildFile ("Trash") };
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<MPresetManager> browser;
    juce::StringArray warnings; // "title | text"

    void SetUp() override
    {
        ASSERT_TRUE (root.getFullPathName().contains ("k48vorl-test-home")) << root.getFullPathName();
        ASSERT_TRUE (root.deleteRecursively());
        ASSERT_TRUE (trash.deleteRecursively());

        BrowserAlerts::setWarningHandler ([this] (const juce::String& title, const juce::String& text) {
            warnings.add (title + " | " + text);
        });

        // The processor writes and loads the root's Default preset.
        processor = std::make_unique<PluginProcessor>();
        browser = std::make_unique<MPresetManager> (*processor);
        browser->setBounds (0, 0, 420, 290);
        browser->listModel.favourites.clear();
        browser->listModel.saveFavourites();
    }

    void TearDown() override
    {
        browser.reset();
        processor.reset();
        BrowserAlerts::setWarningHandler ({});
        PresetTrash::setTrashMover ({});
        root.deleteRecursively();
        trash.deleteRecursively();
    }

    // A preset holding the processor's state with Drive at `drive`.
    juce::File writePreset (const juce::String& relativePath, float drive)
    {
        const auto file = root.getChildFile (relativePath);
        auto* parameter = processor->valueTreeState.getParameter (driveParamId);
        const auto before = parameter->getValue();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (drive));
        juce::MemoryBlock bytes;
        processor->getStateInformation (bytes);
        parameter->setValueNotifyingHost (before);

        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    float drive() const { return processor->valueTreeState.getRawParameterValue (driveParamId)->load(); }

    void setDrive (float value)
    {
        auto* parameter = processor->valueTreeState.getParameter (driveParamId);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    juce::String recordedName() const { return processor->getStateEntry (presetNameKey, extraTypeName).toString(); }
    juce::String title() const { return browser->getPresetName(); }

    // Drive and recorded name that a preset file holds.
    static float driveIn (const juce::File& file)
    {
        const auto tree = stateIn (file);
        return static_cast<float> (tree.getChildWithProperty ("id", driveParamId).getProperty ("value"));
    }
    static juce::String recordedNameIn (const juce::File& file)
    {
        const auto tree = stateIn (file);
        for (const auto& child : tree)
            if (child.hasType (extraTypeName) && child["id"].toString() == presetNameKey)
                return child["value"].toString();
        return {};
    }
    static juce::ValueTree stateIn (const juce::File& file)
    {
        juce::MemoryBlock data;
        if (! file.loadFileAsData (data))
            return {};
        const auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), static_cast<int> (data.getSize()));
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }

    // Lists a folder (relative to the root; empty for the root) and selects
    // the row of a preset in it, as a click in the tree and a star click do.
    void showFolder (const juce::String& relativeFolder = {})
    {
        browser->showFolder (relativeFolder.isEmpty() ? root : root.getChildFile (relativeFolder));
    }
    void selectRow (const juce::File& file)
    {
        const int row = browser->listModel.indexOfFile (file);
        ASSERT_GE (row, 0) << file.getFullPathName();
        browser->fileList.selectRow (row);
    }

    juce::File selectedFile() const
    {
        return browser->listModel.getFileForRow (browser->fileList.getSelectedRow (0));
    }

    juce::String listed() const
    {
        juce::StringArray names;
        for (const auto& file : browser->listModel.files)
            names.add (file.getFileNameWithoutExtension());
        return names.joinIntoString (", ");
    }

    juce::String warningsSoFar()
    {
        const auto text = warnings.joinIntoString ("\n");
        warnings.clear();
        return text;
    }
};
