#pragma once

// What the preset browser tests share: a processor over an emptied preset
// root of the test's temporary home, a small preset tree written from the
// processor's own state, and a browser built over them at its unscaled size
// (never on screen).

#include <gtest/gtest.h>

#include <memory>

#include "editor/PluginEditorTestSupport.h"
#include "editor/WidgetTestSupport.h"
#include "presets/BrowserAlerts.h"
#include "presets/FavouritesSettings.h"
#include "presets/MPresetManager.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetStore.h"
#include "theme/PhosphorTheme.h"

namespace PresetBrowserTestSupport
{
struct BrowserFixture : ::testing::Test
{
    std::unique_ptr<PluginProcessor> processor;
    PhosphorTheme theme;
    std::unique_ptr<MPresetManager> browser;
    juce::File root;
    juce::StringArray warnings;
    BrowserAlerts::WarningHandler previousHandler;

    void SetUp() override
    {
        EditorTestSupport::clearPresetRoot();
        // Favourites outlive a browser (that is their point): every test
        // starts without any.
        const auto favourites = FavouritesSettings::file();
        ASSERT_TRUE (favourites.getFullPathName().contains ("k48vorl-test-home"));
        favourites.deleteFile();
        processor = std::make_unique<PluginProcessor>();
        root = PresetStore::getPresetRoot();
        previousHandler = BrowserAlerts::setWarningHandler (
            [this] (const juce::String& title, const juce::String& text) { warnings.add (title + ": " + text); });
    }

    void TearDown() override
    {
        browser.reset();
        processor.reset();
        BrowserAlerts::setWarningHandler (previousHandler);
    }

    // A preset file holding the processor's state with the given drive.
    juce::File writePreset (const juce::String& relativePath, float driveDb = 0.0f)
    {
        EditorTestSupport::setPlainValue (*processor, driveParamId, driveDb);
        juce::MemoryBlock data;
        processor->getStateInformation (data);
        const auto file = root.getChildFile (relativePath + presetExtension);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        return file;
    }

    // Default (from the processor), A, B, C in the root; Live/Bass, Live/Keys
    // and Live/Deep/Pad below it.
    void writePresetTree()
    {
        writePreset ("A", 1.0f);
        writePreset ("B", 2.0f);
        writePreset ("C", 3.0f);
        writePreset ("Live/Bass", 4.0f);
        writePreset ("Live/Keys", 5.0f);
        writePreset ("Live/Deep/Pad", 6.0f);
        EditorTestSupport::setPlainValue (*processor, driveParamId, 0.0f);
    }

    MPresetManager& makeBrowser (int width = 420, int height = 290)
    {
        browser = std::make_unique<MPresetManager> (*processor);
        browser->setTheme (&theme);
        browser->setSize (width, height);
        return *browser;
    }

    juce::String recordedName() const
    {
        return processor->getStateEntry (presetNameKey, extraTypeName).toString();
    }

    void record (const juce::String& name) { processor->setStateEntry (name, presetNameKey, extraTypeName); }

    float drive() const { return EditorTestSupport::plainValue (*processor, driveParamId); }

    // The folder of the item selected in the tree (an empty file for none).
    juce::File selectedTreeFolder() const
    {
        auto* item = dynamic_cast<MTreeViewItem*> (browser->folderTree.getSelectedItem (0));
        return item != nullptr ? item->folder : juce::File();
    }

    juce::File selectedListFile() const
    {
        return browser->listModel.getFileForRow (browser->fileList.getSelectedRow (0));
    }
};
} // namespace PresetBrowserTestSupport
