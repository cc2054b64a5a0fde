/*
 * Builds the plug-in window and connects its parts: child strips report through callbacks set in
 * the constructor, and this code turns them into parameter changes, state entries and repaints.
 * Two timers drive the rest, a fast one that reads the engine and feeds the dial and the readout
 * panel, and a slow one that restores hidden strips and passes pending display updates to the
 * host. Children are laid out in fixed design units and scaled by one transform taken from the
 * window's width. Opening the About overlay swaps the strips for a blurred picture of themselves,
 * so the overlay's `showing` flag, the strips' visibility and paint() must agree.
 */
#include "editor/PluginEditor.h"

#include "dsp/FlavourIndex.h"
#include "editor/EditorSizing.h"
#include "editor/MainMenu.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetStore.h"

#include <cmath>

// The members initialised here hold pointers to `theme`, which the class declares ahead of them,
// so it is built first and destroyed last. Within the body the callbacks are set before the stored
// intensity is restored, and the size limits before the stored size.
PluginEditor::PluginEditor (PluginProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      processor (processorToEdit),
      desktopLauncher (std::make_unique<SystemDesktopLauncher>()),
      phosphorLookAndFeel (&theme),
      topStrip (&theme),
      driveDial (&theme, processorToEdit.valueTreeState.getParameter (driveParamId)),
      flavorSelector (&theme, processorToEdit.valueTreeState.getParameter (flavorParamId)),
      readoutPanel (&theme, processorToEdit.valueTreeState.getParameter (trimParamId),
                    processorToEdit.hasLfe, processorToEdit.isSurroundLayout, processorToEdit.hasHeightChannels),
      utilityRow (&theme, &processorToEdit.valueTreeState, &processorToEdit.abStateSlots),
      tooltipStrip (&theme),
      aboutOverlay (processorToEdit, &theme),
      presetManager (processorToEdit)
{
    readMeters = [this] { return MeterRefresh::read (processor); };
    takeMatchCancelled = [this] { return MeterRefresh::takeMatchCancelled (processor); };

    phosphorLookAndFeel.applyThemeColours();
    tooltipStrip.setInterceptsMouseClicks (false, false);
    aboutOverlay.setLauncher (desktopLauncher.get());

    // In an AAX host the processor loads no Default preset itself: a fresh
    // instance gets it when its editor first opens.
    presetManager.loadDefaultPresetIfNewInstance();

    // Framework parts drawn without the editor's look-and-feel (menus,
    // dialogs) use the theme's typeface too.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (theme.getTypeface());
    getLookAndFeel().setDefaultSansSerifTypeface (theme.getTypeface());
    // Children without a look-and-feel of their own take this one through their parent.
    setLookAndFeel (&phosphorLookAndFeel);

    designHeight = EditorSizing::designHeight;

    addAndMakeVisible (topStrip);
    addAndMakeVisible (driveDial);
    addAndMakeVisible (flavorSelector);
    addAndMakeVisible (readoutPanel);
    addAndMakeVisible (utilityRow);
    addAndMakeVisible (tooltipStrip);
    // Added without being shown: the overlay stays hidden until the About menu item makes it
    // visible.
    addChildComponent (aboutOverlay);
    addAndMakeVisible (presetManager);

    // Lets componentVisibilityChanged() bring the strips back as soon as the overlay is hidden.
    aboutOverlay.addComponentListener (this);

    const auto hover = [this] (const juce::String& text) { showHoverText (text); };
    topStrip.onHoverText = hover;
    driveDial.onHoverText = hover;
    flavorSelector.onHoverText = hover;
    readoutPanel.onHoverText = hover;
    utilityRow.onHoverText = hover;

    // Must be set before restoreIntensity() below, which moves the slider with a synchronous
    // notification and relies on this callback to carry the value into the theme.
    topStrip.onIntensityChanged = [this] (float value) { intensityChanged (value); };
    presetManager.setTheme (&theme);
    restoreIntensity();

    flavorSelector.onFlavorChanged = [] (int) {};
    flavorSelector.onFlavorClicked = [] (int, int) {};

    // A Shift-drag on DRIVE moves TRIM by the same number of dB.
    driveDial.onShiftDragStart = [this] {
        // The gesture opened here stays open until onShiftDragEnd closes it, so the host sees the
        // whole drag as one change of TRIM.
        auto& knob = readoutPanel.getTrimKnob();
        trimAtShiftDragStart = knob.getPlainValue();
        knob.beginGesture();
    };
    driveDial.onShiftDragDelta = [this] (float deltaDb) {
        // `deltaDb` is added to the TRIM value from the start of the drag, so it has to be the
        // total movement and not the step since the last call. Starting at 2 dB, a delta of 3
        // gives 5 dB. Past either end TRIM stays at its limit, and dragging back returns it to
        // where it began.
        readoutPanel.getTrimKnob().setValueAsPartOfGesture (juce::jlimit (0.0f, TrimKnob::maximumTrimDb,
                                                                          trimAtShiftDragStart + deltaDb));
    };
    driveDial.onShiftDragEnd = [this] { readoutPanel.getTrimKnob().endGesture(); };

    topStrip.setChannelFormat (MeterRefresh::channelFormatName (processor));
    topStrip.onMenuClicked = [this] { showMainMenu(); };
    // Only raises a flag on the processor; the panel's readouts are not cleared here and change
    // with a later meter tick.
    readoutPanel.onResetRequested = [this] { processor.meterResetRequested.store (true); };

    setWantsKeyboardFocus (true);
    buildUserGuidePaths();

    setResizable (true, true);
    getConstrainer()->setFixedAspectRatio (EditorSizing::aspectRatio);
    updateSizeLimits();
    restoreSize();

    startTimer (meterTimerId, meterTimerIntervalMs);
    startTimer (viewTimerId, viewTimerIntervalMs);
}

PluginEditor::~PluginEditor()
{
    // The size goes into the processor's state, which outlives the editor, so that restoreSize()
    // finds it when the next editor opens.
    storeWindowSize();
    aboutOverlay.removeComponentListener (this);
    stopTimer (viewTimerId);
    stopTimer (meterTimerId);
    // The look-and-feel is a member and is destroyed before the component base class, so the
    // component has to let go of it first.
    setLookAndFeel (nullptr);
}

//==============================================================================
void PluginEditor::setDesktopLauncher (std::unique_ptr<DesktopLauncher> newLauncher)
{
    // A null launcher is ignored, which keeps `desktopLauncher` non-null for the menu code that
    // calls it unchecked.
    if (newLauncher == nullptr)
        return;

    // The assignment destroys the previous launcher while the overlay still has its raw pointer,
    // so the new pointer must be handed over straight after.
    desktopLauncher = std::move (newLauncher);
    aboutOverlay.setLauncher (desktopLauncher.get());
}

// Gives null for an unknown id; callers check for that before use.
juce::RangedAudioParameter* PluginEditor::parameter (const juce::String& id) const
{
    return processor.valueTreeState.getParameter (id);
}

void PluginEditor::showHoverText (const juce::String& text)
{
    // The readout panel sends its text on every mouse move, so an unchanged text must not cause a
    // repaint. An empty text differs from a shown one and clears the strip.
    if (text == tooltipStrip.hoverText)
        return;

    tooltipStrip.hoverText = text;
    tooltipStrip.repaint();
}

void PluginEditor::intensityChanged (float value)
{
    // Maps the slider's 0 to 100 onto 0 to 0.2475 for the theme: 50 becomes 0.12375. The state
    // entry below keeps the unscaled slider value, which is what restoreIntensity() expects to
    // read.
    const float intensity = juce::jlimit (-1.0f, 1.0f, value / 100.0f * 0.2475f);
    theme.setIntensity (intensity);
    processor.setStateEntry ((double) value, intensityKey, extraTypeName);
    // The theme has its new intensity by now; applied any earlier, the colours would still be the
    // old ones.
    phosphorLookAndFeel.applyThemeColours();
    presetManager.setTheme (&theme);
}

void PluginEditor::restoreIntensity()
{
    // Checked before it becomes a float: a loaded "1e39" does not fit one.
    const double stored = processor.getStateEntry (intensityKey, extraTypeName);
    // Both ends are valid, so a stored 0 is kept. A NaN fails both comparisons and gives the
    // default, as does any number outside the range.
    const float intensity = stored >= 0.0 && stored <= 100.0 ? (float) stored : VorlTopStrip::defaultIntensity;

    topStrip.intensitySlider.setValue (intensity, juce::sendNotificationSync);
}

juce::Rectangle<int> PluginEditor::currentWorkArea()
{
    return EditorSizing::workAreaFor (juce::Desktop::getInstance().getDisplays(), getScreenBounds());
}

void PluginEditor::restoreSize()
{
    // Only the stored width is read; the height follows from it, so the stored height cannot bring
    // back a window with the wrong proportions.
    const auto stored = EditorSizing::sizeFromStoredWidth (processor.getStateEntry (windowWidthKey, extraTypeName));
    const auto size = EditorSizing::fitToWorkArea (stored, currentWorkArea());

    // setSize() does nothing when the size is unchanged. The detour by one pixel makes the last
    // call a real change, so resized() runs with the final size even if the window already had it.
    setSize (size.width, size.height);
    setSize (size.width + 1, size.height + 1);
    setSize (size.width, size.height);
}

void PluginEditor::storeWindowSize()
{
    processor.setStateEntry (getWidth(), windowWidthKey, extraTypeName);
    processor.setStateEntry (getHeight(), windowHeightKey, extraTypeName);
}

//==============================================================================
void PluginEditor::resized()
{
    // A window being torn down or not yet mapped can report no width at all;
    // the strips keep their last layout rather than take a singular scale.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The width alone sets the scale, which relies on the fixed aspect ratio set in the
    // constructor. A window 1050 wide over a 700 wide design gives 1.5.
    const float scale = (float) getWidth() / (float) EditorSizing::designWidth;
    const auto transform = juce::AffineTransform::scale (scale);

    // Bounds stay in design units and the transform scales position and size together. The child
    // therefore paints and receives mouse positions in design units at any window size.
    auto place = [&transform] (juce::Component& child, int x, int y, int w, int h) {
        child.setBounds (x, y, w, h);
        child.setTransform (transform);
    };

    place (topStrip, 0, 0, 700, 80);
    place (driveDial, 16, 80, 434, 300);
    place (flavorSelector, 16, 380, 434, 55);
    place (readoutPanel, 450, 80, 234, 370);
    place (utilityRow, 16, 452, 668, 24);
    place (tooltipStrip, 0, 476, 700, 42);

    const int overlayWidth = 490;
    // 490 times the factor is 255.2, rounded to 255. In a 700 x 518 design the overlay then sits
    // at x = 105 and, by integer division of 263, at y = 131.
    const int overlayHeight = juce::roundToInt (490.0f * 0.52083331f);
    place (aboutOverlay, (EditorSizing::designWidth - overlayWidth) / 2, (designHeight - overlayHeight) / 2,
           overlayWidth, overlayHeight);

    // Unlike the strips, the preset browser gets no transform: its bounds are scaled to window
    // pixels here. At a scale of 1.5 they are 210, 18, 630, 435.
    presetManager.setBounds (juce::roundToInt (140.0f * scale), juce::roundToInt (12.0f * scale),
                             juce::roundToInt (420.0f * scale), juce::roundToInt (290.0f * scale));
}

void PluginEditor::paint (juce::Graphics& g)
{
    // While the overlay is open this branch paints everything behind it and returns, so a pending
    // size save further down waits until the overlay has closed.
    if (aboutOverlay.showing != 0)
    {
        if (blurredSnapshot.isValid())
        {
            g.drawImage (blurredSnapshot, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
            g.setColour (juce::Colour (0xff232323));
            // setOpacity() changes the alpha of the current colour, so it has to follow
            // setColour(), which would otherwise make the veil opaque and hide the snapshot.
            g.setOpacity (0.2f);
            g.fillAll();
        }
        else
        {
            g.fillAll (theme.getBackgroundColour());
        }
        return;
    }

    g.fillAll (theme.getBackgroundColour());

    {
        // Keeps the design scale to this block; without it the transform would also apply to
        // whatever is drawn later with the same context.
        const juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale ((float) getWidth() / (float) EditorSizing::designWidth));
        g.setColour (theme.colourForLevel (0.18f));
        const float dashes[] = { 2.0f, 4.0f };
        g.drawDashedLine (juce::Line<float> (16.0f, 80.0f, 684.0f, 80.0f), dashes, 2, 0.5f);
    }

    // After a preset load or save the state holds the preset's size; the open
    // window's size wins.
    if (presetManager.sizeSaveRequested)
    {
        // The request is taken once, then the open window's size is written to the state. The red
        // dot is cleared last, after that write.
        presetManager.sizeSaveRequested = false;
        storeWindowSize();
        presetManager.clearRedDot();
    }
}

void PluginEditor::moved()
{
    // Moving within one display costs nothing more than this lookup. When no display is found the
    // limits in force stay as they are.
    const auto* display = EditorSizing::findDisplay (juce::Desktop::getInstance().getDisplays(), getScreenBounds());
    if (display != nullptr && display != currentDisplay)
        updateSizeLimits();
}

void PluginEditor::updateSizeLimits()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto screenBounds = getScreenBounds();
    // Remembered so that moved() can tell a change of display by comparing addresses.
    currentDisplay = EditorSizing::findDisplay (displays, screenBounds);

    const auto limits = EditorSizing::limitsForWorkArea (EditorSizing::workAreaFor (displays, screenBounds));
    setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
}

