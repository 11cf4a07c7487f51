// Checks the include graph of the source tree: every quoted include is spelled from the source
// root and names a file there, and no include runs against the layering (IncludeGraph.h).
// Prints one line per offence and exits 1 when there is any.
//
//   tabula_include_check <source root>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/includes/IncludeGraph.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tabula_include_check <source root>\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<std::string> files;
    for (const char* dir : {"engine", "game", "net", "tests", "tools", "bench", "fuzz"}) {
        if (!fs::is_directory(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    int offences = 0;
    for (const std::string& file : files) {
        std::ifstream in(root / file);
        for (const includes::Include& inc : includes::readIncludes(in)) {
            const char* why = includes::forbidden(file, inc.target, inc.system);
            if (!why && !inc.system && !fs::is_regular_file(root / inc.target))
                why = "not spelled from the source root";
            if (!why) continue;
            std::printf("%s:%d: includes %s: %s\n", file.c_str(), inc.line, inc.target.c_str(), why);
            ++offences;
        }
    }
    std::printf("include graph: %zu files, %d offence%s\n", files.size(), offences, offences == 1 ? "" : "s");
    return offences == 0 ? 0 : 1;
}
