/*
 * Steps a toast through its life by hand: fade in, hold, fade out, hidden. Each phase has its own
 * timer id, and the tests call the timer callback directly, so no test waits for real time. The
 * toast's public fields are both the state that is checked and a way to start in the middle of a
 * phase. The last two tests paint the toast and look at the pixels and at the box left behind by
 * painting.
 */
#include <gtest/gtest.h>

#include "editor/ToastMessage.h"
#include "theme/PhosphorTheme.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;

namespace
{
struct ToastMessageTest : ::testing::Test
{
    ToastMessage toast;

    // The drawing test's expected positions come from this size: the centre at x 150 is half of
    // 300.
    ToastMessageTest() { toast.setBounds (0, 0, 300, 100); }

    // Calls the callback whether or not that timer is running, so the tests check isTimerRunning
    // separately.
    void tick (int id, int times)
    {
        for (int i = 0; i < times; ++i)
            toast.timerCallback (id);
    }
};
} // namespace

TEST_F (ToastMessageTest, StartsHiddenAndLetsChildrenTakeClicks)
{
    EXPECT_FALSE (toast.active);
    EXPECT_FLOAT_EQ (toast.alpha, 0.0f);
    EXPECT_TRUE (toast.text.isEmpty());
    EXPECT_TRUE (toast.box.isEmpty());
    EXPECT_FALSE (toast.isOpaque());

    bool self = true, children = false;
    toast.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}

TEST_F (ToastMessageTest, FadesInHoldsAndFadesOut)
{
    toast.show ("Preset saved");
    EXPECT_TRUE (toast.active);
    EXPECT_FLOAT_EQ (toast.alpha, 0.0f);
    EXPECT_TRUE (toast.isTimerRunning (ToastMessage::fadeInTimerId));

    // Each tick adds 0.2, so four ticks reach 0.8 and the timer must still run.
    tick (ToastMessage::fadeInTimerId, 4);
    EXPECT_NEAR (toast.alpha, 0.8f, 1.0e-5f);
    EXPECT_TRUE (toast.isTimerRunning (ToastMessage::fadeInTimerId));

    tick (ToastMessage::fadeInTimerId, 1); // the fifth tick reaches 1
    EXPECT_FLOAT_EQ (toast.alpha, 1.0f);
    EXPECT_FALSE (toast.isTimerRunning (ToastMessage::fadeInTimerId));
    EXPECT_TRUE (toast.isTimerRunning (ToastMessage::holdTimerId));
    EXPECT_EQ (toast.getTimerInterval (ToastMessage::holdTimerId), 1000);

    tick (ToastMessage::holdTimerId, 1);
    EXPECT_FALSE (toast.isTimerRunning (ToastMessage::holdTimerId));
    EXPECT_TRUE (toast.isTimerRunning (ToastMessage::fadeOutTimerId));
    EXPECT_EQ (toast.getTimerInterval (ToastMessage::fadeOutTimerId), 25);

    // Four steps down from 1 leave 0.2, where the toast is still active and keeps its text.
    tick (ToastMessage::fadeOutTimerId, 4);
    EXPECT_TRUE (toast.active);
    EXPECT_EQ (toast.text, "Preset saved");

    tick (ToastMessage::fadeOutTimerId, 1); // 0.2 - 0.2 is below 0.1: hidden
    EXPECT_FALSE (toast.active);
    EXPECT_TRUE (toast.text.isEmpty());
    EXPECT_FLOAT_EQ (toast.alpha, 0.0f);
    EXPECT_FALSE (toast.isTimerRunning (ToastMessage::fadeOutTimerId));
}

TEST_F (ToastMessageTest, FadeOutFromFullEndsAfterFiveTicks)
{
    // Sets up the start of the fade-out directly, without going through show and the earlier
    // phases.
    toast.active = true;
    toast.alpha = 1.0f;
    toast.text = "Moved";
    toast.startTimer (ToastMessage::fadeOutTimerId, 25);

    const float expected[] = { 0.8f, 0.6f, 0.4f, 0.2f };
    for (const float a : expected)
    {
        tick (ToastMessage::fadeOutTimerId, 1);
        EXPECT_NEAR (toast.alpha, a, 1.0e-5f);
        EXPECT_TRUE (toast.active);
    }
    tick (ToastMessage::fadeOutTimerId, 1);
    EXPECT_FALSE (toast.active);
    EXPECT_TRUE (toast.text.isEmpty());
}

