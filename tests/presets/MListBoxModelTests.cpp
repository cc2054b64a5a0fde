#include <gtest/gtest.h>

#include "presets/DragDescriptions.h"
#include "presets/FavouritesSettings.h"
#include "presets/PresetTreeTestSupport.h"

using namespace PresetTreeTestSupport;

namespace
{
juce::StringArray listOf (std::initializer_list<juce::String> items)
{
    juce::StringArray result;
    for (const auto& item : items)
        result.add (item);
    return result;
}

juce::StringArray baseNames (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& f : files)
        names.add (f.getFileNameWithoutExtension());
    return names;
}

// A settings file of its own for each test, with the browser's options.
struct FavouritesFile
{
    explicit FavouritesFile (const juce::File& folder) : file (folder.getChildFile ("favourites.settings")) {}

    std::unique_ptr<juce::PropertiesFile> open() const
    {
        return std::make_unique<juce::PropertiesFile> (file, FavouritesSettings::options());
    }

    void store (const juce::String& value) const
    {
        auto settings = open();
        settings->setValue (FavouritesSettings::favouritesKey(), value);
        ASSERT_TRUE (settings->save());
    }

    juce::String storedValue() const
    {
        return open()->getValue (FavouritesSettings::favouritesKey());
    }

    const juce::File file;
};

// A click at a point of a row, as the list box passes it to its model.
void clickRow (MListBox& list, MListBoxModel& model, int row, juce::Point<int> inRow)
{
    const int rh = list.getRowHeight();
    const juce::Point<int> at (inRow.x, row * rh + inRow.y);
    model.listBoxItemClicked (row, WidgetTestSupport::mouseAt (list, at, juce::ModifierKeys::leftButtonModifier));
}
} // namespace

TEST (FavouritesSettingsFile, LivesInTheUsersApplicationDataFolderAsXml)
{
    const auto expected = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Quorvan/K48 Vorl/K48 Vorl_Presets.settings");
    EXPECT_EQ (FavouritesSettings::file().getFullPathName(), expected.getFullPathName());
    // The test main points the application-data folder into the temporary home.
    EXPECT_TRUE (FavouritesSettings::file().isAChildOf (juce::File::getSpecialLocation (juce::File::userHomeDirectory)));

    const auto o = FavouritesSettings::options();
    EXPECT_EQ (o.millisecondsBeforeSaving, 200);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (o.commonToAllUsers);
    EXPECT_FALSE (o.ignoreCaseOfKeyNames);
}

TEST (MListBoxModel, ListsPresetsDefaultFirstThenByNameAndNeverDotNames)
{
    TemporaryPresetTree tree;
    tree.preset ("b");
    tree.preset ("A");
    tree.preset ("Default");
    tree.preset (".x");
    tree.file ("notes.txt");
    tree.file ("Upper.K48PRESET");
    tree.preset ("Sub/inside");
    tree.preset ("c10");
    tree.preset ("c9");

    MListBoxModel model;
    model.setFolder (tree.root);
    // compareIgnoreCase, not the tree's natural order: "c10" before "c9".
    EXPECT_EQ (baseNames (model.files).joinIntoString (","), "Default,A,b,c10,c9,Upper");
    EXPECT_FALSE (model.favouritesMode);
    EXPECT_EQ (model.getNumRows(), 6);

    // A preset whose base name is DEFAULT is the Default preset.
    TemporaryPresetTree other;
    other.preset ("zeta");
    other.preset ("DEFAULT");
    model.setFolder (other.root);
    EXPECT_EQ (baseNames (model.files).joinIntoString (","), "DEFAULT,zeta");

    model.setFolder (tree.root.getChildFile ("missing"));
    EXPECT_TRUE (model.files.isEmpty());
    EXPECT_EQ (model.folder, tree.root.getChildFile ("missing"));
}

TEST (MListBoxModel, RowLookupsAreExact)
{
    TemporaryPresetTree tree;
    const auto a = tree.preset ("A");
    MListBoxModel model;
    model.setFolder (tree.root);

    EXPECT_EQ (model.indexOfFile (a), 0);
    EXPECT_EQ (model.indexOfFile (tree.root.getChildFile ("a" + presetExtension)), -1);
    EXPECT_EQ (model.getFileForRow (0), a);
    EXPECT_EQ (model.getFileForRow (-1), juce::File());
    EXPECT_EQ (model.getFileForRow (1), juce::File());
}

