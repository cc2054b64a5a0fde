/*
 * Drives the preset browser through renames, deletes and drops, and checks the disk, the list, the
 * warnings and the favourites afterwards. A typical test writes presets, lists their folder,
 * selects a row and then acts, either directly or through the callbacks of a panel. Files written
 * straight to disk need the folder listed again before their rows are selected. Favourites are
 * compared both in the browser's model and in the stored settings, because another instance can
 * change the settings while this browser is open.
 */
#include "presets/PresetBrowserFixture.h"
#include "presets/DragDescriptions.h"
#include "presets/FavouritesSettings.h"
#include "presets/PresetTreeTestSupport.h"
#include "support/FileFaults.h"

namespace
{
using PresetRenameAndDeleteTest = PresetBrowserWithBrowserFixture;

// Recorded names join folder and preset with the platform's separator, so the expected values are
// built with it.
juce::String sep()
{
    return juce::String::charToString (juce::File::getSeparatorChar());
}

// Another instance stars a preset after this one last read the favourites.
void starInAnotherInstance (const juce::File& preset)
{
    const auto settings = FavouritesSettings::open();
    // A bare list model with settings of its own plays the other instance. It loads first, so that
    // it holds the stored favourites before the new one is added.
    MListBoxModel secondInstance;
    secondInstance.settingsFile = settings.get();
    secondInstance.loadFavourites();
    secondInstance.addFavourite (preset);
    // Drops the borrowed pointer before the settings go out of scope.
    secondInstance.settingsFile = nullptr;
}

juce::StringArray storedFavourites()
{
    // Opens settings of its own, so the result does not depend on what the browser under test
    // holds in memory.
    const auto settings = FavouritesSettings::open();
    return FavouritesSettings::readStored (*settings);
}

// Keeps the order given, which matters because the callers compare whole lists.
juce::StringArray pathsOf (std::initializer_list<juce::File> files)
{
    juce::StringArray paths;
    for (const auto& file : files)
        paths.add (file.getFullPathName());
    return paths;
}
} // namespace

TEST_F (PresetRenameAndDeleteTest, RenameConflictsNeverCostAnotherFile)
{
    const auto lower = writePreset ("Live/bass.K48Preset", 1.0f);
    const auto lead = writePreset ("Live/Lead.K48Preset", 2.0f);
    showFolder ("Live");
    selectRow (lower);
    // Makes lower the current preset; the title and the recorded name checked after the case-only
    // rename depend on this.
    browser->loadPresetFile (lower);

    // Another preset's name.
    browser->renameSelected ("Lead");
    // Reading the warnings also empties them, or the later checks for an empty string would still
    // see this one.
    EXPECT_EQ (warningsSoFar(), "Rename Preset | A file with that name already exists.");
    // Each preset carries a drive value of its own, so 2.0 here and 1.0 below show that neither
    // file was overwritten or swapped.
    EXPECT_NEAR (driveIn (lead), 2.0f, 0.01f);
    EXPECT_NEAR (driveIn (lower), 1.0f, 0.01f);

    // Letter case only, with a second file of that spelling (two files on
    // Linux): a conflict, and neither file is touched.
#if JUCE_LINUX
    const auto upper = writePreset ("Live/Bass.K48Preset", 9.0f);
    showFolder ("Live");
    selectRow (lower);
    browser->renameSelected ("Bass");
    EXPECT_EQ (warningsSoFar(), "Rename Preset | A file with that name already exists.");
    EXPECT_NEAR (driveIn (upper), 9.0f, 0.01f);
    EXPECT_NEAR (driveIn (lower), 1.0f, 0.01f);
    // Frees the other spelling, so that the rename below starts from a single file as it does on
    // the other platforms.
    ASSERT_TRUE (upper.deleteFile());
    showFolder ("Live");
    selectRow (lower);
#endif

    // Letter case only, alone: renamed, and still the current preset.
    browser->renameSelected ("Bass");
    EXPECT_EQ (warningsSoFar(), "");
    const auto renamed = root.getChildFile ("Live/Bass.K48Preset");
    EXPECT_NEAR (driveIn (renamed), 1.0f, 0.01f);
    EXPECT_EQ (listed(), "Bass, Lead");
    EXPECT_EQ (recordedName(), "Live" + sep() + "Bass");
    EXPECT_EQ (title(), "Bass");
    EXPECT_EQ (selectedListFile(), renamed);

    // Renaming another preset leaves the recorded name alone.
    selectRow (lead);
    browser->renameSelected ("Lead 2.0");
    // The ".0" is part of the name and is not taken for an extension to be replaced.
    EXPECT_TRUE (root.getChildFile ("Live/Lead 2.0.K48Preset").existsAsFile());
    EXPECT_EQ (recordedName(), "Live" + sep() + "Bass");

    // Nothing usable typed, or the same name: nothing at all.
    for (const auto* typed : { " . ", "?:*", "Lead 2.0" })
        browser->renameSelected (typed);
    EXPECT_EQ (listed(), "Bass, Lead 2.0");
    EXPECT_EQ (warningsSoFar(), "");
}

