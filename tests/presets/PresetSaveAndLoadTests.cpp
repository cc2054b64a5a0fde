/*
 * Drives a preset browser against real files under a temporary root and checks loading, stepping,
 * saving, overwriting, folder creation and Ctrl+S. Presets are written with distinct drive values,
 * so reading the drive back from the processor or from a file tells which preset was loaded or
 * saved. The recorded name (path below the root, no extension), the title and the list selection
 * are compared along with it. warningsSoFar() yields just the warnings raised since its previous
 * call, so its position between steps matters. Fault guards make files or folders fail for as long
 * as they are in scope.
 */
#include "editor/WidgetTestSupport.h"
#include "presets/PresetBrowserFixture.h"
#include "support/FileFaults.h"

namespace
{
using PresetSaveAndLoadTest = PresetBrowserWithBrowserFixture;

// Ctrl+S as the browser panel receives it.
const juce::KeyPress ctrlS ('s', juce::ModifierKeys::ctrlModifier, 0);
} // namespace

TEST_F (PresetSaveAndLoadTest, ClickLoadsAPresetAndRecordsItsPathBelowTheRoot)
{
    const auto lead = writePreset ("Lead.K48Preset", 3.0f);
    const auto bass = writePreset ("Live/Bass.K48Preset", 7.0f);
    // Pins the starting state: without it, a later match on the recorded name would not prove that
    // the click changed it.
    ASSERT_EQ (recordedName(), "Default");

    showFolder();
    EXPECT_EQ (listed(), "Default, Lead");
    selectRow (lead);
    // The click handler is called directly after the row is selected, because selecting a row does
    // not load it by itself.
    parts().listModel.onFileClicked (lead);
    EXPECT_NEAR (drive(), 3.0f, 0.01f);
    EXPECT_EQ (recordedName(), "Lead");
    EXPECT_EQ (title(), "Lead");
    EXPECT_TRUE (browser->sizeSaveRequested);

    showFolder ("Live");
    browser->loadPresetFile (bass);
    EXPECT_NEAR (drive(), 7.0f, 0.01f);
    // The recorded name uses the platform's separator, so the expected text is built from
    // getSeparatorChar() and not from a fixed slash. The title below holds just the last part,
    // "Bass".
    EXPECT_EQ (recordedName(), juce::String ("Live") + juce::File::getSeparatorChar() + "Bass");
    EXPECT_EQ (title(), "Bass");
    EXPECT_EQ (warningsSoFar(), "");
}

// With A and B listed, the steps -1, +1, +1, +1, -1, -1 give: nothing, A, B, still B, A, still A.
// Both ends therefore hold their position, and none of the steps raises a warning.
TEST_F (PresetSaveAndLoadTest, StepsThroughTheListedFolderWithoutWrapping)
{
    writePreset ("Live/A.K48Preset", 1.0f);
    writePreset ("Live/B.K48Preset", 2.0f);
    showFolder ("Live");
    const juce::String live = juce::String ("Live") + juce::File::getSeparatorChar();

    // No row: the previous step does nothing, the next step loads the first row.
    browser->loadAdjacentPreset (-1);
    EXPECT_EQ (recordedName(), "Default");
    browser->loadAdjacentPreset (1);
    EXPECT_EQ (recordedName(), live + "A");
    EXPECT_NEAR (drive(), 1.0f, 0.01f);

    browser->loadAdjacentPreset (1);
    EXPECT_EQ (recordedName(), live + "B");
    // The selection has to follow the loaded preset, since the next step counts from the selected
    // row.
    EXPECT_EQ (selectedListFile(), root.getChildFile ("Live/B.K48Preset"));
    browser->loadAdjacentPreset (1);
    EXPECT_EQ (recordedName(), live + "B");

    browser->loadAdjacentPreset (-1);
    EXPECT_EQ (recordedName(), live + "A");
    EXPECT_NEAR (drive(), 1.0f, 0.01f);
    browser->loadAdjacentPreset (-1);
    EXPECT_EQ (recordedName(), live + "A");
    EXPECT_EQ (warningsSoFar(), "");
}

