// artgen: draws the game's resource pack from tools/artgen/manifest.txt.
#include "Pack.h"

#include <cstring>
#include <iostream>
#include <string>

namespace {
// Goes to the error stream, so that normal output stays free of it.
void usage() {
    std::cerr << "usage: artgen --manifest FILE --heroes FILE --icons DIR [--icons DIR ...] --font TTF "
                 "--font-license FILE\n"
                 "              --gray DIR --out DIR [--preview DIR] [--threads N] [--quiet]\n";
}
} // namespace

// Exit status 0 means the pack was built, 1 that building it failed, and 2 that the command line
// was wrong.
int main(int argc, char** argv) {
    artgen::PackOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps `i` past the value so the loop does not take it for an option. The next argument
        // is taken whatever it looks like, and if there is none the program ends here with status
        // 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "artgen: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--manifest")
            o.manifest = value();
        else if (a == "--heroes")
            o.heroes = value();
        else if (a == "--icons")
            o.iconDirs.push_back(value());
        else if (a == "--font")
            o.font = value();
        else if (a == "--font-license")
            o.fontLicense = value();
        else if (a == "--gray")
            o.gray = value();
        else if (a == "--out")
            o.out = value();
        else if (a == "--preview")
            o.preview = value();
        else if (a == "--threads")
            o.threads = static_cast<unsigned>(std::stoul(value()));
        else if (a == "--quiet")
            o.quiet = true;
        else {
            usage();
            return 2;
        }
    }
    // Checked after the loop because options may come in any order. Preview, threads and quiet can
    // be left out.
    if (o.manifest.empty() || o.heroes.empty() || o.iconDirs.empty() || o.font.empty() || o.out.empty() ||
        o.gray.empty()) {
        usage();
        return 2;
    }
    std::string error;
    // `error` carries the reason back, and it is printed only here.
    if (!artgen::buildPack(o, error)) {
        std::cerr << "artgen: failed: " << error << "\n";
        return 1;
    }
    return 0;
}
