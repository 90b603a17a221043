#pragma once

namespace hw {
class TypeRegistry;
}

/// The skin screens: the trial track, the victory bar, the shop and its entries, the skin
/// offer and the starter gift, with their UI methods.
void RegisterSkinScreenTypes(hw::TypeRegistry& r);
