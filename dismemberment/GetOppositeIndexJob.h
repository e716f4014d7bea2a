#pragma once
// Every index of `allIndexes` that is not in `indexSet`, in the order of `allIndexes`.

#include <cstdint>

#include "engine/jobs/native_array.h"
#include "engine/jobs/native_hash_set.h"
#include "engine/jobs/native_list.h"

namespace Quillmarsh::Rendvane {

struct GetOppositeIndexJob {
    engine::NativeArray<int32_t> allIndexes;
    engine::NativeHashSet<int32_t> indexSet;
    engine::NativeList<int32_t> oppositeIndexes;

    void execute();
};

}  // namespace Quillmarsh::Rendvane
