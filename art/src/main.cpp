// The art generator: renders every listed picture (at scales 1, 2 and 3) and sound into the
// resource folder, or writes the contact sheet of what was rendered.
//
//   gv_art_gen render PICTURES SOUNDS OUTDIR   (pictures at 2x and 3x in OUTDIR/2x, OUTDIR/3x)
//   gv_art_gen sheet PICTURES RESDIR OUTFILE
//   gv_art_gen board RESDIR SHOTSDIR OUTFILE [SCALE]   (screenshots and the dishes at bubble
//                                                      size, drawn at scale 1, 2 or 3)
//   gv_art_gen icons OUTDIR                    (the game's icon at every size it ships in)
//   gv_art_gen screenshot SHOT OUTFILE         (a runner's screenshot framed for software centres)
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>


#include "Canvas.h"
#include "ContactSheet.h"
#include "IconPictures.h"
#include "Manifest.h"
#include "Mp3Writer.h"
#include "PictureBook.h"
#include "PictureList.h"
#include "ScreenBoard.h"
#include "SoundBook.h"
#include "StoreScreenshot.h"

namespace {

// The scales every picture is drawn at: 1 into the resource folder itself, the others into a
// folder of their own ("2x", "3x") under the same names, for screens of finer pixels.
constexpr int kScales[] = {1, 2, 3};

std::string scaleFolder(const std::string& outDir, int scale) {
    return scale == 1 ? outDir : outDir + "/" + std::to_string(scale) + "x";
}

// The processors this process may run on (a `taskset` counts), at least one.
unsigned workersAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Draws every picture at every scale on a few threads; the names that could not be written.
// `edges` gets each picture's edge colours, measured on its scale-1 drawing.
std::vector<std::string> renderPictures(const std::vector<gvart::PictureEntry>& pictures, const std::string& outDir,
                                        std::vector<gvart::EdgeStops>& edges) {
    using namespace gvart;
    struct Job {
        const PictureEntry* picture;
        int scale;
        long pixels;
    };
    std::vector<Job> jobs;
    for (int scale : kScales)
        for (const auto& p : pictures) jobs.push_back({&p, scale, long{p.width} * p.height * scale * scale});
    // The largest first, so no thread is left with a big one at the end.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.pixels > b.pixels; });

    const PictureBook book;
    edges.assign(pictures.size(), {});
    std::atomic<std::size_t> next{0};
    std::mutex failedLock;
    std::vector<std::string> failed;
    auto work = [&] {
        for (std::size_t i; (i = next++) < jobs.size();) {
            const Job& job = jobs[i];
            Canvas canvas(job.picture->width, job.picture->height, job.scale);
            book.paint(canvas, *job.picture);
            if (job.scale == 1) edges[static_cast<std::size_t>(job.picture - pictures.data())] = EdgeStops::measure(canvas);
            const std::string path = scaleFolder(outDir, job.scale) + "/" + job.picture->name;
            if (!canvas.writePng(path)) {
                const std::lock_guard<std::mutex> hold(failedLock);
                failed.push_back(path);
            }
        }
    };
    std::vector<std::thread> workers;
    for (unsigned n = workersAvailable(); workers.size() + 1 < n;) workers.emplace_back(work);
    work();
    for (auto& t : workers) t.join();
    std::sort(failed.begin(), failed.end());
    return failed;
}

int render(const std::string& picturesPath, const std::string& soundsPath, const std::string& outDir) {
    using namespace gvart;
    const auto pictures = Manifest::readPictures(picturesPath);
    const auto sounds = Manifest::readSounds(soundsPath);
    for (int scale : kScales) std::filesystem::create_directories(scaleFolder(outDir, scale));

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
    std::vector<EdgeStops> edges;
    for (const std::string& path : renderPictures(pictures, outDir, edges)) {
        std::fprintf(stderr, "gv_art_gen: cannot write %s\n", path.c_str());
        ++failures;
    }
    if (!PictureList::write(pictures, edges, outDir + "/pictures.json")) {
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
    std::printf("gv_art_gen: %zu pictures at scales 1, 2 and 3, %zu sounds in %s\n", pictures.size(), sounds.size(),
                outDir.c_str());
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
        if (command == "board" && (argc == 5 || argc == 6)) {
            const int scale = argc == 6 ? std::atoi(argv[5]) : 1;
            if (scale >= 1 && scale <= kScales[std::size(kScales) - 1] && gvart::ScreenBoard::write(argv[2], argv[3], argv[4], scale))
                return 0;
            std::fprintf(stderr, "gv_art_gen: cannot write %s\n", argv[4]);
            return 1;
        }
        if (command == "screenshot" && argc == 4) {
            if (gvart::StoreScreenshot::write(argv[2], argv[3])) return 0;
            std::fprintf(stderr, "gv_art_gen: cannot frame %s into %s\n", argv[2], argv[3]);
            return 1;
        }
        std::fprintf(stderr, "usage: gv_art_gen render PICTURES SOUNDS OUTDIR | sheet PICTURES RESDIR OUTFILE | board RESDIR "
                             "SHOTSDIR OUTFILE [SCALE] | icons OUTDIR | screenshot SHOT OUTFILE\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gv_art_gen: %s\n", e.what());
        return 1;
    }
}
