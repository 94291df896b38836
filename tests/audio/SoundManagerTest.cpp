// The sound service: one instance that outlives scene loads, the menu music that runs on and is
// restarted only after a stop, one-shots that overlap at their volume scale, and the grown-ups'
// music and sounds switches.
#include "ListeningWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/PlayerPrefs.h"

namespace audio_test {
namespace {

class SoundServiceTest : public ListeningWorld {
protected:
    // The instance is looked up on each call, so a test that swaps the service gets the new one. A
    // service must have been built first, since the pointer is dereferenced unchecked.
    SoundManager& Service() { return *SoundManager::instance; }
};

TEST_F(SoundServiceTest, FirstServiceOutlivesSceneLoadsAndALaterCopyRemovesItself) {
    // Each menu brings its own service, with clicks of 440 and 880 Hz, so the pitch heard tells
    // whose clip played. OnlyInB shows that the second scene really loaded.
    world.scenes().SetBuildScenes(
        {{"MenuA", [](World& w) { Build(w, {SoundService({{"buttonSound", "tone:440:0.3"}})}); }},
         {"MenuB", [](World& w) {
              Build(w, {SoundService({{"buttonSound", "tone:880:0.3"}}), {{"name", "OnlyInB"}}});
          }}});
    world.scenes().LoadSceneNow("MenuA");
    SoundManager* first = SoundManager::instance.get();
    ASSERT_NE(first, nullptr);
    first->PlayBackgroundMusic();
    EXPECT_NEAR(PitchHeard(), 300, 3);
    // 0.1 s heard and 0.35 s here put the tune at 0.45 s, inside its 600 Hz step (0.4 to 0.8 s).
    // The 0.2 s heard after the load stay within that step, while a restart would give 300.
    Listen(0.35f);

    world.scenes().LoadScene("MenuB");
    world.Frame(1.0f / 60);
    ASSERT_NE(world.Find("OnlyInB"), nullptr);
    EXPECT_EQ(SoundManager::instance.get(), first);
    EXPECT_EQ(world.FindObjectsOfType<SoundManager>().size(), 1u) << "the copy removed itself at the end of the frame";
    EXPECT_NEAR(PitchHeard(0.2f), 600, 3) << "the music ran on through the load without restarting";

    // The tune has to stop first, or its own pitch would compete with the click's in the mix.
    first->StopBackgroundMusic();
    first->PlayButtonSound();
    EXPECT_NEAR(PitchHeard(), 440, 3) << "the first service's click, never the copy's";

    world.scenes().LoadScene("MenuA");
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60);
    EXPECT_EQ(SoundManager::instance.get(), first);
    EXPECT_EQ(world.FindObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(SoundServiceTest, MusicPlaysOnThroughASecondRequestAndRestartsOnlyAfterAStop) {
    Build(world, {SoundService({})});
    Service().PlayBackgroundMusic();
    EXPECT_NEAR(PitchHeard(), 300, 3);
    // This brings the tune to 0.5 s, in the 600 Hz step, so a restart by the second request would
    // be heard as 300.
    Listen(0.4f);
    Service().PlayBackgroundMusic();
    EXPECT_NEAR(PitchHeard(), 600, 3) << "the second request left it where it was";
    Service().StopBackgroundMusic();
    EXPECT_EQ(PitchHeard(), 0);
    Service().PlayBackgroundMusic();
    EXPECT_NEAR(PitchHeard(), 300, 3) << "from the beginning again";
    // The clip is three steps of 0.4 s, 1.2 s in all. 0.1 s heard and 1.3 s here make 1.4 s, which
    // is 0.2 s into the second round and back at 300 Hz.
    Listen(1.3f);
    EXPECT_NEAR(PitchHeard(), 300, 3) << "and it loops";
}

// Music off silences the tune at once (it goes on where it is, unheard); sounds off silences every
// other source, the one-shots and a truck's own engine too. Both are stored, and the next game's
// service hears what was stored.
TEST_F(SoundServiceTest, TheMusicAndSoundsSwitchesSilenceAtOnceAndAreKept) {
    // This source belongs to no service, so it shows that the sounds switch reaches beyond the
    // service's own one-shots. Its 700 Hz is none of the tune's pitches.
    const json engineSound = {{"name", "Engine"}, {"components", {{{"type", "AudioSource"}, {"clip", "tone:700:0.5"}, {"loop", true}}}}};
    Build(world, {SoundService({{"buttonSound", "tone:440:0.5"}}), engineSound});
    Service().PlayBackgroundMusic();
    EXPECT_NEAR(PitchHeard(), 300, 3);
    SoundManager::SetMusicOn(false);
    Listen(0.01f);  // the mixer's short fade
    EXPECT_EQ(PitchHeard(), 0) << "the tune is silent at once";
    EXPECT_TRUE(Service().backgroundMusicPlayer->isPlaying()) << "and keeps its place";
    EXPECT_EQ(PlayerPrefs::GetInt("MusicOn", 1), 0);

    auto* engine = world.Find("Engine")->GetComponent<AudioSource>();
    engine->Play();
    EXPECT_NEAR(PitchHeard(), 700, 3) << "the sounds are still on";
    SoundManager::SetSoundsOn(false);
    Listen(0.01f);
    EXPECT_EQ(PitchHeard(), 0) << "the engine is silent at once";
    Service().PlayButtonSound();
    EXPECT_EQ(PitchHeard(), 0) << "and the clicks";
    EXPECT_EQ(PlayerPrefs::GetInt("SoundsOn", 1), 0);
    engine->Stop();
    SoundManager::SetMusicOn(true);
    // The tune moved on while unheard, about 0.5 s by now, so it need not be at its first step.
    // The bound sits just under its lowest pitch, 300.
    EXPECT_GT(PitchHeard(), 250) << "the tune again";

    // A new game's service follows what was stored.
    SoundManager::SetMusicOn(false);
    world.scenes().SetBuildScenes({{"Next", [&](World& w) { Build(w, {SoundService({}), engineSound}); }}});
    // With the instance cleared, the next scene's service becomes the first one instead of a copy
    // that removes itself. Both switches are off at this point, the sounds since the check on the
    // engine.
    SoundManager::instance = {};
    world.scenes().LoadSceneNow("Next");
    Service().PlayBackgroundMusic();
    world.Find("Engine")->GetComponent<AudioSource>()->Play();
    Listen(0.01f);
    EXPECT_EQ(PitchHeard(), 0);
    SoundManager::SetSoundsOn(true);
    EXPECT_NEAR(PitchHeard(), 700, 3);
}

TEST_F(SoundServiceTest, OneShotsOverlap) {
    Build(world, {SoundService({{"buttonSound", "tone:440:0.5"}, {"coinSound", "tone:660:0.5"}})});
    Service().PlayButtonSound();
    Listen(0.05f);
    const float single = Rms(Listen(0.2f));
    // The 0.5 s click must have ended before the next pair starts, or its tail would add to their
    // level.
    Listen(0.5f);
    Service().PlayButtonSound();
    Listen(0.05f);
    Service().PlayButtonSound();  // 22 whole cycles later: the two clicks add up in step
    EXPECT_NEAR(Rms(Listen(0.2f)) / single, 2, 0.1f) << "the second click did not cut off the first";
    Listen(0.5f);
    Service().PlayButtonSound();
    Listen(0.1f);
    Service().PlayCoinSound();
    const auto mixed = Listen(0.2f);
    // The click started 0.1 s before the coin, so after this stretch its 0.5 s are over and the
    // coin has 0.1 s left to be measured alone. Two equally loud tones of different pitch have
    // about 1.41 times the RMS of one, hence the bound of 1.3.
    Listen(0.2f);
    const float coinAlone = Rms(Listen(0.1f));
    EXPECT_GT(Rms(mixed), 1.3f * coinAlone) << "the click still sounds under the coin";
}

TEST_F(SoundServiceTest, FallSoundAtIntensityZeroIsSilentAndAtTwoTwiceAsLoud) {
    // Both clips are the same tone, so the ratio of their levels is the volume scale alone.
    Build(world, {SoundService({{"fallSound", "tone:500:0.3"}, {"jumpSound", "tone:500:0.3"}})});
    auto loudness = [&](auto play) {
        play();
        // Skips the clip's 5 ms rise. The 0.2 s after the measurement let the 0.3 s clip run out
        // before the next call.
        Listen(0.02f);
        const float level = Rms(Listen(0.2f));
        Listen(0.2f);
        return level;
    };
    const float plain = loudness([&] { Service().PlayJumpSound(); });
    // The later checks divide by this level, so a silent jump sound must end the test here.
    ASSERT_GT(plain, 0.05f);
    EXPECT_LT(loudness([&] { Service().PlayFallSound(0); }), 1e-5f);
    EXPECT_NEAR(loudness([&] { Service().PlayFallSound(2); }) / plain, 2, 0.05f);
    EXPECT_NEAR(loudness([&] { Service().PlayFallSound(0.5f); }) / plain, 0.5f, 0.02f);
}

TEST_F(SoundServiceTest, HornNumbersOutsideTheListsAndMissingClipsSoundNothing) {
    Build(world, {SoundService({{"monsterTruckHorns", {"tone:400:0.2", "tone:500:0.2"}},
                                {"kidCarsHorns", {"tone:600:0.2"}}})});
    // Numbers count from 0: 2 is one past the end of the two truck horns, and -1 lies before the
    // start of both lists.
    for (int number : {-1, 2, 9, 1000}) {
        Service().PlayMonsterTruckHorn(number);
        Service().PlayKidCarHorn(number);
        EXPECT_EQ(PitchHeard(), 0) << "horn number " << number;
    }
    // 1 is a valid truck horn but already past the end of the single kid car horn, so each list is
    // held to its own length.
    Service().PlayKidCarHorn(1);
    Service().PlayCoinSound();  // no clip set
    Service().PlayFireworksSound();
    EXPECT_EQ(PitchHeard(), 0);
    Service().PlayMonsterTruckHorn(1);
    EXPECT_NEAR(PitchHeard(), 500, 3);
    // Lets the 0.2 s truck horn finish, so that only the kid car horn is heard next.
    Listen(0.2f);
    Service().PlayKidCarHorn(0);
    EXPECT_NEAR(PitchHeard(), 600, 3);
}

}  // namespace
}  // namespace audio_test
