/*
 * Gives layer 0 its name, "Default", in the type registry.
 */
#include "engine/data/CoreTypes.h"

#include "engine/data/TypeRegistry.h"

namespace hw {

void RegisterCoreTypes(TypeRegistry& r) {
    r.Layer("Default", 0);
}

}  // namespace hw
