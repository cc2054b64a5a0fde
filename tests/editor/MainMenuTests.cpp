/*
 * Exercises the editor's main menu from both ends: the popup that MainMenu::build returns, with
 * its ids and texts, and what the editor does when an id comes back through handleMenuResult. Most
 * fixture tests feed ids in directly, so no menu has to appear, and read the effects from the
 * recording launcher, the host listener, the processor and the preset files. The ids are the link
 * between the two halves and are written out in both, so renumbering an item means changing both.
 * Other tests cover the theme colours, the guide paths and the document URLs without an editor.
 * One test shows a real menu and is skipped without a display.
 */
#include <gtest/gtest.h>

#include "editor/MainMenu.h"
#include "editor/PluginEditorTestSupport.h"
#include "editor/UserGuides.h"
#include "support/StateFiles.h"

using namespace EditorTestSupport;
using namespace StateFiles;

namespace
{
// Copy of the item fields the tests compare. A vector of these can be counted and indexed, which
// the menu iterator can't.
struct MenuEntry
{
    int id;
    juce::String text;
    bool isSeparator;
    bool hasSubMenu;
};

// Lists one level of the menu in display order. Separators count as entries, and a submenu appears
// only as its parent item, so callers fetch it with subMenuOf and list it separately.
std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back ({ item.itemID, item.text, item.isSeparator, item.subMenu != nullptr });
        // These two checks run for each item of whatever menu is passed in, so a disabled or
        // ticked item fails the calling test even if that test never looks at it.
        EXPECT_TRUE (item.isEnabled) << item.text;
        EXPECT_FALSE (item.isTicked) << item.text;
    }
    return entries;
}

// Finds the first item with this text on the top level and returns its submenu. The pointer
// belongs to the menu, which must outlive it. Null means either that no item has the text or that
// the item has no submenu.
const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return it.getItem().subMenu.get();
    return nullptr;
}

struct MainMenuTest : EditorFixture
{
};
} // namespace

TEST (MainMenu, ItemsAndIds)
{
    juce::LookAndFeel_V4 laf;
    const auto menu = MainMenu::build (laf);

    const auto top = entriesOf (menu);
    // ASSERT rather than EXPECT, because the lines below index up to top[4] and would read past
    // the end of a shorter vector. The separator is one of the five.
    ASSERT_EQ (top.size(), 5u);
    EXPECT_EQ (top[0].id, 1);
    EXPECT_EQ (top[0].text, "About");
    EXPECT_TRUE (top[1].isSeparator);
    EXPECT_EQ (top[2].text, "Manuals");
    EXPECT_TRUE (top[2].hasSubMenu);
    EXPECT_EQ (top[3].id, 14);
    EXPECT_EQ (top[3].text, "Open Preset Folder");
    EXPECT_EQ (top[4].id, 15);
    EXPECT_EQ (top[4].text, "Set Default Size");

    const auto* manuals = subMenuOf (menu, "Manuals");
    ASSERT_NE (manuals, nullptr);
    const auto manualEntries = entriesOf (*manuals);
    // Quick Guides plus one submenu per language. The languages are looked up by text below, so
    // their order isn't pinned here.
    ASSERT_EQ (manualEntries.size(), 4u);
    EXPECT_EQ (manualEntries[0].id, 4);
    EXPECT_EQ (manualEntries[0].text, "Quick Guides");

    struct Language
    {
        const char* name;
        int dark, print;
    };
    // The ids run in pairs, dark before print: 8 and 9 for EN, 10 and 11 for DE, 12 and 13 for JA.
    // The guide test further down feeds the same numbers to handleMenuResult.
    for (const auto& language : { Language { "EN", 8, 9 }, Language { "DE", 10, 11 }, Language { "JA", 12, 13 } })
    {
        const auto* variants = subMenuOf (*manuals, language.name);
        ASSERT_NE (variants, nullptr) << language.name;
        const auto entries = entriesOf (*variants);
        ASSERT_EQ (entries.size(), 2u);
        EXPECT_EQ (entries[0].id, language.dark);
        EXPECT_EQ (entries[0].text, "Dark");
        EXPECT_EQ (entries[1].id, language.print);
        EXPECT_EQ (entries[1].text, "Print");
    }
}

