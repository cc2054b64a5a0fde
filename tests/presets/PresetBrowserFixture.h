#pragma once

// The preset browser tests' fixture: a real processor over an emptied preset
// tree below the test's temporary home (the root holds the Default preset and
// whatever a test writes), without favourites, and a browser built over them
// at its unscaled size, never on screen. Warnings are recorded instead of
// shown, and the desktop trash is the temporary home's own.

#include <gtest/gtest.h>

#include "editor/PluginEditorTestSupport.h"
#include "editor/WidgetTestSupport.h"
#include "presets/BrowserAlerts.h"
#include "presets/FavouritesSettings.h"
#include "presets/MPresetManager.h"
#include "presets/PresetBrowserParts.h"
#include "presets/PresetTrash.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetStore.h"
#include "support/ProcessorParameters.h"
#include "theme/PhosphorTheme.h"

#include <cstdlib>
#include <memory>

class PresetBrowserFixture : public ::testing::Test
{
protected:
    const juce::File root { PresetStore::getPresetRoot() };
    const juce::File trash { juce::File (juce::CharPointer_UTF8 (std::getenv ("XDG_DATA_HOME"))).getChildFile ("Trash") };
    std::unique_ptr<PluginProcessor> processor;
    PhosphorTheme theme;
    std::unique_ptr<MPresetManager> browser;
    juce::StringArray warnings; // "title | text"
    BrowserAlerts::WarningHandler previousHandler;

    void SetUp() override
    {
        ASSERT_TRUE (root.getFullPathName().contains ("k48vorl-test-home")) << root.getFullPathName();
        EditorTestSupport::clearPresetRoot();
        ASSERT_TRUE (trash.deleteRecursively());
        // Favourites outlive a browser (that is their point): every test
        // starts without any.
        const auto favourites = FavouritesSettings::file();
        ASSERT_TRUE (favourites.getFullPathName().contains ("k48vorl-test-home"));
        favourites.deleteFile();

        previousHandler = BrowserAlerts::setWarningHandler (
            [this] (const juce::String& title, const juce::String& text) { warnings.add (title + " | " + text); });

        // The processor writes and loads the root's Default preset.
        processor = std::make_unique<PluginProcessor>();
    }

    void TearDown() override
    {
        browser.reset();
        processor.reset();
        BrowserAlerts::setWarningHandler (previousHandler);
        PresetTrash::setTrashMover ({});
        root.deleteRecursively();
        trash.deleteRecursively();
    }

    // A browser over what the test prepared so far (a second call builds a
    // new one, as a window opened again does).
    MPresetManager& makeBrowser (int width = 420, int height = 290)
    {
        browser.reset();
        browser = std::make_unique<MPresetManager> (*processor);
        browser->setTheme (&theme);
        browser->setSize (width, height);
        return *browser;
    }

    PresetBrowserParts parts() const { return PresetBrowserParts (*browser); }

    // A preset holding the processor's state with Drive at `drive`; the
    // processor's own Drive is left as it was.
    juce::File writePreset (const juce::String& relativePath, float drive)
    {
        const auto file = root.getChildFile (relativePath);
        const auto before = this->drive();
        setParameter (*processor, driveParamId, drive);
        juce::MemoryBlock bytes;
        processor->getStateInformation (bytes);
        setParameter (*processor, driveParamId, before);

        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Default (from the processor), A, B, C in the root; Live/Bass, Live/Keys
    // and Live/Deep/Pad below it.
    void writePresetTree()
    {
        writePreset ("A.K48Preset", 1.0f);
        writePreset ("B.K48Preset", 2.0f);
        writePreset ("C.K48Preset", 3.0f);
        writePreset ("Live/Bass.K48Preset", 4.0f);
        writePreset ("Live/Keys.K48Preset", 5.0f);
        writePreset ("Live/Deep/Pad.K48Preset", 6.0f);
    }

    float drive() { return parameterValue (*processor, driveParamId); }

    juce::String recordedName() const { return processor->getStateEntry (presetNameKey, extraTypeName).toString(); }
    void record (const juce::String& name) { processor->setStateEntry (name, presetNameKey, extraTypeName); }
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
        const int row = parts().listModel.indexOfFile (file);
        ASSERT_GE (row, 0) << file.getFullPathName();
        parts().fileList.selectRow (row);
    }

    // The folder of the item selected in the tree (an empty file for none).
    juce::File selectedTreeFolder() const
    {
        auto* item = dynamic_cast<MTreeViewItem*> (parts().folderTree.getSelectedItem (0));
        return item != nullptr ? item->folder : juce::File();
    }

    juce::File selectedListFile() const
    {
        return parts().listModel.getFileForRow (parts().fileList.getSelectedRow (0));
    }

    // The base names the list shows, in order.
    juce::String listed() const
    {
        juce::StringArray names;
        for (const auto& file : parts().listModel.files)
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

// The same with the browser built before the test begins.
class PresetBrowserWithBrowserFixture : public PresetBrowserFixture
{
protected:
    void SetUp() override
    {
        PresetBrowserFixture::SetUp();
        if (! HasFatalFailure())
            makeBrowser();
    }
};
