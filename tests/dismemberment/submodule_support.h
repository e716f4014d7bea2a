#pragma once
// A test character waiting to be configured, and part objects made by hand as an execution makes
// them, for testing the effect sub-modules against records built in the test.

#include <memory>
#include <string>

#include "dismemberment/ObjectCreationUtility.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/SubModuleClass.h"
#include "engine/mesh/primitives.h"
#include "engine/render/primitive_objects.h"
#include "engine/render/renderer.h"
#include "tests/dismemberment/recording_modules.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

namespace dismemberment_testing {

class SubModuleTest : public testing_support::EngineTest {
protected:
    SubModuleTest() {
        eventLog().clear();
        testing_support::TestCharacterOptions options;
        options.activate = false;
        c = testing_support::makeTestCharacter(assets, options);
    }
    Rendvane& r() { return *c.rendvane; }
    void wake() { c.root->setActive(true); }

    // A part from the part pool (pool on, playing) showing its own unit cube at `position`.
    SubModuleObjectClass part(engine::Vector3 position, const std::string& name = "part", BoneTag tag = BoneTag::Other) {
        engine::Mesh& mesh = engine::Mesh::create(name);
        mesh.copyFrom(*engine::primitiveMesh(engine::PrimitiveType::Cube));
        SubModuleObjectClass entry;
        entry.mesh.reset(&mesh);
        entry.obj = ObjectCreationUtility::CreateMeshObject(r(), entry.mesh, name, tag);
        entry.obj->transform().setPosition(position);
        entry.renderer = entry.obj->getComponent<engine::Renderer>();
        entry.boundsSize = engine::Vector3::one();
        entry.centerPosition = position;
        entry.boneTag = tag;
        entry.cutCenters = {position};
        return entry;
    }

    testing_support::TestCharacterAssets assets = testing_support::makeTestCharacterAssets();
    testing_support::TestCharacter c;
};

}  // namespace dismemberment_testing
