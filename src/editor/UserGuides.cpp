/*
 * Locates the six guide PDFs, maps menu items to them and prepares the dialog for a missing one.
 * The preset root gives the guides folder, buildPaths() turns that into files, and
 * guideIndexForMenuItem() gives the index of one of them, which canOpen() can then check. The
 * order of fileSuffixes() ties these steps together, so the suffix list and the menu mapping must
 * change together.
 */
#include "editor/UserGuides.h"

#include "processor/Identifiers.h"

namespace UserGuides
{
const std::array<const char*, guideCount>& fileSuffixes()
{
    static const std::array<const char*, guideCount> suffixes { "EN_D.pdf", "DE_D.pdf", "JA_D.pdf",
                                                                "EN.pdf", "DE.pdf", "JA.pdf" };
    return suffixes;
}

juce::File guidesFolder (const juce::File& presetRoot)
{
    return presetRoot.getParentDirectory().getChildFile ("User Guides");
}

std::array<juce::File, guideCount> buildPaths (const juce::File& presetRoot)
{
    const auto folder = guidesFolder (presetRoot);
    std::array<juce::File, guideCount> files;
    for (size_t i = 0; i < files.size(); ++i)
        files[i] = folder.getChildFile (productFolderName + " User Guide-" + fileSuffixes()[i]);
    return files;
}

int guideIndexForMenuItem (int menuItemId) noexcept
{
    // The menu pairs dark and print for each language while the files are grouped by variant, so
    // item 11 gives index 4, the file ending in "DE.pdf".
    switch (menuItemId)
    {
        case 8: return 0; // EN dark
        case 9: return 3; // EN print
        case 10: return 1; // DE dark
        case 11: return 4; // DE print
        case 12: return 2; // JA dark
        case 13: return 5; // JA print
        default: return -1;
    }
}

bool canOpen (const juce::File& guide)
{
    // A default-constructed File has an empty path and is refused before the disk is consulted.
    return guide.getFullPathName().isNotEmpty() && guide.existsAsFile();
}

juce::String missingGuideTitle()
{
    return productName + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x94 User Guide"));
}

juce::String missingGuideMessage()
{
    return "User Guide PDF not found on this machine.\n\n"
           "Run the installer to stage the PDFs, or place the files at:\n"
           "Documents/Quorvan/"
        + productFolderName + "/User Guides/";
}

void prepareMissingGuideDialog (juce::DialogWindow::LaunchOptions& options, const PhosphorTheme& theme)
{
    auto label = std::make_unique<juce::Label>();
    label->setText (missingGuideMessage(), juce::dontSendNotification);
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, theme.colourForLevel (0.85f));
    // The dialog fits itself to its content, so the label needs its size before it is handed over.
    label->setSize (380, 180);

    options.dialogTitle = missingGuideTitle();
    options.dialogBackgroundColour = theme.getBackgroundColour();
    // release() gives up the pointer because the options own the label from here on.
    options.content.setOwned (label.release());
    options.componentToCentreAround = nullptr;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
}
} // namespace UserGuides
