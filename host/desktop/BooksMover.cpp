/*
 * Moves the books between the game and files on disk. Requests are only noted as they come, in
 * flags and pending paths, and afterFrame() carries them out and clears them. Export takes its
 * bytes from BooksTransfer and hands them to save(); each import, whatever its source, ends in
 * importFrom(), which reads the file and offers it. Failures are told through BooksTransfer too.
 */
#include "BooksMover.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "app/BooksTransfer.h"
#include "data/BooksFile.h"
#include "screens/ScreenKit.h"

namespace fs = std::filesystem;

bool BooksMover::hostCode(int code) {
    if (code == ScreenKit::kExportStatus) exportAsked_ = true;
    else if (code == ScreenKit::kImportStatus) importAsked_ = true;
    else return false;
    return true;
}

void BooksMover::afterFrame(std::time_t now) {
    // Export goes before import, so an import asked for in the same turn can already find the file
    // just saved.
    if (exportAsked_) {
        exportAsked_ = false;
        exportBooks(now);
    }
    if (importAsked_) {
        importAsked_ = false;
        std::string why;
        if (const std::optional<fs::path> found = newest(why)) importFrom(*found);
        else BooksTransfer::sayNotFound(why);
    }
    if (!dropped_.empty()) {
        // Copied and cleared before the import, so one drop is offered once. There is a single
        // slot: of two drops between turns, the later path is the one kept.
        const std::string path = dropped_;
        dropped_.clear();
        importFrom(path);
    }
    if (!atOpening_.empty() && BooksTransfer::openingView()) {
        const std::string path = atOpening_;
        atOpening_.clear();
        importFrom(path);
    }
}

void BooksMover::exportBooks(std::time_t now) {
    const BooksTransfer::Export file = BooksTransfer::exportBooks();
    // A refusal ends the export before save() is called, so no file is made.
    if (!file.refusal.empty()) {
        BooksTransfer::sayExported(file, "");
        return;
    }
    std::string error;
    const std::optional<fs::path> path = save(file.bytes, now, error);
    BooksTransfer::sayExported(file, path ? path->string() : "", path ? "" : error);
}

void BooksMover::importFrom(const fs::path& path) {
    std::vector<unsigned char> bytes;
    std::string refusal;
    if (!BooksTransfer::readFile(path.string(), bytes, refusal)) BooksTransfer::sayNotFound(refusal);
    else BooksTransfer::offer(bytes, path.string());
}

std::optional<fs::path> BooksMover::save(const std::vector<unsigned char>& bytes, std::time_t now,
                                         std::string& error) const {
    if (folder_.empty()) {
        error = "no documents folder (HOME is not set)";
        return std::nullopt;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec || !fs::is_directory(folder_)) {
        error = "cannot make " + folder_.string() + ": " + (ec ? ec.message() : "it is not a folder");
        return std::nullopt;
    }
    const std::string name = BooksFile::fileName(static_cast<long long>(now));
    // The extension is cut off so that a number can go before it: a second file of the same second
    // becomes stem-2 plus the extension.
    const std::string stem = name.substr(0, name.size() - std::strlen(BooksFile::kExtension));
    // Written beside its name and linked into place, so a failed write leaves no half file and
    // a file that appeared meanwhile is never replaced.
    const fs::path temp = folder_ / ("." + stem + ".tmp-" + std::to_string(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // The flush above brings write errors out before the file gets its real name. errno is
        // kept first, since removing the temporary file could change it.
        if (!out) {
            const int err = errno;
            fs::remove(temp, ec);
            error = "cannot write " + temp.string() + ": " + std::strerror(err);
            return std::nullopt;
        }
    }
    for (int n = 1; n < 1000; ++n) {
        const fs::path path = folder_ / (n == 1 ? name : stem + "-" + std::to_string(n) + BooksFile::kExtension);
        // link() fails with EEXIST on a taken name, where a rename would replace the file. The
        // loop then tries -2, -3 and so on up to -999; another error ends it, as a new name would
        // not help.
        if (::link(temp.c_str(), path.c_str()) == 0) {
            // Both names point to the same file now, so removing the temporary one leaves the
            // books under path.
            fs::remove(temp, ec);
            return path;
        }
        if (errno != EEXIST) {
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
            break;
        }
    }
    if (error.empty()) error = "no free name for the books in " + folder_.string();
    fs::remove(temp, ec);
    return std::nullopt;
}

std::optional<fs::path> BooksMover::newest(std::string& why) const {
    std::optional<fs::path> best;
    fs::file_time_type bestTime{};
    std::error_code ec;
    const std::string prefix = BooksFile::kNamePrefix, extension = BooksFile::kExtension;
    // A folder that cannot be opened sets ec, so the loop does not run and the caller gets the "no
    // books file" reason.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.size() < extension.size() ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        // A separate error code, so an entry that cannot be examined is skipped without ending the
        // loop, which stops on ec.
        std::error_code look;
        if (!it->is_regular_file(look)) continue;
        const fs::file_time_type at = it->last_write_time(look);
        if (look) continue;
        // Equal times are settled by the greater name, so the choice does not depend on the order
        // the folder is listed in.
        if (!best || at > bestTime || (at == bestTime && it->path().filename() > best->filename())) {
            best = it->path();
            bestTime = at;
        }
    }
    if (!best) why = "There is no books file (" + prefix + "...)" + extension + ") in " + folder_.string();
    return best;
}
