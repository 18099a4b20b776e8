// The art generator: renders every listed picture and sound into the resource folder, or
// writes the contact sheet of what was rendered.
//
//   gv_art_gen render PICTURES SOUNDS OUTDIR
//   gv_art_gen sheet PICTURES RESDIR OUTFILE
//   gv_art_gen board RESDIR SHOTSDIR OUTFILE   (screenshots and the dishes at bubble size)
//   gv_art_gen icons OUTDIR                    (the game's icon at every size it ships in)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Canvas.h"
#include "ContactSheet.h"
#include "IconPictures.h"
#include "Manifest.h"
#include "Mp3Writer.h"
#include "PictureBook.h"
#include "ScreenBoard.h"
#include "SoundBook.h"

namespace {

// Every picture's size beside the pictures: the engine stands in a blank of that size for a
// picture that is missing or unreadable, so layouts and tap areas stay as with the real one.
bool writePictureSizes(const std::vector<gvart::PictureEntry>& pictures, const std::string& path) {
    std::ofstream out(path);
    out << "{";
    for (std::size_t i = 0; i < pictures.size(); ++i)
        out << (i ? ",\n " : "\n ") << nlohmann::json(pictures[i].name).dump() << ": ["
            << pictures[i].width << ", " << pictures[i].height << "]";
    out << "\n}\n";
    return static_cast<bool>(out);
}

int render(const std::string& picturesPath, const std::string& soundsPath, const std::string& outDir) {
    using namespace gvart;
    const auto pictures = Manifest::readPictures(picturesPath);
    const auto sounds = Manifest::readSounds(soundsPath);
    std::filesystem::create_directories(outDir);

    // Sounds take the longest (the MP3 encoder), so they run beside the pictures.
    std::vector<std::future<std::string>> pending;
    for (const auto& sound : sounds) {
        pending.push_back(std::async(std::launch::async, [sound, outDir]() -> std::string {
            const SoundBook book;
            const Synth synth = book.render(sound);
            return Mp3Writer::write(outDir + "/" + sound.name, synth.pcm16(), Synth::kRate) ? "" : sound.name;
        }));
    }

    int failures = 0;
    const PictureBook book;
    for (const auto& p : pictures) {
        Canvas canvas(p.width, p.height);
        book.paint(canvas, p);
        if (!canvas.writePng(outDir + "/" + p.name)) {
            std::fprintf(stderr, "gv_art_gen: cannot write %s\n", p.name.c_str());
            ++failures;
        }
    }
    if (!writePictureSizes(pictures, outDir + "/pictures.json")) {
        std::fprintf(stderr, "gv_art_gen: cannot write pictures.json\n");
        ++failures;
    }
    for (auto& f : pending) {
        const std::string failed = f.get();
        if (!failed.empty()) {
            std::fprintf(stderr, "gv_art_gen: cannot encode %s\n", failed.c_str());
            ++failures;
        }
    }
    std::printf("gv_art_gen: %zu pictures, %zu sounds in %s\n", pictures.size(), sounds.size(), outDir.c_str());
    return failures == 0 ? 0 : 1;
}

int renderIcons(const std::string& outDir) {
    using namespace gvart;
    std::filesystem::create_directories(outDir);
    const PictureBook book;
    int failures = 0;
    const auto icons = IconPictures::entries();
    for (const auto& icon : icons) {
        Canvas canvas(icon.width, icon.height);
        book.paint(canvas, icon);
        if (!canvas.writePng(outDir + "/" + icon.name)) {
            std::fprintf(stderr, "gv_art_gen: cannot write %s\n", icon.name.c_str());
            ++failures;
        }
    }
    std::printf("gv_art_gen: %zu icons in %s\n", icons.size(), outDir.c_str());
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        if (command == "render" && argc == 5) return render(argv[2], argv[3], argv[4]);
        if (command == "icons" && argc == 3) return renderIcons(argv[2]);
        if (command == "sheet" && argc == 5) {
            const auto pictures = gvart::Manifest::readPictures(argv[2]);
            if (gvart::ContactSheet::write(pictures, argv[3], argv[4])) return 0;
            std::fprintf(stderr, "gv_art_gen: cannot write %s\n", argv[4]);
            return 1;
        }
        if (command == "board" && argc == 5) {
            if (gvart::ScreenBoard::write(argv[2], argv[3], argv[4])) return 0;
            std::fprintf(stderr, "gv_art_gen: cannot write %s\n", argv[4]);
            return 1;
        }
        std::fprintf(stderr, "usage: gv_art_gen render PICTURES SOUNDS OUTDIR | sheet PICTURES RESDIR OUTFILE | board RESDIR SHOTSDIR OUTFILE | icons OUTDIR\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gv_art_gen: %s\n", e.what());
        return 1;
    }
}