TEST_F (PresetSaveAndLoadTest, UnreadableOrDamagedPresetIsReportedAndChangesNothing)
{
    const auto good = writePreset ("Good.K48Preset", 5.0f);
    browser->loadPresetFile (good);
    const auto damaged = root.getChildFile ("Damaged.K48Preset");
    const auto empty = root.getChildFile ("Empty.K48Preset");
    // The value 12 differs from both Good's 5 and the live 9, so even a partial load of this file
    // would show up in the drive.
    const auto locked = writePreset ("Locked.K48Preset", 12.0f);
    ASSERT_TRUE (damaged.replaceWithText ("<not a preset"));
    ASSERT_TRUE (empty.create());
    // Moves the drive away from the 5 stored in Good. A failed load that fell back to reloading
    // Good would bring back 5 and be caught, although name and title would still match.
    setParameter (*processor, driveParamId, 9.0f);

    showFolder();
    // Damaged files are listed like sound ones, and Default comes ahead of the alphabetical rest.
    // The step further down relies on Damaged being the row right after Default.
    ASSERT_EQ (listed(), "Default, Damaged, Empty, Good, Locked");

    const auto expectNothingChanged = [&] {
        EXPECT_NEAR (drive(), 9.0f, 0.01f);
        EXPECT_EQ (recordedName(), "Good");
        EXPECT_EQ (title(), "Good");
        EXPECT_EQ (parts().currentPresetPath, good);
    };

    for (const auto& file : { damaged, empty })
    {
        SCOPED_TRACE (file.getFileName());
        browser->loadPresetFile (file);
        // Exact equality also shows that a failed load gives one warning, and that the warning
        // from the previous file is no longer in the text.
        EXPECT_EQ (warningsSoFar(), "Load Preset | The file '" + file.getFileNameWithoutExtension() + "' is not a valid preset.");
        expectNothingChanged();
    }

    // Stepping onto a damaged preset (Default, Damaged: next from Default).
    selectRow (root.getChildFile ("Default.K48Preset"));
    // The step starts from the selected row, Default, and not from the recorded preset, Good.
    // Counted from Good, the next file would have been Locked.
    browser->loadAdjacentPreset (1);
    EXPECT_EQ (warningsSoFar(), "Load Preset | The file 'Damaged' is not a valid preset.");
    expectNothingChanged();

#if JUCE_LINUX
    const FileFaults::ScopedUnreadableFile unreadable (locked);
    // A process with root rights can read the file whatever its permission bits say. The skip
    // leaves the test here, after the damaged and empty cases have already been checked.
    if (! unreadable.isUnreadable())
        GTEST_SKIP() << "this process reads files without read permission";
    browser->loadPresetFile (locked);
    EXPECT_EQ (warningsSoFar(), "Load Preset | Couldn't read the preset 'Locked'.");
    expectNothingChanged();
#endif
}

