#pragma once
// Authored fields of the line drawing component.

namespace hw {
class TypeRegistry;
}  // namespace hw

void RegisterDrawLineTypes(hw::TypeRegistry& r);
