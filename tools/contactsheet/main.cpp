// contactsheet: every level of the game at its start, as one picture per level list, and each
// level after its win script, for looking over the levels at a glance. See docs/levels.md.
//
//   contactsheet --homeward PATH --assets DIR --scripts DIR --out DIR
//                [--list normal|bonus|pet]... [--jobs N] [--levels-root DIR]
//
// --levels-root names another folder laid out like the assets (config/levels.json and the
// level files it lists); the levels still place the prefabs of --assets.

#include <algorithm>
#include <charconv>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include "ContactSheet.h"

namespace {

int Usage(const std::string& problem) {
    std::cerr << "contactsheet: " << problem << "\n"
              << "usage: contactsheet --homeward PATH --assets DIR --scripts DIR --out DIR "
                 "[--list normal|bonus|pet]... [--jobs N] [--levels-root DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Messages piped into a pager that quits early must not stop the tool before it removes its
    // work folder.
    std::signal(SIGPIPE, SIG_IGN);
    contactsheet::Options o;
    unsigned threads = std::thread::hardware_concurrency();
    o.jobs = threads > 0 ? static_cast<int>(threads) : 1;
    for (int i = 1; i < argc; i += 2) {
        std::string key = argv[i];
        if (i + 1 >= argc) return Usage(key + " needs a value");
        std::string value = argv[i + 1];
        if (key == "--homeward") {
            o.homeward = value;
        } else if (key == "--assets") {
            o.assets = value;
        } else if (key == "--scripts") {
            o.scripts = value;
        } else if (key == "--out") {
            o.out = value;
        } else if (key == "--levels-root") {
            o.levelsRoot = value;
        } else if (key == "--list") {
            const auto& known = contactsheet::KnownLists();
            if (std::find(known.begin(), known.end(), value) == known.end())
                return Usage("unknown list '" + value + "'");
            if (std::find(o.lists.begin(), o.lists.end(), value) == o.lists.end())
                o.lists.push_back(value);
        } else if (key == "--jobs") {
            int n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n < 1)
                return Usage("--jobs expects a whole number above 0");
            o.jobs = n;
        } else {
            return Usage("unknown option " + key);
        }
    }
    if (o.homeward.empty() || o.assets.empty() || o.scripts.empty() || o.out.empty())
        return Usage("--homeward, --assets, --scripts and --out are required");
    return contactsheet::RunContactSheet(o, std::cerr);
}