TEST (MListBoxModel, SortByBaseNameIgnoresCaseAndFolders)
{
    const juce::File base ("/tmp/sorting");
    const auto sorted = MListBoxModel::sortByBaseName ({ base.getChildFile ("z/beta.K48Preset"),
                                                         base.getChildFile ("Alpha.K48Preset"),
                                                         base.getChildFile ("a/gamma.K48Preset"),
                                                         base.getChildFile ("ALPHA2.K48Preset") });
    EXPECT_EQ (baseNames (sorted).joinIntoString (","), "Alpha,ALPHA2,beta,gamma");

    // Favourites from different folders may share a base name: they keep
    // their stored order.
    const auto same = MListBoxModel::sortByBaseName ({ base.getChildFile ("z/Init.K48Preset"),
                                                       base.getChildFile ("b/init.K48Preset"),
                                                       base.getChildFile ("Bass.K48Preset"),
                                                       base.getChildFile ("a/Init.K48Preset") });
    juce::StringArray folders;
    for (const auto& f : same)
        folders.add (f.getParentDirectory().getFileName());
    EXPECT_EQ (folders.joinIntoString (","), "sorting,z,b,a");
    EXPECT_EQ (MListBoxModel::sortByBaseName ({}).size(), 0);
}

TEST (MListBoxModel, FavouritesRoundTripThroughTheSettingsFile)
{
    TemporaryPresetTree tree;
    const auto a = tree.preset ("A");
    const auto b = tree.preset ("Sub/B");
    const auto sameName = tree.preset ("Other/B");
    const auto defaultPreset = tree.preset ("Sub/Default");
    const auto missing = tree.root.getChildFile ("Gone" + presetExtension);
    const auto folder = tree.folder ("Folder" + presetExtension);
    const auto text = tree.file ("notes.txt");

    FavouritesFile favourites (tree.root);
    const auto upperB = b.getFullPathName().toUpperCase();
    favourites.store (b.getFullPathName() + "\r\n" + upperB + "\n\n   \n" + a.getFullPathName() + "\r"
                      + missing.getFullPathName() + "\n" + folder.getFullPathName() + "\n" + text.getFullPathName()
                      + "\n  " + sameName.getFullPathName() + "\n" + sameName.getFullPathName() + "\n"
                      + defaultPreset.getFullPathName());

    auto settings = favourites.open();
    MListBoxModel model;
    model.settingsFile = settings.get();
    model.loadFavourites();

    // Blank lines go, a path in other letter case counts once (the first
    // stays), a line with leading blanks stays as stored.
    EXPECT_EQ (model.favourites,
               listOf ({ b.getFullPathName(), a.getFullPathName(), missing.getFullPathName(),
                         folder.getFullPathName(), text.getFullPathName(),
                         "  " + sameName.getFullPathName(), sameName.getFullPathName(),
                         defaultPreset.getFullPathName() }));

    // Shown: existing preset files only, by name, a Default among them; two
    // presets of the same name in different folders both.
    model.setFavouritesMode (true);
    EXPECT_TRUE (model.favouritesMode);
    EXPECT_EQ (baseNames (model.files).joinIntoString (","), "A,B,B,Default");

    // Missing and unlisted entries stay stored; the file keeps its format.
    model.addFavourite (sameName);
    model.removeFavourite (a);
    const auto stored = favourites.storedValue();
    EXPECT_FALSE (stored.containsChar ('\r'));
    EXPECT_FALSE (stored.endsWithChar ('\n'));
    EXPECT_EQ (juce::StringArray::fromLines (stored),
               listOf ({ b.getFullPathName(), missing.getFullPathName(), folder.getFullPathName(),
                         text.getFullPathName(), "  " + sameName.getFullPathName(),
                         sameName.getFullPathName(), defaultPreset.getFullPathName() }));

    // A file deleted behind the browser's back leaves the view, not the file.
    ASSERT_TRUE (b.deleteFile());
    model.setFavouritesMode (true);
    EXPECT_EQ (baseNames (model.files).joinIntoString (","), "B,Default");
    EXPECT_TRUE (model.favourites.contains (b.getFullPathName()));

    model.setFavouritesMode (false);
    EXPECT_FALSE (model.favouritesMode);
}

