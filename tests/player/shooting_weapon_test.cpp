// Guns on a range: the reload rules, the sight (ready on a live zombie body, hidden by a wall in front
// and not by one behind, not ready on other hits or a dead zombie), the shot, the ammunition display
// and the aiming helper.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "enemies/ZombiePresuit.h"
#include "player/CanvasManager.h"
#include "player/IkHelper.h"
#include "player/ShootingWeapon.h"
#include "tests/enemies/zombie_fixture.h"

using namespace engine;

namespace {

// Sets up a gun, a camera and a zombie in a line and checks what the gun makes of them frame by
// frame. The sight is refreshed as frames pass and leaves its result in hit, shooting and isready;
// Shoot then works from that stored result, so a test runs a frame before it fires. Reloading also
// happens in a frame, while FillMagazine and Shoot take effect at once. The two layer numbers keep
// targets and walls apart: the gun's enemy and obstacle masks are built from them, and the zombie
// and the walls are placed on them.
constexpr int kEnemy = 8;
constexpr int kObstacle = 10;

// The arena's player (its armed controller switched off) stands at the origin; the camera looks
// along +z at chest height from behind it; a zombie stands 10 units ahead.
class ShootingWeaponTest : public zombie_test::ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        // Forgets audio calls made during the base setup, so that sounds() starts from an empty
        // list.
        Audio::clearCalls();
        GameObject& camera = GameObject::create("Camera");
        camera.transform().setPosition({0, 1.2f, -4});
        camera.addComponent<Camera>();
        zombie = spawn({0, 0, 10});
        zombie->setLayer(kEnemy);
        zombie->getComponent<ZombiePresuit>()->setEnabled(false);  // it stands where it was put
        gun = makeGun();
    }

    // Gives the gun both layer masks, an audio source and two clips with distinct names, by which
    // sounds() tells a shot from a reload. The ammunition keeps its defaults, and maxAmmo is taken
    // from the default count of 30 as the gun wakes, so a later change to currentAmmo leaves the
    // capacity alone.
    static Ref<ShootingWeapon> makeGun() {
        GameObject& go = GameObject::create("Gun");
        ShootingWeapon& g = go.addComponent<ShootingWeapon>();
        g.EnemyLayer = LayerMask(1 << kEnemy);
        g.Obstcale = LayerMask(1 << kObstacle);
        g.SoundAudio = Ref<AudioSource>(&go.addComponent<AudioSource>());
        g.ShotSound = Ref<AudioClip>(&AudioClip::create("shot", 0.1f));
        g.reloadSound = Ref<AudioClip>(&AudioClip::create("reload", 0.5f));
        return Ref<ShootingWeapon>(&g);
    }

    // Builds a box 2 units high centred at 0.9, so it reaches from -0.1 to 1.9 and crosses the
    // camera's line at 1.2. It is 0.5 deep: wall(5) fills z from 4.75 to 5.25. Its layer is in the
    // obstacle mask and not in the enemy mask, so the sight ray does not stop at it.
    static Ref<GameObject> wall(float z) {
        GameObject& w = GameObject::create("Wall");
        w.setLayer(kObstacle);
        w.transform().setPosition({0, 0.9f, z});
        w.addComponent<BoxCollider>().setSize({4, 2, 0.5f});
        return Ref<GameObject>(&w);
    }

    // Lists the clips of the Play calls since the last clearCalls, in order. Comparing the whole
    // list also catches a sound played twice.
    static std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const AudioCall& c : Audio::calls())
            if (c.kind == AudioCall::Kind::Play) out.push_back(c.clip);
        return out;
    }

    Ref<GameObject> zombie;
    Ref<ShootingWeapon> gun;
};