// Restores the main view when the overlay closes. Opening the overlay also ends up here, but
// handleMenuResult() sets `showing` to 1 before it makes the overlay visible, so the strips stay
// hidden then.
void PluginEditor::componentVisibilityChanged (juce::Component& component)
{
    if (&component != &aboutOverlay)
        return;

    // topStrip stands for all the strips, because setMainStripsVisible() shows and hides them
    // together. Once they are back the condition fails and repeated calls do nothing.
    if (aboutOverlay.showing == 0 && ! topStrip.isVisible())
    {
        setMainStripsVisible (true);
        repaint();
    }
}

void PluginEditor::setMainStripsVisible (bool shouldBeVisible)
{
    topStrip.setVisible (shouldBeVisible);
    driveDial.setVisible (shouldBeVisible);
    flavorSelector.setVisible (shouldBeVisible);
    readoutPanel.setVisible (shouldBeVisible);
    utilityRow.setVisible (shouldBeVisible);
    tooltipStrip.setVisible (shouldBeVisible);
    presetManager.setVisible (shouldBeVisible);
}

void PluginEditor::captureBlurredSnapshot()
{
    const auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    // A juce::Image shares its pixels when copied. The deep copy gives the blur a target of its
    // own, so it does not read pixels it has already overwritten.
    blurredSnapshot = snapshot.createCopy();

    juce::ImageConvolutionKernel kernel (7);
    kernel.createGaussianBlur (3.0f);
    kernel.applyToImage (blurredSnapshot, snapshot, { 0, 0, getWidth(), getHeight() });
}

