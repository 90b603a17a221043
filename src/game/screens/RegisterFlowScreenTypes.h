#pragma once
// Registers the screens that the flow of play opens (result screens, offers, the slot machine)
// and the ad bridge components, so scene documents can place them.

namespace hw {
class TypeRegistry;
}

void RegisterFlowScreenTypes(hw::TypeRegistry& r);
