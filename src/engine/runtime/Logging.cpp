/*
 * Edits spdlog's process-wide default logger. LogToStderr has to run before AlsoLogToFile, because
 * replacing the logger also drops the outputs added to the old one.
 */
#include "engine/runtime/Logging.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace hw {

void LogToStderr() {
    auto logger = std::make_shared<spdlog::logger>(
        "homeward", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    // Carries over the level in force, which a new logger would otherwise reset to info.
    logger->set_level(spdlog::default_logger()->level());
    spdlog::set_default_logger(std::move(logger));
}

std::shared_ptr<spdlog::sinks::sink> AlsoLogToFile(const std::filesystem::path& file) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
        spdlog::default_logger()->sinks().push_back(sink);
        // Warnings and worse are flushed at once; lower levels may wait in the buffer.
        spdlog::default_logger()->flush_on(spdlog::level::warn);
        return sink;
    } catch (const spdlog::spdlog_ex& e) {
        spdlog::warn("log file '{}' cannot be opened: {}", file.string(), e.what());
        return nullptr;
    }
}

void StopLoggingTo(const std::shared_ptr<spdlog::sinks::sink>& output) {
    if (output == nullptr) return;
    output->flush();
    auto& sinks = spdlog::default_logger()->sinks();
    // Matches by pointer; an output not in the list changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), output), sinks.end());
}

}  // namespace hw