TEST_F(ShootingWeaponTest, ReloadMovesWhatTheSpareStockAndTheMagazineAllow) {
    struct Case {
        const char* name;
        int magazine, spare;
        bool reloadHeld;
        int magazineAfter, spareAfter;
        bool reloadSound;
    };
    // A reload moves the smaller of the room in the magazine and the spare stock. With 12 of 30
    // loaded there is room for 18: a stock of 40 drops to 22, while a stock of 10 is used up and
    // leaves 22 loaded. When nothing moves, no reload sound is played.
    const Case cases[] = {
        {"held with plenty spare", 12, 40, true, 30, 22, true},
        {"held with little spare", 12, 10, true, 22, 0, true},
        {"empty magazine refills by itself", 0, 5, false, 5, 0, true},
        {"held with a full magazine", 30, 40, true, 30, 40, false},
        {"empty without spare stays empty", 0, 0, true, 0, 0, false},
        {"not held, not empty", 12, 40, false, 12, 40, false},
    };
    zombie->transform().setPosition({50, 0, 10});  // nothing under the sight
    ASSERT_EQ(gun->maxAmmo, 30) << "the magazine's capacity is its count when the gun wakes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One gun serves all the cases, so both counts and the recorded sounds are set afresh
        // here.
        gun->currentAmmo = c.magazine;
        gun->magazineSize = c.spare;
        Audio::clearCalls();
        if (c.reloadHeld) in().press("Reload");
        frames(1);
        in().release("Reload");
        EXPECT_EQ(gun->currentAmmo, c.magazineAfter);
        EXPECT_EQ(gun->magazineSize, c.spareAfter);
        EXPECT_EQ(sounds(), c.reloadSound ? std::vector<std::string>{"reload"} : std::vector<std::string>{});
    }
}

TEST_F(ShootingWeaponTest, FillMagazineAddsSpareCartridgesAndStopsAtTheLargestCount) {
    for (ShootingWeapon::type kind : {ShootingWeapon::type::Rifle, ShootingWeapon::type::Shotgun,
                                      ShootingWeapon::type::Gun}) {
        gun->weaponType = kind;
        gun->magazineSize = 3;
        gun->FillMagazine(15);
        EXPECT_EQ(gun->magazineSize, 18);
    }
    // There is room for 647 more before the largest int. The plain sum, 2147484000, would not fit,
    // and signed overflow is undefined in C++, so the count has to be limited without forming that
    // sum in an int.
    gun->magazineSize = 2147483000;
    gun->FillMagazine(1000);
    EXPECT_EQ(gun->magazineSize, 2147483647);
}

// Separates the two flags: shooting says that the sight hits something on the enemy layers with no
// obstacle before it, and isready also needs that object to be a live zombie. The crate sets the
// first without the second.
TEST_F(ShootingWeaponTest, SightIsReadyOnlyOnALiveZombieBody) {
    frames(1);
    EXPECT_TRUE(gun->isready);
    EXPECT_TRUE(gun->shooting);
    EXPECT_EQ(gun->hit.gameObject(), zombie.get());

    // Something else on the enemy layers is hit, but it is no target.
    zombie->transform().setPosition({50, 0, 10});
    GameObject& crate = GameObject::create("Crate");
    crate.setLayer(kEnemy);
    crate.transform().setPosition({0, 1, 12});
    crate.addComponent<BoxCollider>();
    frames(1);
    EXPECT_EQ(gun->hit.gameObject(), &crate);
    EXPECT_TRUE(gun->shooting);
    EXPECT_FALSE(gun->isready);

    destroy(crate);
    // Two frames give the destroy time to take effect and the sight a fresh cast after it.
    frames(2);
    EXPECT_FALSE(gun->hit.collider);
    EXPECT_FALSE(gun->shooting);
    EXPECT_FALSE(gun->isready);
}

TEST_F(ShootingWeaponTest, AWallInFrontOfTheZombieHidesItAndAWallBehindItDoesNot) {
    // This wall's near face is at 12.75, beyond the zombie at 10. It stays for the whole test, so
    // the last check again shows that a wall behind the target is ignored.
    wall(13);
    frames(1);
    EXPECT_TRUE(gun->isready) << "the obstacle ray ends at the zombie";
    const Ref<GameObject> front = wall(5);
    frames(1);
    EXPECT_FALSE(gun->isready) << "a target that was ready is hidden at once";
    EXPECT_FALSE(gun->shooting);
    EXPECT_EQ(gun->hit.gameObject(), zombie.get()) << "the sight itself passes the wall";
    destroy(front);
    // The sight recovers by itself once the wall is gone; nothing has to be reset on the gun.
    frames(2);
    EXPECT_TRUE(gun->isready);
}

