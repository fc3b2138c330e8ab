// Writes the decoder tests' sample files into DIR/bmp, DIR/gif and DIR/pnm.
#include "tests/imaging/decoders/DecoderFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Takes exactly one argument, the output folder, and returns 2 on wrong usage and 1 on the first
// sample that fails to write. Each sample goes in a folder named after its format: Bmp to "bmp",
// Gif to "gif", and every other format to "pnm".
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const auto& sample : fixtures::Samples()) {
        const char* folder = sample.format == fixtures::Format::Bmp   ? "bmp"
                             : sample.format == fixtures::Format::Gif ? "gif"
                                                                      : "pnm";
        std::filesystem::create_directories(root / folder);
        // Truncating means a rerun over an existing folder replaces each sample instead of
        // appending to it. The stream state checked after the write catches both a failed open and
        // a failed write.
        std::ofstream out(root / folder / sample.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(sample.bytes.data()),
                  static_cast<std::streamsize>(sample.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (root / folder / sample.name).c_str());
            return 1;
        }
    }
    return 0;
}
