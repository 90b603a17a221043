#pragma once
// The development log: spdlog lines on stderr (stdout stays free for command output such as
// `record dump`), and, in a window run, the same lines in a file in the data folder.

#include <filesystem>
#include <memory>

namespace spdlog::sinks {
class sink;
}

namespace hw {

/// Makes the default logger write to stderr. Safe to call again.
void LogToStderr();
/// Adds `file` (truncated) to the default logger's outputs and returns that output; null
/// (logged) when the file cannot be opened. The stderr output is kept either way.
std::shared_ptr<spdlog::sinks::sink> AlsoLogToFile(const std::filesystem::path& file);
/// Takes an output added by AlsoLogToFile off the default logger (flushed and closed).
void StopLoggingTo(const std::shared_ptr<spdlog::sinks::sink>& output);

}  // namespace hw