TEST (MainMenu, ColoursFollowTheThemeAtEveryOpening)
{
    PhosphorTheme theme;
    juce::LookAndFeel_V4 laf;

    MainMenu::applyThemeColours (laf, theme);
    EXPECT_EQ (laf.findColour (juce::PopupMenu::backgroundColourId), theme.getBackgroundColour());
    EXPECT_EQ (laf.findColour (juce::PopupMenu::textColourId), theme.colourForLevel (0.7f));
    EXPECT_EQ (laf.findColour (juce::PopupMenu::headerTextColourId), theme.colourForLevel (0.85f));
    // The highlighted row swaps the normal pair: the text level 0.7 becomes the background, and
    // the theme background becomes the text.
    EXPECT_EQ (laf.findColour (juce::PopupMenu::highlightedBackgroundColourId), theme.colourForLevel (0.7f));
    EXPECT_EQ (laf.findColour (juce::PopupMenu::highlightedTextColourId), theme.getBackgroundColour());

    // A LookAndFeel stores plain colour values and doesn't follow the theme, so they have to be
    // written again after the theme changes.
    theme.setIntensity (0.2f);
    MainMenu::applyThemeColours (laf, theme);
    EXPECT_EQ (laf.findColour (juce::PopupMenu::textColourId), theme.colourForLevel (0.7f));
}

TEST (UserGuides, FileNamesBesideThePresetRoot)
{
    const auto root = PresetStore::getPresetRoot();
    const auto files = UserGuides::buildPaths (root);
    const auto folder = root.getParentDirectory().getChildFile ("User Guides");
    EXPECT_EQ (UserGuides::guidesFolder (root), folder);

    // The order matters, since paths are compared by index: the three dark guides (_D) come first,
    // then the three print ones. The menu ids alternate instead, so id 9 (EN print) belongs to
    // index 3 and id 10 (DE dark) to index 1.
    const char* names[] = { "K48 Vorl User Guide-EN_D.pdf", "K48 Vorl User Guide-DE_D.pdf",
                            "K48 Vorl User Guide-JA_D.pdf", "K48 Vorl User Guide-EN.pdf",
                            "K48 Vorl User Guide-DE.pdf", "K48 Vorl User Guide-JA.pdf" };
    // The bound comes from files, so names needs at least as many entries as buildPaths returns.
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ (files[i], folder.getChildFile (names[i]));

    EXPECT_TRUE (folder.getFullPathName().contains ("Quorvan"));
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "K48 Vorl");
}