// All cases save into the same folder and build on each other, so their order matters: the second
// "Bass" is numbered just because the first one was written. What is typed gets cleaned first and
// is then checked against the names already taken.
TEST_F (PresetSaveAndLoadTest, SaveAsNumbersTakenNamesAndEachFileCarriesItsOwnName)
{
    ASSERT_TRUE (root.getChildFile ("Keys").createDirectory());
    showFolder ("Keys");
    const juce::String folder = juce::String ("Keys") + juce::File::getSeparatorChar();

    struct Case
    {
        juce::String typed;
        juce::String written;
    };
    // " Bass " is trimmed to "Bass", which is taken, so it becomes "Bass(2)". A name that already
    // ends in a number counts on from it: a taken "Pad(7)" gives "Pad(8)", not "Pad(7)(2)".
    // Leading dots and tildes go, and characters such as / ? : * are dropped from the name.
    const Case cases[] = {
        { "Bass", "Bass" },
        { " Bass ", "Bass(2)" },
        { "Bass", "Bass(3)" },
        { "Pad(7)", "Pad(7)" },
        { "Pad(7)", "Pad(8)" },
        // A typed name keeps its dots; a taken one is numbered after them.
        { "Mix 1.5", "Mix 1.5" },
        { "Mix 1.5", "Mix 1.5(2)" },
        { "Mix 1.7", "Mix 1.7" },
        { "Loud Master 3.7 dB", "Loud Master 3.7 dB" },
        { "Master -14 LUFS v1.2", "Master -14 LUFS v1.2" },
        { ".foo", "foo" },
        { "~x", "x" },
        { "a/b", "ab" },
        { "?:*Lead", "Lead" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        setParameter (*processor, driveParamId, 4.0f);
        // A successful save closes the browser, so it is opened again for each case. Otherwise the
        // closed check below would pass without the save having done anything.
        browser->setBrowserOpen (true);
        browser->saveCurrentAs (c.typed);

        // The extension is appended as text. Replacing an extension with JUCE's withFileExtension
        // would cut "Mix 1.5" at its dot and look for "Mix 1.K48Preset".
        const auto file = root.getChildFile ("Keys/" + c.written + ".K48Preset");
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_EQ (recordedName(), folder + c.written);
        // The name stored inside the file must match the recorded one, number included: the second
        // "Bass" carries "Bass(2)", not the typed text.
        EXPECT_EQ (recordedNameIn (file), folder + c.written);
        EXPECT_EQ (title(), c.written);
        EXPECT_NEAR (driveIn (file), 4.0f, 0.01f);
        EXPECT_FALSE (browser->isBrowserOpen());
        EXPECT_EQ (selectedListFile(), file);
    }
    EXPECT_EQ (warningsSoFar(), "");

    // Nothing usable typed: asked again, nothing written, nothing recorded.
    const auto before = root.getChildFile ("Keys").getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    // The cleaning shown in the table above leaves none of these with a character to use.
    for (const auto* typed : { "..", " . ", "?:*", "   ", "~" })
    {
        browser->saveCurrentAs (typed);
        EXPECT_EQ (warningsSoFar(), "Save Preset | Please enter a name.") << typed;
    }
    EXPECT_EQ (root.getChildFile ("Keys").getNumberOfChildFiles (juce::File::findFilesAndDirectories), before);
    // Still the name from the last case in the table, where "?:*Lead" was written as "Lead".
    EXPECT_EQ (recordedName(), folder + "Lead");

    // The listed folder vanished.
    ASSERT_TRUE (root.getChildFile ("Keys").deleteRecursively());
    // A usable name is not enough: the folder the list shows must still exist when the save runs.
    browser->saveCurrentAs ("Bass");
    EXPECT_EQ (warningsSoFar(), "Save Preset | Destination folder is invalid.");
}

#if JUCE_LINUX
// The recorded preset is Keys while the writes aim at the folder Locked, so a name, title or path
// updated before the write had succeeded would show at once.
TEST_F (PresetSaveAndLoadTest, FailedWriteKeepsTheOldFileAndTheRecordedName)
{
    const auto lead = writePreset ("Locked/Lead.K48Preset", 2.0f);
    const auto keys = writePreset ("Keys.K48Preset", 3.0f);
    browser->loadPresetFile (keys);
    juce::MemoryBlock before;
    // The whole file is compared byte by byte, which also catches a truncated or half-written
    // preset that a look at one parameter might miss.
    ASSERT_TRUE (lead.loadFileAsData (before));
    setParameter (*processor, driveParamId, 11.0f);

    // An ASSERT in here leaves just the lambda, so the test goes on with its next step.
    const auto expectUnchanged = [&] {
        juce::MemoryBlock after;
        ASSERT_TRUE (lead.loadFileAsData (after));
        EXPECT_TRUE (after == before);
        EXPECT_EQ (recordedName(), "Keys");
        EXPECT_EQ (title(), "Keys");
        EXPECT_EQ (parts().currentPresetPath, keys);
        // One visible file means that neither "New" nor a visible temporary file was left beside
        // Lead. Hidden files are left out here and looked for separately after the faults.
        EXPECT_EQ (root.getChildFile ("Locked").getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 1);
    };

    showFolder ("Locked");
    selectRow (lead);
    {
        // The guard has its own block so that the folder is writable again before the size limit
        // is tried. Each failure then has one cause.
        const FileFaults::ScopedUnwritableFolder locked (root.getChildFile ("Locked"));
        if (! locked.isUnwritable())
            GTEST_SKIP() << "this process can write into read-only folders";

        browser->saveCurrentAs ("New");
        EXPECT_EQ (warningsSoFar(), "Save Preset | Couldn't write the preset file.");
        expectUnchanged();

        // Overwriting reports with its own title and text, unlike Save As, although the cause is
        // the same folder.
        browser->overwriteSelectedPreset();
        EXPECT_EQ (warningsSoFar(), "Error whilst saving | Couldn't overwrite the selected preset!");
        expectUnchanged();
    }

    // A disk that fills up during the write.
    {
        const FileFaults::ScopedFileSizeLimit full (64);
        // Lead must survive this byte for byte, which would not hold if the old file were emptied
        // before the new data had been written in full.
        browser->overwriteSelectedPreset();
        EXPECT_EQ (warningsSoFar(), "Error whilst saving | Couldn't overwrite the selected preset!");
        expectUnchanged();
    }
    // Looks for names that start with a dot, such as a hidden temporary file left by a failed
    // write, which the visible count above ignores.
    EXPECT_TRUE (root.getChildFile ("Locked").findChildFiles (juce::File::findFiles, false, ".*").isEmpty());

    // With room again the same overwrite goes through.
    browser->overwriteSelectedPreset();
    // The row selected before the faults is still the target. Success makes it the current preset,
    // so the recorded name moves from Keys to Lead.
    EXPECT_EQ (warningsSoFar(), "");
    EXPECT_NEAR (driveIn (lead), 11.0f, 0.01f);
    EXPECT_EQ (recordedName(), juce::String ("Locked") + juce::File::getSeparatorChar() + "Lead");
}
#endif

// Ctrl+S writes without a question just when the selected row is the current preset. On a
// different row it opens the overwrite question, and the file changes only after the confirmation.
TEST_F (PresetSaveAndLoadTest, CtrlSSavesTheCurrentPresetAtOnceAndAsksForAnyOtherRow)
{
    const auto lead = writePreset ("Lead.K48Preset", 2.0f);
    const auto pad = writePreset ("Pad.K48Preset", 3.0f);
    showFolder();
    browser->loadPresetFile (lead);
    browser->toggleBrowserFromTitle();
    // Opening the browser from the title puts the selection on the current preset, which the
    // silent save below depends on.
    ASSERT_EQ (selectedListFile(), lead);
    setParameter (*processor, driveParamId, 6.0f);

    EXPECT_TRUE (browser->keyPressed (ctrlS));
    EXPECT_NEAR (driveIn (lead), 6.0f, 0.01f);
    EXPECT_FALSE (parts().overwritePanel.isVisible());
    EXPECT_FALSE (browser->isBrowserOpen());

    // A star click selects a row without loading it: Ctrl+S then asks.
    browser->toggleBrowserFromTitle();
    selectRow (pad);
    setParameter (*processor, driveParamId, 8.0f);
    EXPECT_TRUE (browser->keyPressed (ctrlS));
    // Pad still holds its 3 and not the live 8: showing the question must not write anything yet.
    EXPECT_NEAR (driveIn (pad), 3.0f, 0.01f);
    EXPECT_TRUE (parts().overwritePanel.isVisible());
    EXPECT_FALSE (parts().overwritePanel.messageOnly);
    EXPECT_EQ (parts().overwritePanel.message, "Overwrite the preset 'Pad'?");
    EXPECT_EQ (recordedName(), "Lead");

    parts().overwritePanel.onConfirm();
    EXPECT_NEAR (driveIn (pad), 8.0f, 0.01f);
    // Confirming also makes Pad the current preset, both in the recorded name and in the name
    // stored in its file.
    EXPECT_EQ (recordedName(), "Pad");
    EXPECT_EQ (recordedNameIn (pad), "Pad");
    EXPECT_FALSE (browser->isBrowserOpen());

    // S alone does nothing here; no row: nothing.
    EXPECT_FALSE (browser->keyPressed (juce::KeyPress ('s')));
    parts().fileList.deselectAllRows();
    // The key counts as handled even with no row selected, so it does not travel on to a parent.
    // Plain S above is refused and can travel on.
    EXPECT_TRUE (browser->keyPressed (ctrlS));
    EXPECT_EQ (warningsSoFar(), "");
}

TEST_F (PresetSaveAndLoadTest, SaveQuestionActsOnThePresetItNamed)
{
    const auto lead = writePreset ("Lead.K48Preset", 2.0f);
    const auto pad = writePreset ("Pad.K48Preset", 3.0f);
    showFolder();
    selectRow (lead);
    browser->onSaveClicked();
    ASSERT_EQ (parts().overwritePanel.message, "Overwrite the preset 'Lead'?");

    // The list changes under the open question (a refresh, another instance).
    writePreset ("Alpha.K48Preset", 1.0f);
    // Alpha sorts ahead of Lead and pushes it down a row, and the selection then moves to Pad. An
    // answer that used a row number or the current selection would write to the wrong file.
    showFolder();
    selectRow (pad);
    // Makes sure the question is showing when it is answered, whatever the refresh did to the
    // panel.
    parts().overwritePanel.setVisible (true);
    setParameter (*processor, driveParamId, 10.0f);
    parts().overwritePanel.onConfirm();
    EXPECT_NEAR (driveIn (lead), 10.0f, 0.01f);
    EXPECT_NEAR (driveIn (pad), 3.0f, 0.01f);
    EXPECT_EQ (recordedName(), "Lead");

    // The named preset went away before the answer: nothing is written.
    browser->toggleBrowserFromTitle();
    selectRow (pad);
    browser->onSaveClicked();
    // The file disappears between question and answer. A plain write would quietly bring it back,
    // so the confirmation has to notice that it is gone.
    ASSERT_TRUE (pad.deleteFile());
    parts().overwritePanel.onConfirm();
    EXPECT_FALSE (pad.exists());
    EXPECT_FALSE (parts().overwritePanel.isVisible());
    EXPECT_EQ (recordedName(), "Lead");

    // No row: a notice whose check mark only closes it.
    parts().fileList.deselectAllRows();
    browser->onSaveClicked();
    // The same panel serves for questions and notices, and messageOnly tells them apart.
    EXPECT_TRUE (parts().overwritePanel.messageOnly);
    EXPECT_EQ (parts().overwritePanel.message, "Pick a preset to save!");
    parts().overwritePanel.onConfirm();
    EXPECT_FALSE (parts().overwritePanel.isVisible());
    EXPECT_EQ (warningsSoFar(), "");
}

TEST_F (PresetSaveAndLoadTest, NewFolderTakesTheNextFreeNameAndOpensTheRenamePanelOnIt)
{
    ASSERT_TRUE (root.getChildFile ("Live/New Folder").createDirectory());
    ASSERT_TRUE (root.getChildFile ("Live/New Folder (2)").createDirectory());
    showFolder ("Live");

    browser->createNewFolder();
    // "New Folder" and "New Folder (2)" are taken, so the third name is used. Folders have a space
    // before the number, unlike presets such as "Bass(2)".
    const auto created = root.getChildFile ("Live/New Folder (3)");
    EXPECT_TRUE (created.isDirectory());
    EXPECT_EQ (parts().listModel.folder, created);
    EXPECT_TRUE (parts().renamePanel.isVisible());
    EXPECT_EQ (parts().renamePanel.editor.getText(), "New Folder (3)");

    // The rename applies to the folder just created, which the list has already entered, and the
    // list then follows it to its new name.
    parts().renamePanel.onSave ("Drums");
    EXPECT_TRUE (root.getChildFile ("Live/Drums").isDirectory());
    EXPECT_FALSE (created.exists());
    EXPECT_EQ (parts().listModel.folder, root.getChildFile ("Live/Drums"));
    EXPECT_EQ (recordedName(), "Default");
    EXPECT_EQ (warningsSoFar(), "");

#if JUCE_LINUX
    // The list is inside Live/Drums at this point, so it has to go back up for the new folder to
    // be tried in Live itself.
    showFolder ("Live");
    const FileFaults::ScopedUnwritableFolder locked (root.getChildFile ("Live"));
    if (! locked.isUnwritable())
        GTEST_SKIP() << "this process can write into read-only folders";
    browser->createNewFolder();
    EXPECT_EQ (warningsSoFar(), "New Folder | Couldn't create a new folder here.");
    // After a failure there is no folder to name, so the rename panel stays hidden and the list
    // stays where it was.
    EXPECT_FALSE (parts().renamePanel.isVisible());
    EXPECT_EQ (parts().listModel.folder, root.getChildFile ("Live"));
#endif
}

namespace
{
// A key as the window hands it on: to the component with the focus, then up
// its parents until one takes it.
bool pressKeyIn (juce::Component& focused, const juce::KeyPress& key)
{
    // keyPressed is called directly, so the components need no real keyboard focus. False means
    // that no component up to the topmost parent took the key.
    for (auto* c = &focused; c != nullptr; c = c->getParentComponent())
        if (c->keyPressed (key))
            return true;
    return false;
}
} // namespace

TEST_F (PresetSaveAndLoadTest, CtrlSDoesNothingWhileAnInlinePanelShows)
{
    const auto lead = writePreset ("Lead.K48Preset", 2.0f);
    // Renaming Default brings up a notice instead of the rename panel, which is how the last case
    // gets its panel.
    const auto defaultPreset = root.getChildFile ("Default.K48Preset");
    const auto other = root.getChildFile ("Other.K48Preset");
    showFolder();
    browser->loadPresetFile (lead);
    juce::MemoryBlock leadBefore;
    ASSERT_TRUE (lead.loadFileAsData (leadBefore));
    // Lead's file holds 2 while the live drive is 9, so an unwanted save would change the file's
    // bytes.
    setParameter (*processor, driveParamId, 9.0f);

    const auto visiblePanels = [this] {
        juce::StringArray shown;
        const std::pair<const char*, juce::Component*> panels[] = {
            { "save as", &parts().saveAsPanel },
            { "rename", &parts().renamePanel },
            { "overwrite", &parts().overwritePanel },
            { "delete", &parts().deletePanel },
            { "rename notice", &parts().renameWarningPanel },
        };
        for (const auto& [name, panel] : panels)
            if (panel->isVisible())
                shown.add (name);
        return shown.joinIntoString (", ");
    };

    struct Case
    {
        const char* panel;
        juce::File row;
        std::function<juce::Component&()> show; // gives the part with the focus
    };
    // "save as" has to come first: it leaves "Other" in its editor, and the loop checks for that
    // text in every case. The text panels return their editor as the start of the key's path, the
    // others return the panel itself.
    const Case cases[] = {
        { "save as", lead, [this]() -> juce::Component& {
             browser->showSaveAsPanel();
             parts().saveAsPanel.editor.setText ("Other");
             return parts().saveAsPanel.editor;
         } },
        { "rename", lead, [this]() -> juce::Component& {
             browser->onRenameClicked();
             return parts().renamePanel.editor;
         } },
        { "overwrite question", lead, [this]() -> juce::Component& {
             browser->onSaveClicked();
             return parts().overwritePanel;
         } },
        { "delete question", lead, [this]() -> juce::Component& {
             browser->onDeleteClicked();
             return parts().deletePanel;
         } },
        { "rename notice", defaultPreset, [this]() -> juce::Component& {
             browser->onRenameClicked();
             return parts().renameWarningPanel;
         } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.panel);
        browser->toggleBrowserFromTitle(); // open, on the current preset
        ASSERT_TRUE (browser->isBrowserOpen());
        selectRow (c.row);
        auto& focused = c.show();
        const auto shownBefore = visiblePanels();
        // Without this, a panel that failed to open would compare equal to itself afterwards, and
        // the case would pass without testing anything.
        ASSERT_NE (shownBefore, "");

        // Ctrl+Shift+S is tried as well. Both keys must be reported as taken, yet neither may
        // save, close the browser or switch the panel.
        for (const auto& key : { ctrlS, juce::KeyPress ('S', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0) })
            EXPECT_TRUE (pressKeyIn (focused, key));

        juce::MemoryBlock leadNow;
        ASSERT_TRUE (lead.loadFileAsData (leadNow));
        EXPECT_TRUE (leadNow == leadBefore);
        EXPECT_FALSE (other.exists());
        EXPECT_TRUE (browser->isBrowserOpen());
        EXPECT_EQ (visiblePanels(), shownBefore);
        EXPECT_EQ (parts().saveAsPanel.editor.getText(), "Other");
        EXPECT_EQ (recordedName(), "Lead");
        EXPECT_EQ (warningsSoFar(), "");

        browser->toggleBrowserFromTitle(); // closes, every panel hidden
        ASSERT_FALSE (browser->isInlinePanelShowing());
    }

    // The panel's own Return still confirms it: the typed name is saved.
    browser->toggleBrowserFromTitle();
    browser->showSaveAsPanel();
    parts().saveAsPanel.editor.setText ("Other");
    EXPECT_TRUE (pressKeyIn (parts().saveAsPanel.editor, juce::KeyPress (juce::KeyPress::returnKey)));
    WidgetTestSupport::deliverPendingMessages(); // the editor answers Return on the next turn
    EXPECT_NEAR (driveIn (other), 9.0f, 0.01f);
    EXPECT_NEAR (driveIn (lead), 2.0f, 0.01f);

    // With every panel gone, Ctrl+S saves the current preset as before.
    EXPECT_FALSE (browser->isInlinePanelShowing());
    // Save As has made Other the current preset, so with its row selected Ctrl+S writes 10 without
    // asking.
    selectRow (other);
    setParameter (*processor, driveParamId, 10.0f);
    EXPECT_TRUE (browser->keyPressed (ctrlS));
    EXPECT_NEAR (driveIn (other), 10.0f, 0.01f);
}

TEST_F (PresetSaveAndLoadTest, SaveAsRefusesTheDefaultNameInAnyLetterCase)
{
    const auto defaultPreset = root.getChildFile ("Default.K48Preset");
    ASSERT_TRUE (root.getChildFile ("Keys").createDirectory());
    juce::MemoryBlock defaultBefore;
    ASSERT_TRUE (defaultPreset.loadFileAsData (defaultBefore));
    const auto reserved = juce::String ("Save Preset | The name 'Default' belongs to the Default Preset. Please choose another name.");

    struct Case
    {
        const char* folder;
        const char* typed;
    };
    // " deFault . " is cleaned to "deFault" before the comparison, so blanks and dots do not get
    // round the rule. The exact spelling "Default" is refused in Keys but is missing for the root,
    // where it is numbered instead.
    const Case cases[] = {
        { "", "default" },
        { "", "DEFAULT" },
        { "", " deFault . " },
        { "Keys", "Default" },
        { "Keys", "default" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.folder) + "/" + c.typed);
        showFolder (c.folder);
        browser->setBrowserOpen (true);
        browser->saveCurrentAs (c.typed);
        EXPECT_EQ (warningsSoFar(), reserved);
        EXPECT_EQ (recordedName(), "Default");
        // A refused name leaves the browser open for another try, while a successful save closes
        // it.
        EXPECT_TRUE (browser->isBrowserOpen());
    }
    EXPECT_EQ (root.getChildFile ("Keys").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    // Counts files only, so the folder Keys is not included and the one left is the Default
    // preset.
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFiles), 1);
    juce::MemoryBlock defaultNow;
    ASSERT_TRUE (defaultPreset.loadFileAsData (defaultNow));
    EXPECT_TRUE (defaultNow == defaultBefore);

    // A plain "Default" beside the Default preset is numbered, as before.
    showFolder();
    browser->saveCurrentAs ("Default");
    EXPECT_EQ (warningsSoFar(), "");
    EXPECT_TRUE (root.getChildFile ("Default(2).K48Preset").existsAsFile());
    EXPECT_EQ (recordedName(), "Default(2)");
}