//==============================================================================
void PluginEditor::timerCallback (int timerID)
{
    if (timerID == meterTimerId)
        refreshMeters();
    else if (timerID == viewTimerId)
        refreshViewAndHost();
}

// Runs every 16 ms. The dial gets its level and clip activity on each tick, the readouts only on
// every second one, about every 32 ms.
void PluginEditor::refreshMeters()
{
    auto* match = parameter (matchParamId);

    // takeMatchCancelled() stands first in the condition so that it is called on every tick,
    // whatever state MATCH is in. Turning MATCH off goes through the host, which keeps its copy of
    // the parameter in step.
    if (takeMatchCancelled() && match != nullptr && match->getValue() > 0.5f)
        match->setValueNotifyingHost (0.0f);

    const auto readings = readMeters();
    driveDial.setSignalLevel (readings.snapshot.signalLevelDb);
    driveDial.setClipActivity (readings.snapshot.clipActivityDb);

    // Only the parity counts; the count wraps long before it could overflow.
    meterTickCount = meterTickCount >= (1 << 30) ? 1 : meterTickCount + 1;
    // The count starts at 0, so the first tick makes it 1 and stops here, and the second reaches
    // the readouts. The wrap goes from an even count to 1, which keeps the alternation intact.
    if ((meterTickCount & 1) != 0)
        return;

    // Read only now, so that a cancel handled above already counts as off.
    const bool matchEngaged = match != nullptr && match->getValue() > 0.5f;
    const auto record = MeterRefresh::makeReadoutSnapshot (readings, matchEngaged);

    // The hold starts only when MATCH goes from off to on, and only if there is a finite
    // difference to show. `lastMatchEngaged` begins as false, so an editor opened with MATCH
    // already on counts as a press too.
    if (matchEngaged && ! lastMatchEngaged && std::isfinite (readings.loudnessDifference()))
        readoutPanel.startHold();
    lastMatchEngaged = matchEngaged;

    readoutPanel.setReadouts (record);
    topStrip.setChannelFormat (MeterRefresh::channelFormatName (processor));
}

