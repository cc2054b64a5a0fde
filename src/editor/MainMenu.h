#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "theme/PhosphorTheme.h"

// The main menu behind the top strip's menu button: About, the manuals (the
// quick-guide page and the PDF guides in three languages, dark and print),
// the preset folder and "Set Default Size". The editor performs the chosen
// item; this builds and colours the menu.
namespace MainMenu
{
enum ItemId
{
    dismissedId = 0,
    aboutId = 1,
    quickGuideId = 4,
    englishDarkId = 8,
    englishPrintId = 9,
    germanDarkId = 10,
    germanPrintId = 11,
    japaneseDarkId = 12,
    japanesePrintId = 13,
    presetFolderId = 14,
    defaultSizeId = 15
};

// Colours the menu's look-and-feel from the theme as it is now.
void applyThemeColours (juce::LookAndFeel& menuLookAndFeel, const PhosphorTheme& theme);

// A guide language's sub-menu: "Dark" and "Print".
juce::PopupMenu addGuideVariantMenu (juce::LookAndFeel& menuLookAndFeel, int darkId, int printId);

// The whole menu with its "Manuals" sub-menu.
juce::PopupMenu build (juce::LookAndFeel& menuLookAndFeel);

// The quick-guide page on the maker's web site.
juce::URL quickGuidePage();
} // namespace MainMenu