TEST (MListBoxModel, TwoInstancesEachAddingAFavouriteKeepBoth)
{
    TemporaryPresetTree tree;
    const auto a = tree.preset ("A");
    const auto b = tree.preset ("B");
    const auto c = tree.preset ("C");
    FavouritesFile favourites (tree.root);
    favourites.store (c.getFullPathName());

    // Both open before either changes anything, as two plug-in windows do.
    auto firstSettings = favourites.open();
    auto secondSettings = favourites.open();
    MListBoxModel first, second;
    first.settingsFile = firstSettings.get();
    second.settingsFile = secondSettings.get();
    first.loadFavourites();
    second.loadFavourites();

    first.addFavourite (a);
    second.addFavourite (b);
    second.removeFavourite (c);
    first.addFavourite (b); // already there since the second added it

    firstSettings.reset();
    secondSettings.reset();
    EXPECT_EQ (juce::StringArray::fromLines (favourites.storedValue()),
               listOf ({ a.getFullPathName(), b.getFullPathName() }));

    // Each instance's list is what it stored last.
    EXPECT_EQ (first.favourites, listOf ({ a.getFullPathName(), b.getFullPathName() }));
}

TEST (MListBoxModel, FavouritesWithoutASettingsFileLiveInMemory)
{
    TemporaryPresetTree tree;
    const auto a = tree.preset ("A");
    MListBoxModel model;
    model.loadFavourites();
    EXPECT_TRUE (model.favourites.isEmpty());
    model.addFavourite (a);
    model.addFavourite (a);
    EXPECT_EQ (model.favourites, juce::StringArray (a.getFullPathName()));
    model.moveFavourites (a, tree.root.getChildFile ("A2" + presetExtension));
    EXPECT_EQ (model.favourites, juce::StringArray (tree.root.getChildFile ("A2" + presetExtension).getFullPathName()));
}

TEST (MListBoxModel, StarClickTogglesTheFavouriteAndOtherClicksSelect)
{
    TemporaryPresetTree tree;
    const auto a = tree.preset ("A");
    const auto b = tree.preset ("B");
    FavouritesFile favourites (tree.root);
    // B is stored in other letter case: its row's star is empty.
    favourites.store (b.getFullPathName().toUpperCase());
    auto settings = favourites.open();

    MListBox list ("File List");
    MListBoxModel model;
    model.settingsFile = settings.get();
    model.loadFavourites();
    model.setFolder (tree.root);
    list.setModel (&model);
    model.listBox = &list;
    list.setBounds (0, 0, 200, 200);
    list.setRowHeight (40);

    juce::Array<juce::File> changed, clicked;
    model.onFavouritesChanged = [&] (const juce::File& f) { changed.add (f); };
    model.onFileClicked = [&] (const juce::File& f) { clicked.add (f); };

    // Row height 40: margin 5, a 30-unit star square.
    EXPECT_EQ (MListBoxModel::starArea (40), juce::Rectangle<int> (5, 5, 30, 30));
    EXPECT_EQ (MListBoxModel::starArea (8), juce::Rectangle<int> (2, 2, 14, 14));

    clickRow (list, model, 0, { 6, 6 });
    EXPECT_TRUE (model.isFavourite (a));
    EXPECT_EQ (changed, juce::Array<juce::File> ({ a }));
    EXPECT_TRUE (clicked.isEmpty());

    clickRow (list, model, 1, { 34, 34 });
    EXPECT_TRUE (model.isFavourite (b));
    // Both spellings of B now stored; the next load keeps the first.
    model.loadFavourites();
    EXPECT_FALSE (model.isFavourite (b));

    // A filled star removes the path in every letter case.
    clickRow (list, model, 0, { 20, 20 });
    EXPECT_FALSE (model.isFavourite (a));
    EXPECT_FALSE (model.favourites.contains (a.getFullPathName(), true));

    // Outside the star: the row is selected and reported.
    clickRow (list, model, 1, { 35, 20 });
    EXPECT_EQ (clicked, juce::Array<juce::File> ({ b }));
    EXPECT_EQ (list.getSelectedRow (0), 1);
    EXPECT_EQ (changed.size(), 3);

    list.setModel (nullptr);
    settings.reset();
    // The reload kept the first spelling only, and so does the file since.
    EXPECT_EQ (favourites.storedValue(), b.getFullPathName().toUpperCase());
}