TEST_F (MainMenuTest, GuideItemsOpenTheirFileOrReportItMissing)
{
    auto& e = openEditor();
    const auto folder = UserGuides::guidesFolder (PresetStore::getPresetRoot());

    struct Case
    {
        int item;
        const char* suffix;
    };
    // Ties each menu id to the end of its file name, for example 10 to "DE_D.pdf", the dark German
    // guide.
    const Case cases[] = { { 8, "EN_D.pdf" }, { 9, "EN.pdf" }, { 10, "DE_D.pdf" }, { 11, "DE.pdf" }, { 12, "JA_D.pdf" }, { 13, "JA.pdf" } };

    // No guides folder: every item opens the same dialog.
    for (const auto& c : cases)
        e.handleMenuResult (c.item);
    EXPECT_TRUE (launcher->documents.empty());
    // One dialog per click: a repeated miss is reported again rather than suppressed.
    ASSERT_EQ (launcher->dialogs.size(), 6u);
    for (const auto& dialog : launcher->dialogs)
    {
        // The title holds a dash outside ASCII. CharPointer_UTF8 is needed because juce::String
        // expects plain ASCII from a bare char pointer.
        EXPECT_EQ (dialog.title, juce::String (juce::CharPointer_UTF8 ("K48 Vorl \xe2\x80\x94 User Guide")));
        EXPECT_EQ (dialog.text, "User Guide PDF not found on this machine.\n\nRun the installer to stage the PDFs, "
                                "or place the files at:\nDocuments/Quorvan/K48 Vorl/User Guides/");
        EXPECT_EQ (dialog.contentBounds.getWidth(), 380);
        EXPECT_EQ (dialog.contentBounds.getHeight(), 180);
        EXPECT_EQ (dialog.background, e.theme.getBackgroundColour());
        EXPECT_EQ (dialog.textColour, e.theme.colourForLevel (0.85f));
        EXPECT_TRUE (dialog.escapeCloses);
        EXPECT_TRUE (dialog.nativeTitleBar);
        EXPECT_FALSE (dialog.resizable);
        EXPECT_TRUE (dialog.centredAroundNothing);
    }

    // With the guides in place: each item opens its own file.
    launcher->dialogs.clear();
    ASSERT_TRUE (folder.createDirectory());
    // The content is a token; the files only have to exist under the right names.
    for (const auto& c : cases)
        ASSERT_TRUE (folder.getChildFile (juce::String ("K48 Vorl User Guide-") + c.suffix).replaceWithText ("%PDF"));
    for (const auto& c : cases)
    {
        e.handleMenuResult (c.item);
        // Stops the test before back() is called on an empty vector, which would be undefined.
        ASSERT_FALSE (launcher->documents.empty());
        EXPECT_EQ (launcher->documents.back().getFileName(), juce::String ("K48 Vorl User Guide-") + c.suffix);
    }
    // The list was cleared before this pass, so empty means that none of the six clicks fell back
    // to the dialog.
    EXPECT_TRUE (launcher->dialogs.empty());

    // A folder in a guide's place counts as missing.
    const auto german = folder.getChildFile ("K48 Vorl User Guide-DE.pdf");
    // The file has to go first, as a directory can't be created under a name that a file already
    // holds.
    ASSERT_TRUE (german.deleteFile());
    ASSERT_TRUE (german.createDirectory());
    e.handleMenuResult (11);
    EXPECT_EQ (launcher->dialogs.size(), 1u);
}

TEST_F (MainMenuTest, QuickGuidePresetFolderAndDismissal)
{
    auto& e = openEditor();

    e.handleMenuResult (4);
    ASSERT_EQ (launcher->pages.size(), 1u);
    // toString (false) leaves out any query parameters, so only the address itself is compared.
    EXPECT_EQ (launcher->pages.front().toString (false), juce::String (K48_MAKER_WEBSITE) + "/k48_vorl_quick_guide/");

    // The preset root exists (the processor made the Default preset there).
    e.handleMenuResult (14);
    ASSERT_EQ (launcher->documents.size(), 1u);
    EXPECT_EQ (launcher->documents.front(), PresetStore::getPresetRoot());

    // With the folder gone, the same item must launch nothing: the count stays at the 1 from the
    // click before.
    ASSERT_TRUE (PresetStore::getPresetRoot().deleteRecursively());
    e.handleMenuResult (14);
    EXPECT_EQ (launcher->documents.size(), 1u);

    // A dismissed menu (0) and unused ids change nothing.
    const auto stateBefore = processor->valueTreeState.copyState().toXmlString();
    // Covers 0, the gaps between the ids in use (1, 4 and 8 to 15), the number just past them and
    // a negative one.
    for (const int result : { 0, 2, 3, 5, 6, 7, 16, -1 })
        e.handleMenuResult (result);
    // Comparing the whole tree as XML catches a change to any parameter or property in it, not
    // only the ones this test knows of.
    EXPECT_EQ (processor->valueTreeState.copyState().toXmlString(), stateBefore);
    EXPECT_EQ (launcher->pages.size(), 1u);
    EXPECT_TRUE (launcher->dialogs.empty());
    EXPECT_FALSE (e.aboutOverlay.isVisible());
    EXPECT_EQ (processor->hostDisplayUpdatePending, 0);
}

