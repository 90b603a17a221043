#include "engine/io/TextFile.h"

#include <fstream>
#include <sstream>

namespace hw {

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (!in.good() && !in.eof()) return false;
    out = s.str();
    return true;
}

bool ReadTextFile(const std::filesystem::path& path, std::vector<uint8_t>& out) {
    std::string bytes;
    if (!ReadTextFile(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace hw
