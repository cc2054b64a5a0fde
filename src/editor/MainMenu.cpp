/*
 * Builds the popup menu from nested sub-menus, colours its look-and-feel and forms the quick-guide
 * address. Nothing is shown or carried out here: the caller shows the menu and acts on the item id
 * it returns.
 */
#include "editor/MainMenu.h"

namespace MainMenu
{
void applyThemeColours (juce::LookAndFeel& menuLookAndFeel, const PhosphorTheme& theme)
{
    // Colours are stored as values, so a theme change reaches the menu only when this runs again.
    // The highlighted row inverts the normal one, with background-coloured text on a bright bar.
    const auto background = theme.getBackgroundColour();
    menuLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, background);
    menuLookAndFeel.setColour (juce::PopupMenu::textColourId, theme.colourForLevel (0.7f));
    menuLookAndFeel.setColour (juce::PopupMenu::headerTextColourId, theme.colourForLevel (0.85f));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, theme.colourForLevel (0.7f));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, background);
}

juce::PopupMenu addGuideVariantMenu (juce::LookAndFeel& menuLookAndFeel, int darkId, int printId)
{
    juce::PopupMenu variants;
    // The menu does not own the look-and-feel, which must outlive its use.
    variants.setLookAndFeel (&menuLookAndFeel);
    variants.addItem (darkId, "Dark");
    variants.addItem (printId, "Print");
    return variants;
}

juce::PopupMenu build (juce::LookAndFeel& menuLookAndFeel)
{
    juce::PopupMenu manuals;
    manuals.setLookAndFeel (&menuLookAndFeel);
    manuals.addItem (quickGuideId, "Quick Guides");
    manuals.addSubMenu ("EN", addGuideVariantMenu (menuLookAndFeel, englishDarkId, englishPrintId));
    manuals.addSubMenu ("DE", addGuideVariantMenu (menuLookAndFeel, germanDarkId, germanPrintId));
    manuals.addSubMenu ("JA", addGuideVariantMenu (menuLookAndFeel, japaneseDarkId, japanesePrintId));

    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    menu.addItem (aboutId, "About");
    menu.addSeparator();
    // addSubMenu takes its menu by value, so "Manuals" has to be complete by now; items added to
    // it later would not appear.
    menu.addSubMenu ("Manuals", manuals);
    menu.addItem (presetFolderId, "Open Preset Folder");
    menu.addItem (defaultSizeId, "Set Default Size");
    return menu;
}

juce::URL quickGuidePage()
{
    return juce::URL (juce::String (K48_MAKER_WEBSITE) + "/k48_vorl_quick_guide/");
}
} // namespace MainMenu