TEST_F(ShootingWeaponTest, WithoutAnArmedControllerTheObstacleTestIsSkipped) {
    destroy(player);
    destroy(gun->gameObject());
    // The player has to be gone before the new gun is made, or the gun could still find its
    // controller. TPP is checked straight after makeGun, before a frame has run.
    frames(1);
    gun = makeGun();
    ASSERT_FALSE(gun->TPP);
    wall(5);
    frames(1);
    EXPECT_TRUE(gun->isready);
}

TEST_F(ShootingWeaponTest, ADeadZombieIsNotReadySinceItsBodyIsOff) {
    frames(1);
    ASSERT_TRUE(gun->isready);
    // The health is set directly, without a shot. The frames let the zombie react by switching its
    // CharacterController off, and let the sight be cast again; with that collider off the ray
    // finds nothing at all.
    zombie->getComponent<AIHealth>()->health = 0;
    frames(2);
    EXPECT_FALSE(zombie->getComponent<CharacterController>()->enabled());
    EXPECT_FALSE(gun->isready);
    EXPECT_FALSE(gun->hit.collider);
}

TEST_F(ShootingWeaponTest, AShotDamagesTheZombieUnderTheSightWithItsEffects) {
    GameObject& effects = GameObject::create("Effects");
    ParticleSystem& flash = effects.addComponent<ParticleSystem>();
    // Neither particle system may start by itself, and the shell emits nothing over time. A
    // playing flash and exactly one shell particle can then come from Shoot alone.
    flash.playOnAwake = false;
    flash.looping = false;
    ParticleSystem& shell = GameObject::create("Shell").addComponent<ParticleSystem>();
    shell.playOnAwake = false;
    shell.rateOverTime = 0;
    gun->muzzleFlash = {Ref<ParticleSystem>(&flash)};
    gun->bulletShell = Ref<ParticleSystem>(&shell);
    gun->EffectBlood = {AssetDatabase::loadPrefab("combat/blood.json")};
    frames(1);
    ASSERT_TRUE(gun->isready);

    gun->Shoot();
    // One shot takes 20 of the zombie's 100 health and one of the 30 cartridges.
    EXPECT_FLOAT_EQ(zombie->getComponent<AIHealth>()->health, 80.0f);
    EXPECT_EQ(gun->currentAmmo, 29);
    EXPECT_EQ(sounds(), std::vector<std::string>{"shot"});
    EXPECT_TRUE(flash.isPlaying());
    EXPECT_EQ(shell.particleCount(), 1);
    const Ref<GameObject> blood = GameObject::find("Blood(Clone)");
    ASSERT_TRUE(blood);
    // No frame has run since the shot, so gun->hit still holds the sight result that Shoot used.
    EXPECT_VEC3_NEAR(blood->transform().position(), gun->hit.point, 1e-5f);
    EXPECT_VEC3_NEAR(blood->transform().forward(), gun->hit.normal, 1e-4f);
    // The 0.6 s must end between 30 and 40 frames after the shot, which holds for frame times from
    // about 0.015 s to just under 0.02 s.
    frames(30);
    EXPECT_TRUE(blood);
    frames(10);
    EXPECT_FALSE(blood) << "gone 0.6 s after the shot";
}

