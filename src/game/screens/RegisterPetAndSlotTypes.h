#pragma once
// The pet-mode screens and the slot machine: their component types and the methods their UI
// buttons are bound to. Called from RegisterScreenTypes.

namespace hw {
class TypeRegistry;
}

void RegisterPetAndSlotTypes(hw::TypeRegistry& r);