TEST_F (PresetRenameAndDeleteTest, DefaultPresetAndPresetRootAreNeverRenamedOrDeleted)
{
    const auto defaultPreset = root.getChildFile ("Default.K48Preset");
    showFolder();
    selectRow (defaultPreset);

    browser->onRenameClicked();
    EXPECT_TRUE (parts().renameWarningPanel.isVisible());
    EXPECT_TRUE (parts().renameWarningPanel.messageOnly);
    EXPECT_EQ (parts().renameWarningPanel.message, "Cannot rename the Default Preset!");
    // The notice is not the only guard: a rename called directly must leave the default preset in
    // place too, which the existence checks below confirm.
    browser->renameSelected ("Other");

    browser->onDeleteClicked();
    EXPECT_EQ (parts().deletePanel.message, "Cannot delete the Default Preset!");
    // The same callback confirms a real delete question, so answering the notice must have no
    // effect on the file.
    parts().deletePanel.onConfirm();
    EXPECT_TRUE (defaultPreset.existsAsFile());

    // The root listed with no row: neither question opens, nothing happens.
    parts().fileList.deselectAllRows();
    browser->renameSelected ("Elsewhere");
    browser->deleteSelected();
    EXPECT_TRUE (root.isDirectory());
    EXPECT_TRUE (defaultPreset.existsAsFile());
    EXPECT_EQ (warningsSoFar(), "");

    // After the Default notice, a folder's question has both buttons again.
    ASSERT_TRUE (root.getChildFile ("Empty").createDirectory());
    showFolder ("Empty");
    browser->onDeleteClicked();
    EXPECT_FALSE (parts().deletePanel.messageOnly);
    EXPECT_EQ (parts().deletePanel.message, "Delete folder 'Empty'?");
}

TEST_F (PresetRenameAndDeleteTest, DeleteGoesToTheDesktopTrashWithItsTrashInfo)
{
    const auto pad = writePreset ("Live/Pad.K48Preset", 4.0f);
    writePreset ("Live/Keys/Rhodes.K48Preset", 5.0f);
    showFolder ("Live");
    selectRow (pad);
    browser->loadPresetFile (pad);

    browser->onDeleteClicked();
    ASSERT_TRUE (parts().deletePanel.isVisible());
    EXPECT_EQ (parts().deletePanel.message, "Delete preset 'Pad'?");
    parts().deletePanel.onConfirm();

    EXPECT_FALSE (pad.exists());
    EXPECT_TRUE (trash.getChildFile ("files/Pad.K48Preset").existsAsFile());
    const auto info = trash.getChildFile ("info/Pad.K48Preset.trashinfo").loadFileAsString();
    EXPECT_TRUE (info.contains ("DeletionDate="));
    // The leading line break ties the key to the start of a line, and the value ends at the next
    // break. Trash info files store the path percent-encoded, so it is decoded before the
    // comparison.
    const auto path = info.fromFirstOccurrenceOf ("\nPath=", false, false).upToFirstOccurrenceOf ("\n", false, false);
    EXPECT_EQ (juce::URL::removeEscapeChars (path), pad.getFullPathName());
    EXPECT_FALSE (parts().deletePanel.isVisible());
    // Pad was the only preset directly in Live; Rhodes lies one level deeper and is not listed.
    EXPECT_EQ (listed(), "");
    EXPECT_EQ (warningsSoFar(), "");
    // The recorded name is left as it was: it names the preset last loaded.
    EXPECT_EQ (recordedName(), "Live" + sep() + "Pad");

    // A folder with content, named as such; it goes whole.
    const auto keys = root.getChildFile ("Live/Keys");
    showFolder ("Live/Keys");
    browser->onDeleteClicked();
    EXPECT_EQ (parts().deletePanel.message, "Delete folder 'Keys'? \r It is not empty");
    parts().deletePanel.onConfirm();
    EXPECT_FALSE (keys.exists());
    EXPECT_TRUE (trash.getChildFile ("files/Keys/Rhodes.K48Preset").existsAsFile());
    // One info file describes the folder as a whole, and its contents travel inside files/Keys.
    EXPECT_TRUE (trash.getChildFile ("info/Keys.trashinfo").existsAsFile());
    // The folder that was listed is gone, so the list falls back to its parent.
    EXPECT_EQ (parts().listModel.folder, root.getChildFile ("Live"));
    EXPECT_EQ (warningsSoFar(), "");
}

