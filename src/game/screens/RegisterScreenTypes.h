#pragma once
// Registers the screens (result screens, offers, the slot machine, the rating prompt, the level
// and coin captions) and the UI methods their buttons call, so scene documents can place them.

namespace hw {
class TypeRegistry;
}

void RegisterScreenTypes(hw::TypeRegistry& r);
