#pragma once
// The process-wide pools of execution records. A caller takes its records at the start of one
// execution and releases them at its end; a released record comes back empty.

#include <memory>

#include "dismemberment/ExecutionCutClass.h"
#include "dismemberment/SubModuleClass.h"

namespace Quillmarsh::Rendvane {

class ExecutionClassesUtility {
public:
    ExecutionClassesUtility() = delete;

    // A waiting record, or a new one when none waits.
    static std::unique_ptr<SubModuleClass> GetPoolSubModuleClass();
    // Resets every field to a new record's value and returns the record to the pool.
    static void ReleaseSubModuleClass(std::unique_ptr<SubModuleClass> subModuleClass);
    static std::unique_ptr<ExecutionCutClass> GetPoolExecutionCutClass();
    // Empties the selection and its caps and returns the record to the pool.
    static void ReleaseExecutionCutClass(std::unique_ptr<ExecutionCutClass> executionCutClass);
};

}  // namespace Quillmarsh::Rendvane