TEST_F (PresetRenameAndDeleteTest, DeleteQuestionOnAFolderWithLinkLoopsAnswersAtOnce)
{
    // Links back up the tree: a walk that followed them would never end.
    writePreset ("Live/Pad.K48Preset", 4.0f);
    const auto live = root.getChildFile ("Live");
    ASSERT_TRUE (juce::File::createSymbolicLink (live.getChildFile ("up"), root.getFullPathName(), false));
    // The dot is resolved from the link's own folder, so this link leads straight back to Live,
    // while the one above leads to the root that contains Live.
    ASSERT_TRUE (juce::File::createSymbolicLink (live.getChildFile ("self"), ".", false));
    showFolder ("Live");

    browser->onDeleteClicked();
    EXPECT_EQ (parts().deletePanel.message, "Delete folder 'Live'? \r It is not empty");

    // An empty folder is asked about as such.
    const auto empty = root.getChildFile ("Empty");
    ASSERT_TRUE (empty.createDirectory());
    showFolder ("Empty");
    browser->onDeleteClicked();
    EXPECT_EQ (parts().deletePanel.message, "Delete folder 'Empty'?");
}

TEST_F (PresetRenameAndDeleteTest, WithoutATrashNothingIsDeletedPermanentlyUnlessConfirmed)
{
    // This mover moves nothing and reports failure, so a delete gets past the first question
    // without any effect on the disk.
    PresetTrash::setTrashMover ([] (const juce::File&) { return false; });
    const auto pad = writePreset ("Pad.K48Preset", 4.0f);
    ASSERT_TRUE (root.getChildFile ("Old").createDirectory());
    auto& panel = parts().deletePanel;

    // The delete question answered, the trash refuses: asked once more.
    showFolder();
    selectRow (pad);
    browser->onDeleteClicked();
    // The first yes only tries the trash. When that fails, the same panel stays open with the
    // question about a permanent delete.
    panel.onConfirm();
    EXPECT_TRUE (pad.existsAsFile());
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FALSE (panel.messageOnly);
    EXPECT_EQ (panel.message, "The trash cannot take 'Pad'. Delete it permanently?");

    // Cancel keeps the file, and a later answer of the panel is a new question.
    panel.onCancel();
    EXPECT_FALSE (panel.isVisible());
    EXPECT_TRUE (pad.existsAsFile());
    panel.setVisible (true);
    // Had the permission for a permanent delete outlived the cancel, this yes would erase the
    // file. Instead the trash is tried again and the permanent question comes back.
    panel.onConfirm();
    EXPECT_TRUE (pad.existsAsFile());
    EXPECT_EQ (panel.message, "The trash cannot take 'Pad'. Delete it permanently?");
    panel.onCancel();

    // Confirmed: gone for good, with nothing more to say.
    browser->onDeleteClicked();
    panel.onConfirm();
    // The first yes tried the trash; this second one answers the permanent question.
    panel.onConfirm();
    EXPECT_FALSE (pad.exists());
    EXPECT_FALSE (panel.isVisible());
    // The default preset lies in the root as well, so it is what remains in the list.
    EXPECT_EQ (listed(), "Default");

    // A folder the same way.
    showFolder ("Old");
    browser->onDeleteClicked();
    panel.onConfirm();
    EXPECT_EQ (panel.message, "The trash cannot take 'Old'. Delete it permanently?");
    EXPECT_TRUE (root.getChildFile ("Old").isDirectory());
    panel.onConfirm();
    EXPECT_FALSE (root.getChildFile ("Old").exists());
    // As with the trash, deleting the listed folder moves the list to its parent, here the root.
    EXPECT_EQ (parts().listModel.folder, root);
    EXPECT_EQ (warningsSoFar(), "");
    // Nothing reached the trash at any point, so its folder was not even created.
    EXPECT_FALSE (trash.exists());
}

