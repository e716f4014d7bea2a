#pragma once
// The root component of a limb cut off a character: it holds the limb's pieces, which route their hits
// to it, and can be cut or exploded again (built with the cut pipeline).

#include "engine/runtime/script_behaviour.h"
#include "dismemberment/IRendObjectParent.h"

namespace Quillmarsh::Rendvane {

class Rendvane;

class RendMultiCut : public engine::ScriptBehaviour, public IRendObjectParent {
    ENGINE_CLASS(RendMultiCut, engine::ScriptBehaviour)
public:
    // The character's dismemberment component; every piece stays registered with it.
    engine::Ref<Rendvane> _rendvane;
};

}  // namespace Quillmarsh::Rendvane