TEST_F (MainMenuTest, SetDefaultSizeRewritesTheTreeStoresTheSizeAndUpdatesTheHostOnce)
{
    const auto root = PresetStore::getPresetRoot();
    // A second default preset in a subfolder and in lower case, to show that the rewrite goes
    // below the root and ignores case. Its drive of 12 marks it, so a rewrite that copied the top
    // preset over it would show.
    const auto nested = root.getChildFile ("Mixes/default.K48Preset");
    write (nested, stateBlob (12.0f, {}));

    auto& e = openEditor();
    e.setSize (1000, 740);
    // Drops whatever was counted while the editor opened and resized, so the counts below belong
    // to the menu item alone.
    host.displayUpdates = 0;

    e.handleMenuResult (15);

    const auto topXml = readXml (root.getChildFile ("Default.K48Preset"));
    ASSERT_NE (topXml, nullptr);
    // The preset files hold the size as decimal text ("1000.0"), while the stored window entries
    // checked below hold it as a whole number ("1000").
    EXPECT_EQ (extraValue (*topXml, "qv_k48_wwidth"), "1000.0");
    EXPECT_EQ (extraValue (*topXml, "qv_k48_wheight"), "740.0");
    EXPECT_EQ (extraValue (*topXml, "qv_k48_presetname"), "Default");
    EXPECT_EQ (driveOf (*topXml), "0.0");

    const auto nestedXml = readXml (nested);
    ASSERT_NE (nestedXml, nullptr);
    EXPECT_EQ (driveOf (*nestedXml), "12.0");
    EXPECT_EQ (extraValue (*nestedXml, "qv_k48_wwidth"), "1000.0");

    EXPECT_EQ (entry (windowWidthKey).toString(), "1000");
    EXPECT_EQ (entry (windowHeightKey).toString(), "740");
    EXPECT_TRUE (launcher->warnings.empty());

    // One host display update on the next view tick, not more.
    EXPECT_EQ (processor->hostDisplayUpdatePending, 1);
    // The menu item only raises the pending flag. The host hears of it when refreshViewAndHost
    // runs, which the test calls itself in place of the timer.
    EXPECT_EQ (host.displayUpdates, 0);
    e.refreshViewAndHost();
    EXPECT_EQ (host.displayUpdates, 1);
    EXPECT_TRUE (host.lastDetails.latencyChanged);
    EXPECT_TRUE (host.lastDetails.parameterInfoChanged);
    EXPECT_TRUE (host.lastDetails.programChanged);
    EXPECT_FALSE (host.lastDetails.nonParameterStateChanged);
    // Two more ticks show that the first one used up the flag.
    e.refreshViewAndHost();
    e.refreshViewAndHost();
    EXPECT_EQ (host.displayUpdates, 1);
    EXPECT_EQ (processor->hostDisplayUpdatePending, 0);

    // A new instance loading the Default preset opens at the saved width.
    closeEditor();
    // Order matters here: the editor closes first because it refers to the processor, and the host
    // listener leaves the old processor before that is replaced.
    processor->removeListener (&host);
    processor = std::make_unique<PluginProcessor>();
    processor->addListener (&host);
    auto& reopened = openEditor();
    EXPECT_EQ (reopened.getWidth(), 1000);
    EXPECT_EQ (reopened.getHeight(), 740);
}

