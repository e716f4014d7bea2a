#pragma once
// The precomputed cut data of one character model, read at start-up and never changed at run time.
//
//   { "type": "SO_Storage", "fields": { "meshDataClass": {...}, "centerBonesStorageClass": {...},
//     "bonesStorageClasses": [ {...}, ... ] } }

#include <vector>

#include "engine/core/data_asset.h"
#include "dismemberment/BonesStorageClass.h"
#include "dismemberment/MeshDataClass.h"

namespace Quillmarsh::Rendvane {

class SO_Storage : public engine::DataAsset {
    ENGINE_CLASS(SO_Storage, engine::DataAsset)
public:
    MeshDataClass meshDataClass;
    // Kept with the data; not read at run time.
    BonesStorageClass centerBonesStorageClass;
    // One per selected bone, index-aligned with the component's bonesClasses.
    std::vector<BonesStorageClass> bonesStorageClasses;
    ENGINE_FIELDS(meshDataClass, centerBonesStorageClass, bonesStorageClasses)
};

}  // namespace Quillmarsh::Rendvane
