// The beep on the real machine: the alarm's 15 beeps, 50 ms apart, sound as 15 short tones
// and are over in about three quarters of a second.
#include <gtest/gtest.h>

#include "platform/sdl/speaker.h"

namespace {

TEST(SpeakerTest, FifteenBeepsFiftyMillisecondsApartEndInThreeQuartersOfASecond) {
    uint32_t silentAt = 0;
    for (uint32_t beep = 1; beep <= 15; ++beep) {
        const uint32_t now = beep * 50;
        EXPECT_LE(silentAt, now) << "beep " << beep << " comes while the one before still sounds";
        silentAt = sdl::QueueTone(now, silentAt);
    }
    EXPECT_LE(silentAt, 800u);
    // A beep asked for while another plays follows it rather than sounding over it.
    EXPECT_EQ(sdl::QueueTone(100, 130), 130u + sdl::TONE_MS);
}

}  // namespace
