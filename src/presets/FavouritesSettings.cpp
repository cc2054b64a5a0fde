#include "presets/FavouritesSettings.h"

#include "processor/Identifiers.h"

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
    return o;
}

juce::File FavouritesSettings::file()
{
    const auto o = options();
   #if JUCE_LINUX || JUCE_BSD
    return juce::File ("~/.config").getChildFile (o.folderName).getChildFile (o.applicationName + "." + o.filenameSuffix);
   #else
    return o.getDefaultFile();
   #endif
}

std::unique_ptr<juce::PropertiesFile> FavouritesSettings::open()
{
    return std::make_unique<juce::PropertiesFile> (file(), options());
}