void PluginEditor::refreshViewAndHost()
{
    // Does the same as componentVisibilityChanged(), at most half a second later, for the case
    // where `showing` was reset without a visibility change.
    const bool overlayOpen = aboutOverlay.showing != 0;
    if (! overlayOpen && ! topStrip.isVisible())
    {
        setMainStripsVisible (true);
        repaint();
    }

    if (processor.hostDisplayUpdatePending == 1)
    {
        // Cleared before the host is told: a request raised during the call is then kept for the
        // next tick and not wiped out.
        processor.hostDisplayUpdatePending = 0;
        processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails {}
                                         .withLatencyChanged (true)
                                         .withParameterInfoChanged (true)
                                         .withProgramChanged (true)
                                         .withNonParameterStateChanged (false));
    }
}

// Returning true consumes the arrow keys. Every other key returns false and is left to the parent
// or the host.
bool PluginEditor::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        stepDrive (code == juce::KeyPress::upKey, key.getModifiers().isShiftDown());
        return true;
    }

    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        stepFlavor (code == juce::KeyPress::rightKey);
        return true;
    }

    return false;
}

void PluginEditor::stepDrive (bool up, bool fine)
{
    auto* drive = parameter (driveParamId);
    if (drive == nullptr)
        return;

    const float current = drive->convertFrom0to1 (drive->getValue());
    const float step = fine ? 0.1f : 1.0f;
    const auto& range = drive->getNormalisableRange();
    // The step is taken in plain units and limited to the parameter's range, so stepping past an
    // end stays on it. From 5.0, up gives 6.0, or 5.1 with Shift held.
    const float target = juce::jlimit (range.start, range.end, up ? current + step : current - step);

    // While the mouse is held on the dial its drag gesture is open: the key
    // becomes a step of that gesture, so the host never sees nested ones.
    if (driveDial.isDragging())
    {
        driveDial.setDriveDb (target);
        return;
    }

    drive->beginChangeGesture();
    drive->setValueNotifyingHost (drive->convertTo0to1 (target));
    drive->endChangeGesture();
}

