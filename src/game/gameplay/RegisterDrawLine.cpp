/*
 * Binds the document keys of DrawLine to its members; RegisterGameplayTypes calls it, so line
 * drawing lands in the same registry as the other gameplay types.
 */
#include "game/gameplay/RegisterDrawLine.h"

#include "engine/data/TypeRegistry.h"
#include "game/gameplay/DrawLine.h"
#include "game/gameplay/LinePath.h"

void RegisterDrawLineTypes(hw::TypeRegistry& r) {
    r.Component<DrawLine>("DrawLine")
        .Field("minDist", &DrawLine::minDist)
        .Field("errorLine", &DrawLine::errorLine)
        .Field("linePrefab", &DrawLine::linePrefab)
        .Field("gamePlayCGs", &DrawLine::gamePlayCGs)
        .Field("detectStationRadius", &DrawLine::detectStationRadius);
}
