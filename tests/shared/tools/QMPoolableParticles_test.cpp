// Pooled particle effects return to their pool, or are destroyed, when their system stops.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/particles/particle_system.h"
#include "shared/tools/QMPool.h"
#include "shared/tools/QMPoolable.h"
#include "shared/tools/QMPoolableParticles.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Tools;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Ref;

namespace {

// Plays short particle effects until their system stops and checks where the object ends up. Each
// effect is built by effect(), which fills the component through Reset() and then sets the pool
// flag. Stepping the runtime starts the component, which switches its system to report the stop by
// callback. That stop then leads to the pool or to destruction, depending on poolActive.
class QMPoolableParticlesTest : public testing_support::EngineTest {
protected:
    // A one-shot effect: a burst of one particle that lives 0.05 s in a 0.05 s cycle.
    GameObject& effect(const char* name, bool poolActive) {
        GameObject& o = GameObject::create(name);
        ParticleSystem& ps = o.addComponent<ParticleSystem>();
        ps.looping = false;
        ps.duration = 0.05f;
        ps.startLifetime = 0.05f;
        ps.rateOverTime = 0;
        ps.burstCount = 1;
        QMPoolableParticles& p = o.addComponent<QMPoolableParticles>();
        // Reset() takes the ParticleSystem found on the same object, so it has to come after that
        // component is added.
        p.Reset();
        p.poolActive = poolActive;
        return o;
    }
};

TEST_F(QMPoolableParticlesTest, ResetTakesTheSystemOnItsObjectAndStartSwitchesToTheCallback) {
    GameObject& o = effect("fx", true);
    Ref<QMPoolableParticles> p = o.getComponent<QMPoolableParticles>();
    EXPECT_EQ(p->_particleSystem, o.getComponent<ParticleSystem>());
    EXPECT_TRUE(GameObject::create("bare").addComponent<QMPoolableParticles>().poolActive);
    runtime.step();
    EXPECT_EQ(p->_particleSystem->stopAction, engine::ParticleSystemStopAction::Callback);
}

TEST_F(QMPoolableParticlesTest, AStoppedPooledEffectGoesBackToItsPool) {
    GameObject& templateObject = effect("template", true);
    // Deactivated so that the template itself does not play and stop during the frames below.
    templateObject.setActive(false);
    Ref<GameObject> fx = QMPool::Get(templateObject);
    ASSERT_TRUE(fx);
    frames(20);
    // The reference still holds, so the object was switched off and not destroyed.
    EXPECT_TRUE(fx);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_TRUE(fx->getComponent<QMPoolable>()->pooled);
    EXPECT_EQ(QMPool::GetCountInactive(templateObject), 1);
    // Taken again it replays and returns again.
    EXPECT_EQ(QMPool::Get(templateObject), fx);
    frames(20);
    // Still 1 and not 2, because the same object went out and came back.
    EXPECT_EQ(QMPool::GetCountInactive(templateObject), 1);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(QMPoolableParticlesTest, AStoppedEffectWithThePoolOffIsDestroyed) {
    Ref<GameObject> fx(&effect("fx", false));
    frames(20);
    EXPECT_FALSE(fx);
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
