// app_icon OUTPUT_DIR: writes the game's icon in every theme size as OUTPUT_DIR/NxN/apps/boatgame.png, the
// layout of an icon theme folder (share/icons/hicolor).
#include "art/AppIcon.h"

#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Paints the icon at each size from art::AppIconSizes() and writes it as a PNG, making folders on
// the way. The first failure ends the run with 1 and leaves the sizes already written; wrong usage
// returns 2.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: app_icon OUTPUT_DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    for (int size : art::AppIconSizes()) {
        const std::string n = std::to_string(size);
        const fs::path dir = fs::path(argv[1]) / (n + "x" + n) / "apps";
        std::error_code ec;
        // An existing folder is no error, so the tool can run again over its own output.
        fs::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "app_icon: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
            return 1;
        }
        const art::Sprite icon = art::PaintAppIcon(size);
        const fs::path file = dir / "boatgame.png";
        // Four channels in tightly packed rows: a 48 pixel icon has 192 bytes per row.
        if (!stbi_write_png(file.string().c_str(), icon.width, icon.height, 4, icon.rgba.data(), icon.width * 4)) {
            std::fprintf(stderr, "app_icon: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