void PluginEditor::stepFlavor (bool up)
{
    auto* flavor = parameter (flavorParamId);
    if (flavor == nullptr)
        return;

    // The normalised value is limited and snapped first, so an automated value between two steps
    // still gives a valid index.
    const float plain = flavor->getNormalisableRange().snapToLegalValue (
        flavor->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, flavor->getValue())));
    const int index = FlavourIndex::fromValue (plain);
    // Adding count - 1 steps down without a negative operand for the modulo. With a count of 4,
    // down from 0 gives (0 + 3) % 4 = 3, and up from 3 gives 0.
    const int next = (index + (up ? 1 : FlavourIndex::count - 1)) % FlavourIndex::count;

    flavor->beginChangeGesture();
    flavor->setValueNotifyingHost (flavor->convertTo0to1 ((float) next));
    flavor->endChangeGesture();
}

//==============================================================================
void PluginEditor::showMainMenu()
{
    // Repeated for every opening, since the intensity slider may have changed the theme since the
    // last one.
    MainMenu::applyThemeColours (menuLookAndFeel, theme);
    auto menu = MainMenu::build (menuLookAndFeel);

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&topStrip)
                             .withTargetScreenArea (topStrip.menuButton.getScreenBounds());

    // Returns at once; the choice arrives later in handleMenuResult(). The menu's look-and-feel is
    // a member because a local one would be gone while the menu is still open.
    menu.showMenuAsync (options, makeMenuCallback());
}

