/*
 * Stores loading problems in the order they arrive and formats them as text lines. An empty file,
 * object or field becomes "-" on entry, so a line keeps all four parts.
 */
#include "engine/data/LoadReport.h"

#include <spdlog/spdlog.h>

namespace hw {

namespace {
std::string OrDash(std::string_view s) {
    return s.empty() ? std::string("-") : std::string(s);
}
}  // namespace

std::string LoadProblem::ToString() const {
    return file + ": " + object + ": " + field + ": " + message;
}

void LoadReport::Add(std::string_view file, std::string_view object, std::string_view field,
                     std::string_view message) {
    LoadProblem p{OrDash(file), OrDash(object), OrDash(field), std::string(message)};
    // Logging comes before the move below, which may leave p's strings empty.
    if (logging_) spdlog::warn("{}", p.ToString());
    problems_.push_back(std::move(p));
}

std::vector<std::string> LoadReport::Lines() const {
    std::vector<std::string> out;
    out.reserve(problems_.size());
    for (const LoadProblem& p : problems_) out.push_back(p.ToString());
    return out;
}

}  // namespace hw
