#pragma once
// Registers the obstacle, key, pickup and bridge components for documents.

namespace hw {
class TypeRegistry;
}

void RegisterObstacleTypes(hw::TypeRegistry& r);
