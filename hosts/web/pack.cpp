// Writes the content pack the web build ships (platform/content_pack.hpp), after checking the
// content the way the game loads it, so a content mistake fails the build with its message.
//   th_pack CONTENT_DIR OUT_FILE
#include <cstdio>
#include <memory>
#include <string>

#include "core/app.hpp"
#include "platform/content_pack.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: th_pack CONTENT_DIR OUT_FILE\n");
        return 2;
    }
    th::Content content;
    std::string error;
    if (!th::readContent(argv[1], content, error)) {
        std::fprintf(stderr, "th_pack: %s\n", error.c_str());
        return 1;
    }
    th::QuietPlatform quiet;
    if (!th::App::create(content, quiet.platform(), error)) {
        std::fprintf(stderr, "th_pack: %s\n", error.c_str());
        return 1;
    }
    // Packed from a scene that was only built, so its slots are in creation order.
    th::Scene scene;
    if (!th::buildScene(content, scene, error)) {
        std::fprintf(stderr, "th_pack: %s\n", error.c_str());
        return 1;
    }
    const std::string pack = th::packContent(content, scene);
    std::FILE* f = std::fopen(argv[2], "wb");
    bool ok = f && std::fwrite(pack.data(), 1, pack.size(), f) == pack.size();
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "th_pack: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