std::function<void (int)> PluginEditor::makeMenuCallback()
{
    // The window may close while the menu is open: the result then finds no
    // editor and does nothing.
    return [safeThis = juce::Component::SafePointer<PluginEditor> (this)] (int result) {
        if (safeThis != nullptr)
            safeThis->handleMenuResult (result);
    };
}

void PluginEditor::handleMenuResult (int result)
{
    if (result == MainMenu::aboutId)
    {
        // The snapshot has to be taken while the strips are still visible, and `showing` has to be
        // set before the overlay is shown. In another order the blur would show an empty window,
        // or componentVisibilityChanged() would bring the strips back.
        captureBlurredSnapshot();
        setMainStripsVisible (false);
        aboutOverlay.showing = 1;
        aboutOverlay.setVisible (true);
        aboutOverlay.toFront (true);
        repaint();
        return;
    }

    if (result == MainMenu::quickGuideId)
    {
        desktopLauncher->openWebPage (MainMenu::quickGuidePage());
        return;
    }

    // A negative index means the item is no user guide, so the check must come before the cast to
    // an unsigned index.
    if (const int guide = UserGuides::guideIndexForMenuItem (result); guide >= 0)
    {
        openUserGuide (userGuideFiles[(size_t) guide]);
        return;
    }

    if (result == MainMenu::presetFolderId)
    {
        const auto folder = PresetStore::getPresetRoot();
        if (folder.isDirectory())
            desktopLauncher->openDocument (folder);
        return;
    }

    if (result == MainMenu::defaultSizeId)
    {
        const auto outcome = saveSizeAsDefault ((float) getWidth(), (float) getHeight());
        // The open window's size also goes into this instance's state, and the host is told on the
        // next slow tick rather than from inside the menu callback.
        storeWindowSize();
        processor.hostDisplayUpdatePending = 1;

        // Success is silent. Failures share one warning that lists each file on a line of its own.
        if (! outcome.failed.isEmpty())
        {
            juce::StringArray names;
            for (const auto& file : outcome.failed)
                names.add (file.getFullPathName());
            desktopLauncher->showWarning (productName + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x94 Set Default Size")),
                                          "The default size could not be written to:\n" + names.joinIntoString ("\n"));
        }
    }
}

void PluginEditor::buildUserGuidePaths()
{
    userGuideFiles = UserGuides::buildPaths (PresetStore::getPresetRoot());
}

void PluginEditor::openUserGuide (const juce::File& file)
{
    if (UserGuides::canOpen (file))
        desktopLauncher->openDocument (file);
    else
        showUserGuideMissing();
}

void PluginEditor::showUserGuideMissing()
{
    juce::DialogWindow::LaunchOptions options;
    UserGuides::prepareMissingGuideDialog (options, theme);
    // Goes through the launcher like pages and documents do, so a replacement launcher receives
    // this dialog too.
    desktopLauncher->launchDialog (options);
}

DefaultPresetSize::Outcome PluginEditor::saveSizeAsDefault (float width, float height)
{
    return DefaultPresetSize::writeToDefaultPresets (processor.presetStore.listPresetFiles(), width, height);
}
