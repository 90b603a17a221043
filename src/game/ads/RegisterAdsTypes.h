#pragma once
// Registers the ad bridge and the analytics components, so scene documents can place them.

namespace hw {
class TypeRegistry;
}

void RegisterAdsTypes(hw::TypeRegistry& r);
