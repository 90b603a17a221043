// Stand-alone front end of the record commands, for the interop test and the fuzz corpus:
//   recordtool dump FILE.vp | recordtool write IN.json OUT.vp
#include <cstdio>
#include <string>

#include "app/RecordCommand.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "dump") return hw::app::RunRecordDump(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "write")
        return hw::app::RunRecordWrite(argv[2], argv[3]);
    std::fprintf(stderr, "usage: recordtool dump FILE.vp | recordtool write IN.json OUT.vp\n");
    return 2;
}