TEST_F (MainMenuTest, SetDefaultSizeWithoutADefaultPresetStillStoresTheSize)
{
    // Removing the presets before the editor opens leaves the item nothing to rewrite, so the
    // window entries must be stored independently of the presets.
    ASSERT_TRUE (PresetStore::getPresetRoot().deleteRecursively());
    auto& e = openEditor();
    e.setSize (900, 666);

    e.handleMenuResult (15);
    EXPECT_EQ ((int) entry (windowWidthKey), 900);
    EXPECT_EQ ((int) entry (windowHeightKey), 666);
    EXPECT_EQ (processor->hostDisplayUpdatePending, 1);
    // The item rewrites presets that exist; it doesn't create one.
    EXPECT_FALSE (PresetStore::getPresetRoot().getChildFile ("Default.K48Preset").exists());
}

TEST_F (MainMenuTest, MenuResultAfterTheEditorClosedDoesNothing)
{
    // The callback is made while the editor lives and run after it is gone, as happens when a
    // popup reports late. It therefore can't count on the editor still being there.
    auto callback = openEditor().makeMenuCallback();
    closeEditor();

    callback (MainMenu::defaultSizeId);
    callback (MainMenu::aboutId);
    EXPECT_EQ (processor->hostDisplayUpdatePending, 0);
}

TEST_F (MainMenuTest, ClosingTheWindowWhileTheMenuIsOpenIsSafe)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    juce::DocumentWindow window ("K48 Vorl", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setUsingNativeTitleBar (true);
    auto& e = openEditor();
    // The window doesn't own the editor, because the fixture destroys it in closeEditor. The true
    // argument makes the window take the editor's size.
    window.setContentNonOwned (&e, true);
    window.setVisible (true);
    pumpMessages (50);

    e.showMainMenu();
    pumpMessages (50);

    // The window closes with the menu still up; its result arrives afterwards.
    window.clearContentComponent();
    closeEditor();
    // Dismissed only after the editor is gone, which is the order under test.
    juce::PopupMenu::dismissAllActiveMenus();
    // Menu results arrive through the message loop, so without this wait the callback might not
    // run before the check.
    pumpMessages (100);
    EXPECT_EQ (processor->hostDisplayUpdatePending, 0);
}

TEST (DesktopLauncher, DocumentsGoToTheOpenerAsFileUrlsNeverAsPrograms)
{
    // Used only for its unique path, where a folder is created. The folder is deleted explicitly
    // at the end because TemporaryFile doesn't remove a folder with content.
    const juce::TemporaryFile temporary;
    const auto folder = temporary.getFile();
    ASSERT_TRUE (folder.createDirectory());

    // A guide that happens to carry the executable bit is still a document.
    const auto guide = folder.getChildFile ("K48 Vorl User Guide-EN.pdf");
    ASSERT_TRUE (guide.replaceWithText ("#!/bin/sh\nexit 1\n"));
    ASSERT_TRUE (guide.setExecutePermission (true));

    const auto url = SystemDesktopLauncher::urlForDocument (guide).toString (true);
    EXPECT_TRUE (url.startsWith ("file://")) << url;
    EXPECT_TRUE (url.endsWith ("/K48%20Vorl%20User%20Guide-EN.pdf")) << url;
    // Decoding the URL must give back the same file, so the escaping loses nothing.
    EXPECT_EQ (juce::URL (url).getLocalFile(), guide);

    // The shell the framework hands the URL to never sees a "$" or a quote.
    const auto odd = folder.getChildFile ("$(touch x) \"quoted\" `tick`");
    ASSERT_TRUE (odd.createDirectory());
    // A shell expands "$" and backticks even inside double quotes, so these characters must leave
    // here percent-encoded.
    const auto oddUrl = SystemDesktopLauncher::urlForDocument (odd).toString (true);
    EXPECT_FALSE (oddUrl.containsAnyOf ("$\"`")) << oddUrl;
    EXPECT_EQ (juce::URL (oddUrl).getLocalFile(), odd);

    ASSERT_TRUE (folder.deleteRecursively());
}