TEST (MListBoxModel, RowsPaintTheStarFilledOnlyForFavourites)
{
    TemporaryPresetTree tree;
    const auto a = tree.preset ("A");
    MListBoxModel model;
    model.setFolder (tree.root);

    const auto starPixels = [&] {
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        model.paintListBoxItem (0, g, 200, 40, false);
        int yellow = 0;
        for (int y = 5; y < 35; ++y)
            for (int x = 5; x < 35; ++x)
                yellow += image.getPixelAt (x, y) == juce::Colour (0xffffff00) ? 1 : 0;
        return yellow;
    };

    EXPECT_EQ (starPixels(), 0);
    model.addFavourite (a);
    EXPECT_GT (starPixels(), 100);

    // A row past the end draws nothing.
    juce::Image image (juce::Image::ARGB, 50, 20, true);
    juce::Graphics g (image);
    model.paintListBoxItem (1, g, 50, 20, true);
    EXPECT_TRUE (image.getPixelAt (10, 10).isTransparent());
}

TEST (MListBoxModel, DragDescriptionNamesTheSelectedPresetsOrNothing)
{
    TemporaryPresetTree tree;
    const auto a = tree.preset ("A");
    const auto b = tree.preset ("B");
    MListBoxModel model;
    model.setFolder (tree.root);

    juce::SparseSet<int> rows;
    rows.addRange ({ 0, 2 });
    rows.addRange ({ 7, 9 });
    juce::Array<juce::File> dragged;
    ASSERT_TRUE (DragDescriptions::parseFilesDragDescription (model.getDragSourceDescription (rows), dragged));
    EXPECT_EQ (dragged, juce::Array<juce::File> ({ a, b }));

    EXPECT_TRUE (model.getDragSourceDescription ({}).isVoid());
    model.files.add (tree.file ("notes.txt"));
    rows.addRange ({ 2, 3 });
    EXPECT_TRUE (model.getDragSourceDescription (rows).isVoid());
}

TEST (MListBox, ConsumesEveryKeyAndDrawsOnlyItsFrame)
{
    MListBox list ("File List");
    EXPECT_EQ (list.getName(), "File List");
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));

    int calls = 0;
    list.onKeyPress = [&] (const juce::KeyPress&) { ++calls; return false; };
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (calls, 1);

    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::black);
    list.setBounds (0, 0, 100, 60);
    const auto image = list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (image.getPixelAt (50, 30).isTransparent());
    const auto left = image.getPixelAt (0, 30);
    EXPECT_NEAR (left.getRed(), 0xd3, 2);
    EXPECT_GT (left.getAlpha(), 0x60);
    // The right edge of the frame lies outside the list.
    EXPECT_TRUE (image.getPixelAt (99, 30).isTransparent());
}

TEST (MListBox, DraggedRowsLookLikeTheSelectedRowsOnTheThemesBackground)
{
    TemporaryPresetTree tree;
    tree.preset ("A");
    tree.preset ("B");
    tree.preset ("C");
    PhosphorTheme theme;
    MListBoxModel model;
    model.theme = &theme;
    model.setFolder (tree.root);
    MListBox list ("File List");
    list.theme = &theme;
    list.setModel (&model);
    list.setRowHeight (20);
    list.setBounds (0, 0, 200, 100);
    list.updateContent();

    juce::SparseSet<int> rows;
    rows.addRange ({ 1, 3 });
    int x = -1, y = -1;
    const auto snapshot = list.createSnapshotOfRows (rows, x, y);
    const auto image = snapshot.getImage();
    EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (0, 20));
    EXPECT_EQ (snapshot.getScaledBounds().toNearestInt(), juce::Rectangle<int> (0, 0, 200, 40));

    // Opaque everywhere: a drag image on a screen without see-through windows
    // is drawn over white, which would show through.
    for (int py = 0; py < image.getHeight(); ++py)
        for (int px = 0; px < image.getWidth(); ++px)
            ASSERT_EQ (image.getPixelAt (px, py).getAlpha(), 0xff) << px << ", " << py;

    // Away from the star, the name and the frame: the selection's amber fill
    // over the theme's background, as the list shows a selected row.
    const auto selectedRow = theme.getBackgroundColour().overlaidWith (theme.colourForLevel (0.85f).withAlpha ((juce::uint8) 0x66));
    const auto inside = image.getPixelAt (image.getWidth() - 20, image.getHeight() / 4);
    EXPECT_NEAR (inside.getRed(), selectedRow.getRed(), 3);
    EXPECT_NEAR (inside.getGreen(), selectedRow.getGreen(), 3);
    EXPECT_NEAR (inside.getBlue(), selectedRow.getBlue(), 3);

    list.setModel (nullptr);
}