TEST_F(ShootingWeaponTest, AShotWithoutATargetOnlyUsesACartridgeAndAnEmptyGunDoesNothing) {
    zombie->transform().setPosition({50, 0, 10});
    frames(1);
    gun->Shoot();
    EXPECT_EQ(gun->currentAmmo, 29);
    EXPECT_FLOAT_EQ(zombie->getComponent<AIHealth>()->health, 100.0f);

    // No frame may run between emptying the magazine and the shot, because an empty magazine
    // refills from the spare stock by itself.
    gun->currentAmmo = 0;
    Audio::clearCalls();
    gun->Shoot();
    EXPECT_EQ(gun->currentAmmo, 0);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(ShootingWeaponTest, TheLastSightHitReadsAsNoneOnceItsObjectIsGone) {
    frames(1);
    ASSERT_TRUE(gun->isready);
    // Switching the component off stops the sight from being refreshed, but Shoot can still be
    // called directly. It must cope with a stored hit whose object is gone: the cartridge is used,
    // 30 to 29, and no error is logged.
    gun->setEnabled(false);  // no new sight: the shot uses the old one
    destroy(zombie);
    frames(1);
    EXPECT_FALSE(gun->hit.gameObject());
    gun->Shoot();
    EXPECT_EQ(gun->currentAmmo, 29);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(ShootingWeaponTest, TheDisplayShowsTheActiveGunsIconAndAmmunition) {
    GameObject& hud = GameObject::create("HUD");
    // The display is kept inactive until its image and text are assigned, because it uses them as
    // soon as it wakes.
    hud.setActive(false);
    GameObject& icon = GameObject::create("Icon");
    icon.transform().setParent(&hud.transform());
    GameObject& ammo = GameObject::create("Ammo");
    ammo.transform().setParent(&hud.transform());
    CanvasManager& display = hud.addComponent<CanvasManager>();
    display.weaponImage = Ref<Image>(&icon.addComponent<Image>());
    display.AmmoText = Ref<Text>(&ammo.addComponent<Text>());
    gun->weaponIcon = Ref<Sprite>(&Sprite::create("Rifle Icon"));
    // The reload button is not held and the magazine is not empty, so the frame below leaves these
    // counts as they are and the text reads "12 / 40", loaded before spare.
    gun->currentAmmo = 12;
    gun->magazineSize = 40;
    hud.setActive(true);
    EXPECT_FALSE(icon.activeSelf()) << "hidden when the display wakes";
    frames(1);
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_EQ(display.weaponImage->sprite.get(), gun->weaponIcon.get());
    EXPECT_EQ(display.AmmoText->text, "12 / 40");

    // With the gun's object inactive there is no active gun to show, so the display hides both the
    // icon and the text.
    gun->gameObject().setActive(false);
    frames(1);
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_FALSE(ammo.activeSelf());
}

TEST_F(ShootingWeaponTest, TheAimingHelperHoldsTheAimingLayerAndPinsTheLeftHandWhenOn) {
    GameObject& body = GameObject::create("Body");
    Animator& animator = body.addComponent<Animator>();
    animator.controller = AssetDatabase::load<AnimatorController>("combat/aiming_controller.json");
    IkHelper& ik = body.addComponent<IkHelper>();
    GameObject& grip = GameObject::create("Grip");
    grip.transform().setPosition({0.2f, 1.3f, 0.5f});
    ik.lh_ik = Ref<Transform>(&grip.transform());
    frames(2);
    // The aiming layer is at full weight although ikActive is still off; that flag governs just
    // the hand goal.
    EXPECT_FLOAT_EQ(animator.getLayerWeight(animator.getLayerIndex("Aiming Layer")), 1.0f);
    EXPECT_FLOAT_EQ(animator.ikFrame().goal(AvatarIKGoal::LeftHand).positionWeight, 0.0f);

    // From the next frame on, the left hand is held fully at the grip, in position and in
    // rotation.
    ik.ikActive = true;
    frames(1);
    const IKGoal& hand = animator.ikFrame().goal(AvatarIKGoal::LeftHand);
    EXPECT_FLOAT_EQ(hand.positionWeight, 1.0f);
    EXPECT_FLOAT_EQ(hand.rotationWeight, 1.0f);
    EXPECT_VEC3_NEAR(hand.position, grip.transform().position(), 1e-6f);
}

}  // namespace
