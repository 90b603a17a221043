#pragma once
// LoadReport: the problems found while loading authored data, one per line as
// "file: object: field: problem". Loading never stops at a problem: the field keeps its
// default and the caller decides afterwards (assets check lists them, start-up exits non-zero).

#include <string>
#include <string_view>
#include <vector>

namespace hw {

struct LoadProblem {
    std::string file;
    std::string object;  // object id or name path; "-" when the problem is about the whole file
    std::string field;   // field path (e.g. "components[2].speed"); "-" when none
    std::string message;
    /// "file: object: field: problem".
    std::string ToString() const;
};

class LoadReport {
  public:
    /// Records a problem and logs it as one warning line (unless logging was turned off).
    void Add(std::string_view file, std::string_view object, std::string_view field,
             std::string_view message);
    bool hasErrors() const { return !problems_.empty(); }
    const std::vector<LoadProblem>& problems() const { return problems_; }
    /// Every problem as its "file: object: field: problem" line.
    std::vector<std::string> Lines() const;
    /// Tests that provoke problems on purpose keep the log quiet.
    void SetLogging(bool on) { logging_ = on; }
    void Clear() { problems_.clear(); }

  private:
    std::vector<LoadProblem> problems_;
    bool logging_ = true;
};

}  // namespace hw