TEST_F (PresetRenameAndDeleteTest, FavouritesFollowRenamesAndLeaveOnlyWithTheFile)
{
    const auto lead = writePreset ("Live/Lead.K48Preset", 2.0f);
    const auto pad = writePreset ("Live/Pad.K48Preset", 3.0f);
    auto& model = parts().listModel;
    model.addFavourite (lead);
    model.addFavourite (pad);

    // Renamed in the favourites view: still a favourite, under its new path.
    showFolder ("Live");
    // Live was listed just before, and the browser has to remember that: the delete further down
    // must return to Live and not to the root.
    browser->showFolder (FavoritesTreeItem::favouritesFolder());
    ASSERT_TRUE (model.favouritesMode);
    selectRow (lead);
    browser->renameSelected ("Lead Synth");
    const auto leadSynth = root.getChildFile ("Live/Lead Synth.K48Preset");
    EXPECT_TRUE (leadSynth.existsAsFile());
    EXPECT_TRUE (model.favourites.contains (leadSynth.getFullPathName()));
    // A favourite is stored as a path, so the old path has to leave when the new one arrives, or
    // the list would keep an entry without a file.
    EXPECT_FALSE (model.favourites.contains (lead.getFullPathName()));
    EXPECT_TRUE (model.favouritesMode);
    EXPECT_EQ (selectedListFile(), leadSynth);

#if JUCE_LINUX
    // A delete that fails keeps the file a favourite.
    selectRow (pad);
    {
        PresetTrash::setTrashMover ([] (const juce::File&) { return false; });
        // With the trash refusing and the folder read-only, the delete has no way left and must
        // report a failure. The lock ends with this block, because deleting Pad further down needs
        // Live to be writable again.
        const FileFaults::ScopedUnwritableFolder locked (root.getChildFile ("Live"));
        if (! locked.isUnwritable())
            GTEST_SKIP() << "this process can write into read-only folders";
        browser->deleteSelected();
        // Gives up the refusing mover, so that the next delete can succeed.
        PresetTrash::setTrashMover ({});
    }
    EXPECT_EQ (warningsSoFar(), "Delete Preset | Could not delete preset.");
    EXPECT_TRUE (pad.existsAsFile());
    EXPECT_TRUE (model.favourites.contains (pad.getFullPathName()));
    EXPECT_TRUE (model.favouritesMode);
#endif

    // Deleted from the favourites view: gone from the favourites, and the
    // list shows the folder listed before.
    browser->showFolder (FavoritesTreeItem::favouritesFolder());
    selectRow (pad);
    browser->deleteSelected();
    EXPECT_FALSE (pad.exists());
    EXPECT_FALSE (model.favourites.contains (pad.getFullPathName()));
    EXPECT_TRUE (model.favourites.contains (leadSynth.getFullPathName()));
    EXPECT_FALSE (model.favouritesMode);
    EXPECT_EQ (model.folder, root.getChildFile ("Live"));
    EXPECT_EQ (warningsSoFar(), "");

    // What the next browser reads from the settings file.
    browser.reset();
    // The old browser is destroyed first; assignment alone would build the new one while the old
    // one still exists. What the new browser knows therefore comes from storage.
    browser = std::make_unique<MPresetManager> (*processor);
    EXPECT_EQ (parts().listModel.favourites, juce::StringArray { leadSynth.getFullPathName() });
}

