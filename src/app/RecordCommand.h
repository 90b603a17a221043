#pragma once

#include <iosfwd>
#include <string>

namespace hw::app {

/// `record dump FILE.vp`: prints the save record as one JSON line. An unreadable or undecodable
/// file gives one error line on stderr (what is wrong and at which byte) and exit status 1.
int RunRecordDump(const std::string& file);
int RunRecordDump(const std::string& file, std::ostream& out, std::ostream& err);

/// `record write IN.json OUT.vp`: the reverse; the output file is replaced only when complete,
/// and not at all in the data folder of a running game (its lock is held).
int RunRecordWrite(const std::string& inJson, const std::string& outVp);
int RunRecordWrite(const std::string& inJson, const std::string& outVp, std::ostream& out,
                   std::ostream& err);

}  // namespace hw::app
