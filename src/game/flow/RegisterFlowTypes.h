#pragma once
// Authored types of the flow: the game scene's controller with every authored field (the
// screens by the interfaces it opens them through) and the UI methods its buttons call.

namespace hw {
class TypeRegistry;
}

void RegisterFlowTypes(hw::TypeRegistry& r);
