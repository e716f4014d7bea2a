#pragma once
// The out-of-line form of ENGINE_FIELDS, for a class whose reflected references name classes whose
// headers in turn name it (a controller and its weapons, say). Reflecting a reference needs the
// referenced class complete, so the field list moves to the .cpp, where every header can be
// included; the header then only forward-declares them.
//
//   // door.h
//   class Hinge;
//   class Door : public engine::ScriptBehaviour {
//       ENGINE_CLASS(Door, engine::ScriptBehaviour)
//   public:
//       engine::Ref<Hinge> hinge;
//       ENGINE_FIELDS_OUT_OF_LINE()
//   };
//   // door.cpp
//   #include "hinge.h"
//   ENGINE_DEFINE_FIELDS(Door, hinge)
//
// The fields are still listed once, in declared order, and behave exactly as with ENGINE_FIELDS.

#include "engine/core/reflection.h"

// In the class body, in place of ENGINE_FIELDS.
#define ENGINE_FIELDS_OUT_OF_LINE()                                                                      \
public:                                                                                                  \
    void visitFields(::engine::FieldVisitor& v) override;

// In the .cpp, at the namespace scope of the class.
#define ENGINE_DEFINE_FIELDS(Class, ...)                                                                 \
    void Class::visitFields(::engine::FieldVisitor& v) {                                                 \
        Super::visitFields(v);                                                                           \
        ENGINE_FOR_EACH(ENGINE_DETAIL_VISIT_FIELD, __VA_ARGS__)                                          \
    }
