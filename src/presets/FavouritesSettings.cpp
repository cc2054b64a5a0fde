#include "presets/FavouritesSettings.h"

#include "processor/Identifiers.h"

juce::String FavouritesSettings::favouritesKey()
{
    return "favoritePresets";
}

juce::PropertiesFile::Options FavouritesSettings::options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = productName + "_Presets";
    o.filenameSuffix = "settings";
    o.folderName = "Quorvan/" + productFolderName;
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 200;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

juce::File FavouritesSettings::file()
{
    const auto o = options();
#if JUCE_MAC || JUCE_IOS
    return o.getDefaultFile();
#else
    // The framework's own default on Linux puts the file in a dot folder of
    // the home folder; the user's application-data folder is where the other
    // systems keep it, so the same place is named explicitly.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (o.folderName)
        .getChildFile (o.applicationName + "." + o.filenameSuffix);
#endif
}

std::unique_ptr<juce::PropertiesFile> FavouritesSettings::open()
{
    return std::make_unique<juce::PropertiesFile> (file(), options());
}

juce::StringArray FavouritesSettings::parse (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);
    lines.removeEmptyStrings (true);
    lines.removeDuplicates (true);
    return lines;
}

juce::String FavouritesSettings::join (const juce::StringArray& favourites)
{
    return favourites.joinIntoString ("\n");
}

juce::StringArray FavouritesSettings::readStored (juce::PropertiesFile& settings)
{
    settings.saveIfNeeded();
    if (settings.needsToBeSaved() || ! settings.getFile().existsAsFile())
        return parse (settings.getValue (favouritesKey()));

    // A second reader of the same file, so this object's own copy of the
    // other keys stays as it is; it never writes.
    juce::PropertiesFile::Options readOnly;
    readOnly.doNotSave = true;
    const juce::PropertiesFile onDisk (settings.getFile(), readOnly);
    return parse (onDisk.getValue (favouritesKey()));
}

juce::StringArray FavouritesSettings::applyChanges (juce::StringArray stored, const juce::StringArray& before,
                                                    const juce::StringArray& after)
{
    for (const auto& entry : before)
        if (! after.contains (entry))
            stored.removeString (entry, true);

    for (const auto& entry : after)
        if (! before.contains (entry) && ! stored.contains (entry))
            stored.add (entry);

    return stored;
}
