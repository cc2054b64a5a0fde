/*
 * Fades a one-line notice in, holds it and fades it out. A call to show() starts the cycle, and
 * each timer then hands over to the next: fade-in starts the hold, the hold starts the fade-out,
 * which clears the text. Painting depends on the active flag and alpha, and stores the box that
 * the timer steps repaint.
 */
#include "editor/ToastMessage.h"

#include "theme/JuceCompat.h"

ToastMessage::ToastMessage()
{
    setInterceptsMouseClicks (false, true);
    setOpaque (false);
}

ToastMessage::~ToastMessage()
{
    stopTimer (fadeInTimerId);
    stopTimer (holdTimerId);
    stopTimer (fadeOutTimerId);
}

void ToastMessage::show (const juce::String& message)
{
    // A hold or fade-out left from the previous notice would otherwise cut into the new fade-in.
    stopTimer (holdTimerId);
    stopTimer (fadeOutTimerId);
    text = message;
    active = true;
    alpha = 0.0f;
    startTimer (fadeInTimerId, fadeInIntervalMs);

    // The box is only known once painted: the first paint covers everything,
    // the fade steps after it repaint just the box.
    repaint();
}

void ToastMessage::timerCallback (int timerID)
{
    switch (timerID)
    {
        case fadeInTimerId:
            alpha += 0.2f;
            if (alpha >= 1.0f)
            {
                stopTimer (fadeInTimerId);
                startTimer (holdTimerId, holdMs);
                alpha = 1.0f;
            }
            break;

        case holdTimerId:
            stopTimer (holdTimerId);
            startTimer (fadeOutTimerId, fadeOutIntervalMs);
            break;

        case fadeOutTimerId:
            alpha -= 0.2f;
            // Steps of 0.2 from 1.0 may not land exactly on 0, so the limit lies between the last
            // two values, 0.2 and about 0.
            if (alpha <= 0.1f)
            {
                stopTimer (fadeOutTimerId);
                active = false;
                text.clear();
                alpha = 0.0f;
            }
            break;

        default:
            return;
    }

    repaint (box);
}

void ToastMessage::paintOverChildren (juce::Graphics& g)
{
    if (! active)
        return;

    const float tw = JuceCompat::getStringBounds (juce::AttributedString (text)).getWidth();
    // The box is twice the text width: 100 px of text in a 400 px component gives x = 100 and
    // width 200.
    box = juce::Rectangle<int> ((int) ((float) getWidth() * 0.5f - tw), (int) ((float) getHeight() * 0.5f - 12.5f),
                                (int) (2.0f * tw), 25);

    g.setOpacity (alpha * 0.8f);
    g.fillRoundedRectangle (box.toFloat(), 5.0f);

    g.setColour (juce::Colour (0xffffffff));
    g.setOpacity (alpha);
    g.setFont (JuceCompat::makeDefaultFont (17.5f));
    g.drawText (text, box, juce::Justification::centred, true);
}