TEST_F (PresetRenameAndDeleteTest, QuestionsActOnWhatTheyNamedWhenAsked)
{
    const auto lead = writePreset ("Lead.K48Preset", 2.0f);
    const auto pad = writePreset ("Pad.K48Preset", 3.0f);
    showFolder();
    selectRow (lead);
    browser->onDeleteClicked();
    ASSERT_EQ (parts().deletePanel.message, "Delete preset 'Lead'?");

    // The rows shift under the open question.
    writePreset ("Alpha.K48Preset", 1.0f);
    // Alpha sorts ahead of Lead, so Lead's row number changes, and Pad is selected next. A delete
    // that went by row or by the current selection would now hit the wrong file.
    showFolder();
    selectRow (pad);
    // Makes sure the panel is open, whatever the new listing did to it, so that the confirm
    // answers the earlier question.
    parts().deletePanel.setVisible (true);
    parts().deletePanel.onConfirm();
    EXPECT_FALSE (lead.exists());
    EXPECT_TRUE (pad.existsAsFile());

    // Rename: the name given answers the question about the preset selected
    // when the panel opened.
    selectRow (pad);
    browser->onRenameClicked();
    ASSERT_TRUE (parts().renamePanel.isVisible());
    // The editor starts with the bare preset name, without the extension.
    EXPECT_EQ (parts().renamePanel.editor.getText(), "Pad");
    selectRow (root.getChildFile ("Alpha.K48Preset"));
    parts().renamePanel.onSave ("Pad Two");
    EXPECT_TRUE (root.getChildFile ("Pad Two.K48Preset").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("Alpha.K48Preset").existsAsFile());

    // A preset outside the root (a favourite edited by hand) is never deleted.
    const auto outside = root.getParentDirectory().getChildFile ("Outside.K48Preset");
    ASSERT_TRUE (outside.replaceWithText ("x"));
    // Added to the model by hand, since the folder listing covers the root only. The list box has
    // to be told through updateContent before the new row can be selected.
    parts().listModel.files.add (outside);
    parts().fileList.updateContent();
    selectRow (outside);
    browser->deleteSelected();
    EXPECT_TRUE (outside.existsAsFile());
    outside.deleteFile();
    EXPECT_EQ (warningsSoFar(), "");
}

TEST_F (PresetRenameAndDeleteTest, FolderRenameRefusesTakenNames)
{
    ASSERT_TRUE (root.getChildFile ("Live/Keys").createDirectory());
    ASSERT_TRUE (root.getChildFile ("Live/Pads").createDirectory());
    writePreset ("Live/Keys/Rhodes.K48Preset", 5.0f);
    showFolder ("Live/Keys");

    browser->renameSelected ("Pads");
    // Pads is a sibling of Keys: the new name is checked against the entries of the parent folder,
    // not of the folder being renamed.
    EXPECT_EQ (warningsSoFar(), "Rename Folder | A folder with that name already exists.");
    EXPECT_TRUE (root.getChildFile ("Live/Pads").isDirectory());
    EXPECT_TRUE (root.getChildFile ("Live/Keys/Rhodes.K48Preset").existsAsFile());

    // The favourites node's name in the root is taken.
    ASSERT_TRUE (root.getChildFile ("Drums").createDirectory());
    showFolder ("Drums");
    // The name is refused although no such folder exists on disk, and the last check of this step
    // shows that none was made.
    browser->renameSelected ("fav");
    EXPECT_EQ (warningsSoFar(), "Rename Folder | A folder with that name already exists.");
    EXPECT_TRUE (root.getChildFile ("Drums").isDirectory());
    EXPECT_FALSE (root.getChildFile ("fav").exists());

    showFolder ("Live/Keys");
    // Cleaning drops the tilde, the slash and the closing dot and leaves "E-Pianos", so the folder
    // stays in Live and does not end up in the home folder.
    browser->renameSelected ("~/E-Pianos.");
    EXPECT_EQ (warningsSoFar(), "");
    EXPECT_TRUE (root.getChildFile ("Live/E-Pianos/Rhodes.K48Preset").existsAsFile());
    // The renamed folder was the listed one, so the list has to follow it to the new path.
    EXPECT_EQ (parts().listModel.folder, root.getChildFile ("Live/E-Pianos"));
    EXPECT_EQ (listed(), "Rhodes");
}

