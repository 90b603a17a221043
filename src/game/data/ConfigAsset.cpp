/*
 * Loads one JSON file into a caller's struct through the registry's description of its type.
 * Failures go to the report under `file`, while `path` is only used for reading.
 */
#include "game/data/ConfigAsset.h"

#include <nlohmann/json.hpp>

#include "engine/data/FieldCodec.h"
#include "engine/data/ReadContext.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/JsonText.h"
#include "engine/io/TextFile.h"

bool ReadConfigAsset(const hw::TypeRegistry& registry, hw::AssetStore& store,
                     const std::filesystem::path& path, const std::string& file,
                     std::type_index type, void* out, hw::LoadReport& report) {
    std::string text, error;
    if (!hw::ReadTextFile(path, text, error, hw::kMaxTextAssetBytes)) {
        report.Add(file, "-", "-", "cannot open the file: " + error);
        return false;
    }
    nlohmann::json j;
    if (!hw::ParseJson(text, j, error) || !j.is_object()) {
        report.Add(file, "-", "-",
                   error.empty() ? "not a JSON object" : "not a JSON object: " + error);
        return false;
    }
    // The report may already hold problems from earlier files, so success means that the count did
    // not grow: 2 before and 3 after gives false.
    size_t before = report.problems().size();
    hw::ReadContext ctx(registry, report, file, &store);
    ctx.object = "-";
    // `out` carries no type, so `type` must name the struct it really points to.
    hw::codec::ReadStruct(j, out, type, ctx);
    return report.problems().size() == before;
}
