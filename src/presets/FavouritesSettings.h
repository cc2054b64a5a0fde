#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The favourites settings file that every instance shares, in the user's
// application-data folder. (Small first form; the full factory lands
// separately.)
namespace FavouritesSettings
{
juce::PropertiesFile::Options options();
juce::File file();
std::unique_ptr<juce::PropertiesFile> open();
} // namespace FavouritesSettings
