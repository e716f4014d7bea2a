#pragma once
// The scheduler's control operations and callback setters written on the record.

#include <functional>
#include <memory>

#include "shared/tools/QMSchedulerDescr.h"

namespace Quillmarsh::Shared::Tools {

class QMSchedulerExtensions {
public:
    QMSchedulerExtensions() = delete;

    // Exactly QMScheduler::Pause, Resume and Stop (null records are ignored).
    static void Pause(const std::shared_ptr<QMSchedulerDescr>& scheduler);
    static void Resume(const std::shared_ptr<QMSchedulerDescr>& scheduler);
    static void Stop(const std::shared_ptr<QMSchedulerDescr>& scheduler);

    // Store `action` in the matching callback of the record, replacing what was there. The record
    // must not be null.
    static void OnUpdate(const std::shared_ptr<QMSchedulerDescr>& scheduler, std::function<void()> action);
    static void OnComplete(const std::shared_ptr<QMSchedulerDescr>& scheduler, std::function<void()> action);
    static void OnPause(const std::shared_ptr<QMSchedulerDescr>& scheduler, std::function<void()> action);
    static void OnResume(const std::shared_ptr<QMSchedulerDescr>& scheduler, std::function<void()> action);
    static void OnStop(const std::shared_ptr<QMSchedulerDescr>& scheduler, std::function<void()> action);
};

}  // namespace Quillmarsh::Shared::Tools
