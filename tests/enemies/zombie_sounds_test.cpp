// The zombie sound player: two shared voices for every main zombie, the scan period, and the death
// sound once per zombie.

#include "enemies/zombieSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "enemies/ZombiePresuit.h"
#include "tests/enemies/zombie_fixture.h"

using namespace engine;

namespace {

class ZombieSoundsTest : public zombie_test::ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        GameObject& once = GameObject::create("Once");
        GameObject& loop = GameObject::create("Loop");
        GameObject& go = GameObject::create("Zombie Sounds");
        sounds = Ref<zombieSounds>(&go.addComponent<zombieSounds>());
        sounds->AudioSource_notLoop = Ref<AudioSource>(&once.addComponent<AudioSource>());
        sounds->audioSource_Loop = Ref<AudioSource>(&loop.addComponent<AudioSource>());
        sounds->getHit = Ref<AudioClip>(&AudioClip::create("hit", 0.5f));
        sounds->dead = Ref<AudioClip>(&AudioClip::create("dead", 0.5f));
        sounds->_presuit = Ref<AudioClip>(&AudioClip::create("pursuit", 1.0f));
        sounds->attackSound = Ref<AudioClip>(&AudioClip::create("attack", 0.5f));
        Audio::clearCalls();
    }

    // A zombie that keeps its place (it still changes state by its distance to the player).
    Ref<GameObject> standing(Vector3 position, const char* name) {
        Ref<GameObject> z = spawn(position, 180, name);
        z->getComponent<ZombiePresuit>()->setEnabled(false);
        return z;
    }

    // "source: clip" for every one-shot so far, with the frame it started in.
    struct Played {
        std::string what;
        int frame;
    };
    static std::vector<Played> played() {
        std::vector<Played> out;
        for (const AudioCall& c : Audio::calls())
            if (c.kind == AudioCall::Kind::PlayOneShot) out.push_back({c.object + ": " + c.clip, c.frame});
        return out;
    }

    Ref<zombieSounds> sounds;
};

TEST_F(ZombieSoundsTest, WithoutZombiesItScansEveryFourTenthsOfASecondAndPlaysNothing) {
    float highest = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        highest = std::max(highest, sounds->timer);
    }
    EXPECT_TRUE(played().empty());
    EXPECT_LT(highest, 0.4f);
}

TEST_F(ZombieSoundsTest, ThreePursuersShareOnePursuitVoice) {
    for (const char* name : {"Zombie 1", "Zombie 2", "Zombie 3"}) standing({0, 0, 30}, name);
    frames(150);  // 2.5 s: pursuit sounds of 1 s, each followed by at least one scan period
    const std::vector<Played> p = played();
    ASSERT_GE(p.size(), 2u);
    for (const Played& s : p) EXPECT_EQ(s.what, "Loop: pursuit");
    EXPECT_EQ(p[0].frame, 24) << "the first scan comes at 0.4 s";
    for (size_t i = 1; i < p.size(); ++i) {
        EXPECT_GE(p[i].frame - p[i - 1].frame, 60) << "one at a time";
        EXPECT_LE(p[i].frame - p[i - 1].frame, 61) << "the next as soon as the voice is free";
    }
}

TEST_F(ZombieSoundsTest, AttackHitAndDeathShareTheOtherVoiceAndADeathIsVoicedOnce) {
    Ref<GameObject> z = standing({0, 0, 1}, "Zombie");  // within its attack distance
    const Ref<AIHealth> health = z->getComponent<AIHealth>();
    frames(30);
    ASSERT_FALSE(played().empty());
    EXPECT_EQ(played()[0].what, "Once: attack");

    auto count = [](const char* what) {
        int n = 0;
        for (const Played& s : played()) n += s.what == what ? 1 : 0;
        return n;
    };
    health->TakeDamage(30);  // a hit reaction of 0.7 s, voiced once the voice is free
    frames(42);
    EXPECT_GE(count("Once: hit"), 1);

    health->TakeDamage(100);
    frames(60);
    EXPECT_EQ(count("Once: dead"), 1);
    EXPECT_TRUE(health->isPlayed);
    frames(120);
    EXPECT_EQ(count("Once: dead"), 1);
}

}  // namespace