TEST_F (PresetRenameAndDeleteTest, RenameKeepsTheDotsOfTheTypedNameAndRefusesTheDefaultName)
{
    const auto loud = writePreset ("Live/Loud.K48Preset", 2.0f);
    showFolder ("Live");
    browser->loadPresetFile (loud);

    struct Case
    {
        const char* typed;
        const char* file; // the name on disk afterwards
        const char* warning;
    };
    const char* const reserved = "Rename Preset | The name 'Default' belongs to the Default Preset. Please choose another name.";
    // The cases build on each other: a refused one keeps the name set before it, which is why
    // "Master -14 LUFS v1.2" stays through four refusals. The reserved name is compared after
    // cleaning and in any letter case, but only as a whole, so "Default 2.1" passes.
    const Case cases[] = {
        { "Loud 3.5 dB", "Loud 3.5 dB", "" },
        { "Master -14 LUFS v1.2", "Master -14 LUFS v1.2", "" },
        { "default", "Master -14 LUFS v1.2", reserved },
        { "DEFAULT", "Master -14 LUFS v1.2", reserved },
        { "Default", "Master -14 LUFS v1.2", reserved },
        { " Default. ", "Master -14 LUFS v1.2", reserved },
        { "Default 2.1", "Default 2.1", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Live holds a single preset throughout, so the first hit is the one under test whatever
        // it is called by now.
        selectRow (root.getChildFile ("Live").findChildFiles (juce::File::findFiles, false, "*.K48Preset")[0]);
        browser->renameSelected (c.typed);
        EXPECT_EQ (warningsSoFar(), c.warning);
        const auto renamed = root.getChildFile ("Live").getChildFile (juce::String (c.file) + ".K48Preset");
        EXPECT_TRUE (renamed.existsAsFile());
        EXPECT_NEAR (driveIn (renamed), 2.0f, 0.01f);
        EXPECT_EQ (listed(), c.file);
        EXPECT_EQ (title(), c.file);
        // The renamed preset is the loaded one, so the recorded name follows it, and after a
        // refusal it stays at the last accepted name.
        EXPECT_EQ (recordedName(), "Live" + sep() + c.file);
    }
    // Hidden files count here too, so a leftover from any of the renames would show.
    EXPECT_EQ (root.getChildFile ("Live").getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetRenameAndDeleteTest, FavouritesBelowARenamedOrMovedFolderFollowIt)
{
    const auto pad = writePreset ("Live/Deep/Pad.K48Preset", 1.0f);
    const auto far = writePreset ("Live/Deep/Deeper/Far.K48Preset", 2.0f);
    writePreset ("Live/Lead.K48Preset", 3.0f);
    // "Lives" begins with the letters of "Live", so a plain text prefix test on the paths would
    // wrongly carry this favourite along.
    const auto other = writePreset ("Lives/Other.K48Preset", 4.0f);
    auto& model = parts().listModel;
    model.addFavourite (far);
    model.addFavourite (other);

    // This browser's model does not know of the star on Pad, so the rename below has to pick it up
    // from the stored settings.
    starInAnotherInstance (pad);

    // Live renamed: two levels above Far.
    showFolder ("Live");
    browser->renameSelected ("Stage");
    const auto stage = root.getChildFile ("Stage");
    ASSERT_TRUE (stage.getChildFile ("Deep/Deeper/Far.K48Preset").existsAsFile());
    // Changed paths go to the end of the list: Far was added before Other, but after the rename
    // Other comes first, followed by Far and Pad.
    const juce::StringArray afterRename { other.getFullPathName(),
                                          stage.getChildFile ("Deep/Deeper/Far.K48Preset").getFullPathName(),
                                          stage.getChildFile ("Deep/Pad.K48Preset").getFullPathName() };
    EXPECT_EQ (model.favourites, afterRename);
    EXPECT_EQ (storedFavourites(), afterRename);
    browser->showFolder (FavoritesTreeItem::favouritesFolder());
    // The view is sorted by name, independent of the stored order.
    EXPECT_EQ (listed(), "Far, Other, Pad");

    // Stage/Deep moved into Lives by a drop in the tree.
    browser->rebuildTree (root);
    auto* lives = browser->findItemForFolder (parts().superRootItem, root.getChildFile ("Lives"));
    ASSERT_NE (lives, nullptr);
    const juce::DragAndDropTarget::SourceDetails fromTree (
        DragDescriptions::makeDirDragDescription (stage.getChildFile ("Deep")), &parts().folderTree, {});
    ASSERT_TRUE (lives->isInterestedInDragSource (fromTree));
    lives->itemDropped (fromTree, 0);
    // Runs whatever the drop left in the message queue before the results are checked.
    WidgetTestSupport::deliverPendingMessages();
    ASSERT_TRUE (root.getChildFile ("Lives/Deep/Deeper/Far.K48Preset").existsAsFile());
    const juce::StringArray afterMove { other.getFullPathName(),
                                        root.getChildFile ("Lives/Deep/Deeper/Far.K48Preset").getFullPathName(),
                                        root.getChildFile ("Lives/Deep/Pad.K48Preset").getFullPathName() };
    EXPECT_EQ (model.favourites, afterMove);
    EXPECT_EQ (storedFavourites(), afterMove);
    EXPECT_EQ (warningsSoFar(), "");

    // A copy leaves the favourites where they are.
    {
        // With shift held, a drop copies instead of moving. The block limits this to the one drop.
        PresetTreeTestSupport::ShiftHeld shift;
        auto* presetRoot = browser->findItemForFolder (parts().superRootItem, root);
        const juce::DragAndDropTarget::SourceDetails copied (
            DragDescriptions::makeDirDragDescription (root.getChildFile ("Lives/Deep")), &parts().folderTree, {});
        presetRoot->itemDropped (copied, 0);
        WidgetTestSupport::deliverPendingMessages();
    }
    EXPECT_TRUE (root.getChildFile ("Deep/Pad.K48Preset").existsAsFile());
    // The copy of Pad exists in a second place now, yet the stored list is the same as before: a
    // copy brings no star of its own.
    EXPECT_EQ (storedFavourites(), afterMove);
}

TEST_F (PresetRenameAndDeleteTest, FavouritesFollowPresetsMovedByADropOrRenamed)
{
    const auto lead = writePreset ("Live/Lead.K48Preset", 1.0f);
    const auto pad = writePreset ("Live/Pad.K48Preset", 2.0f);
    const auto keys = writePreset ("Live/Keys.K48Preset", 3.0f);
    writePreset ("Stage/Other.K48Preset", 4.0f);
    auto& model = parts().listModel;
    model.addFavourite (lead);
    starInAnotherInstance (pad);

    // Lead and Pad dragged from the list onto Stage in the tree.
    browser->rebuildTree (root);
    auto* stageItem = browser->findItemForFolder (parts().superRootItem, root.getChildFile ("Stage"));
    ASSERT_NE (stageItem, nullptr);
    const juce::DragAndDropTarget::SourceDetails fromList (
        DragDescriptions::makeFilesDragDescription ({ lead, pad }), &parts().fileList, {});
    ASSERT_TRUE (stageItem->isInterestedInDragSource (fromList));
    // One drop has to carry over both kinds of star: Lead's, which this browser gave, and Pad's,
    // which only the stored settings hold so far.
    stageItem->itemDropped (fromList, 0);
    WidgetTestSupport::deliverPendingMessages();
    const auto movedLead = root.getChildFile ("Stage/Lead.K48Preset");
    const auto movedPad = root.getChildFile ("Stage/Pad.K48Preset");
    ASSERT_TRUE (movedLead.existsAsFile());
    ASSERT_TRUE (movedPad.existsAsFile());
    EXPECT_EQ (warningsSoFar(), "");
    // Joining the paths compares the order as well as the content.
    EXPECT_EQ (model.favourites.joinIntoString ("\n"), pathsOf ({ movedLead, movedPad }).joinIntoString ("\n"));
    EXPECT_EQ (storedFavourites().joinIntoString ("\n"), pathsOf ({ movedLead, movedPad }).joinIntoString ("\n"));
    browser->showFolder (FavoritesTreeItem::favouritesFolder());
    EXPECT_EQ (listed(), "Lead, Pad");

    // A copy back is another preset: the star stays with the one it was given.
    {
        PresetTreeTestSupport::ShiftHeld shift;
        browser->rebuildTree (root);
        auto* liveItem = browser->findItemForFolder (parts().superRootItem, root.getChildFile ("Live"));
        ASSERT_NE (liveItem, nullptr);
        const juce::DragAndDropTarget::SourceDetails copied (
            DragDescriptions::makeFilesDragDescription ({ movedLead }), &parts().fileList, {});
        liveItem->itemDropped (copied, 0);
        WidgetTestSupport::deliverPendingMessages();
    }
    // The copy lands on the very path Lead had while it was a favourite, and must not become one
    // again because of that.
    EXPECT_TRUE (lead.existsAsFile());
    EXPECT_EQ (storedFavourites().joinIntoString ("\n"), pathsOf ({ movedLead, movedPad }).joinIntoString ("\n"));

    // A rename takes along a star that another instance gave since.
    starInAnotherInstance (keys);
    showFolder ("Live");
    selectRow (keys);
    browser->renameSelected ("Keys Two");
    const auto keysTwo = root.getChildFile ("Live/Keys Two.K48Preset");
    ASSERT_TRUE (keysTwo.existsAsFile());
    EXPECT_EQ (storedFavourites().joinIntoString ("\n"), pathsOf ({ movedLead, movedPad, keysTwo }).joinIntoString ("\n"));
    // The model was never told of the star on Keys; after the rename it knows the preset under its
    // new path.
    EXPECT_TRUE (model.isFavourite (keysTwo));
}