TEST_F (ToastMessageTest, ShowingAgainRestartsTheFadeIn)
{
    toast.show ("First");
    tick (ToastMessage::fadeInTimerId, 5);
    tick (ToastMessage::holdTimerId, 1);
    // An assertion, because the restart proves nothing unless the fade-out is really under way.
    ASSERT_TRUE (toast.isTimerRunning (ToastMessage::fadeOutTimerId));

    toast.show ("Second");
    EXPECT_EQ (toast.text, "Second");
    EXPECT_FLOAT_EQ (toast.alpha, 0.0f);
    EXPECT_TRUE (toast.isTimerRunning (ToastMessage::fadeInTimerId));
    EXPECT_FALSE (toast.isTimerRunning (ToastMessage::fadeOutTimerId));
    EXPECT_FALSE (toast.isTimerRunning (ToastMessage::holdTimerId));
}

TEST_F (ToastMessageTest, OtherTimerIdsChangeNothing)
{
    toast.active = true;
    toast.alpha = 0.4f;
    toast.text = "x";
    // Keep the three phase ids out of this list. An alpha of 0.4 leaves room both ways, so a stray
    // fade step would show.
    for (const int id : { 0, 1, 5, 9, -6 })
    {
        toast.timerCallback (id);
        EXPECT_TRUE (toast.active) << id;
        EXPECT_FLOAT_EQ (toast.alpha, 0.4f) << id;
        EXPECT_EQ (toast.text, "x") << id;
    }
}

TEST_F (ToastMessageTest, InactiveToastDrawsNothingWhateverItsState)
{
    // Full alpha and a text are set while active stays false, so active alone must stop the
    // drawing.
    toast.alpha = 1.0f;
    toast.text = "Hidden";
    const auto image = paintComponent (toast);
    EXPECT_EQ (countDifferent (image, image.getBounds(), juce::Colour (0xff0a0800), 0), 0);
    EXPECT_TRUE (toast.box.isEmpty());
}

TEST_F (ToastMessageTest, ActiveToastDrawsACentredBoxWithWhiteText)
{
    // As in the editor: the look-and-feel's sans-serif typeface is VT323.
    PhosphorTheme theme;
    auto& laf = juce::LookAndFeel::getDefaultLookAndFeel();
    laf.setDefaultSansSerifTypeface (theme.getTypeface());

    toast.show ("Folder moved");
    // Five ticks bring alpha to 1; any earlier, the white text would be blended with what lies
    // beneath.
    tick (ToastMessage::fadeInTimerId, 5);
    const auto image = paintComponent (toast, juce::Colour (0xff406080));
    writeArtifact (image, "toast-message.png");

    const auto box = toast.box;
    EXPECT_GT (box.getWidth(), 20);
    EXPECT_EQ (box.getHeight(), 25);
    EXPECT_NEAR (box.getCentreX(), 150, 1);
    // (100 - 25) / 2 is 37.5, which becomes 37.
    EXPECT_EQ (box.getY(), 37);
    EXPECT_GT (countNear (image, box, juce::Colours::white, 8), 20);
    EXPECT_TRUE (near (image.getPixelAt (5, 5), juce::Colour (0xff406080), 0));
    // The box darkens what lies under it (its colour is the context's, black).
    EXPECT_LT (brightness (image.getPixelAt (box.getX() + 3, box.getCentreY())), brightness (juce::Colour (0xff406080)));

    // The default look-and-feel is shared by the whole process, so the theme's typeface has to be
    // taken out before later tests run. An ASSERT that failed above would return early and skip
    // this line.
    laf.setDefaultSansSerifTypeface (nullptr);
}
