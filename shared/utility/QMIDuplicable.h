#pragma once
// A marker: a record held by reference that implements it is copied, not shared, when the object
// that holds it is copied by QMClassUtility. The tween settings groups carry it.

namespace Quillmarsh::Shared::Utility {

class QMIDuplicable {
protected:
    QMIDuplicable() = default;
    ~QMIDuplicable() = default;
};

}  // namespace Quillmarsh::Shared::Utility
