/*
 * Packs the running game's books and preferences into one books file, and takes such a file in
 * again. Export reads the ledger while it stays open. Import goes in two steps: offer() checks the
 * bytes and hands the result to the opening view, and replace() later closes the ledger, swaps the
 * files on disk and opens everything again. Both sides share the current Ledger and the
 * PreferenceStore, and what came of either goes to the log and, when the opening view is on show,
 * to the player.
 */
#include "app/BooksTransfer.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "data/BooksReplace.h"
#include "data/Ledger.h"
#include "data/PreferenceKeys.h"
#include "gv/Audio.h"
#include "gv/Clock.h"
#include "gv/Director.h"
#include "gv/Files.h"
#include "gv/Log.h"
#include "gv/PreferenceStore.h"
#include "gv/Scene.h"
#include "screens/RQOpeningView.h"
#include "screens/ScreenKit.h"

namespace {

// Keeps what follows the last slash, so "/tmp/a/shop.dat" gives "shop.dat". A path without a slash
// comes back whole, and one ending in a slash gives an empty name.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The log gets the text in every case; the note is dropped when another screen is on show.
void say(const std::string& text) {
    gv::log("%s", text.c_str());
    if (RQOpeningView* view = BooksTransfer::openingView()) view->showNote(text);
}

// The settings of the preferences just loaded, heard at once as a launch hears them.
void hearSettings() {
    gv::Audio& audio = gv::Audio::instance();
    audio.setMusicVolume(prefs::musicVolume());
    audio.setEffectsVolume(prefs::effectVolume());
    if (prefs::hasMusic()) {
        // Music that is already this track and looping is left alone, so taking books in does not
        // start it again from the beginning.
        if (audio.currentMusic() != ScreenKit::kBackgroundMusic || !audio.musicLooping()) {
            audio.preloadBackgroundMusic(ScreenKit::kBackgroundMusic);
            audio.playBackgroundMusic(ScreenKit::kBackgroundMusic, true);
        }
    } else {
        audio.stopBackgroundMusic();
    }
    if (!prefs::hasEffect()) audio.stopAllEffects();
}

// The file's preferences with this machine's window place in them: a window's place is not
// taken from another machine.
std::string withThisMachinesPlace(const std::string& incoming) {
    std::string why;
    // Preferences that cannot be parsed count as an empty object, so the result then holds just
    // this machine's window keys; the reason in `why` is not passed on.
    nlohmann::json values = gv::PreferenceStore::parse(incoming, why).value_or(nlohmann::json::object());
    const nlohmann::json& here = gv::PreferenceStore::instance().all();
    for (const char* key : {prefs::kWindowX, prefs::kWindowY, prefs::kWindowWidth, prefs::kWindowHeight,
                            prefs::kWindowFullScreen}) {
        // The file's value goes first, even when there is none here to put in its place: a key
        // this machine lacks ends up absent, not taken from the other one.
        values.erase(key);
        if (auto it = here.find(key); it != here.end()) values[key] = *it;
    }
    return values.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

// Relies on the opening view being the first child of its scene. With no scene, an empty one or
// another kind of view in that place the answer is null, which callers must test for.
RQOpeningView* BooksTransfer::openingView() {
    gv::Scene* scene = gv::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<RQOpeningView*>(scene->getChildren().front());
}

BooksTransfer::Export BooksTransfer::exportBooks() {
    Export out;
    Ledger& ledger = Ledger::current();
    std::string why;
    const std::optional<std::string> books = ledger.wholeBooks(why);
    if (!books) {
        out.refusal = "The books could not be saved: " + why;
        return out;
    }
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    BooksFile::Contents contents;
    contents.books = *books;
    // With the `replace` handler, text that is not valid UTF-8 gets replacement characters; the
    // default handler would throw here and end the export.
    contents.preferences = store.all().dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    out.bytes = BooksFile::pack(contents);
    // Bookings not yet in the books do not stop the export; they are counted here so that the
    // player is told the file lacks them.
    if (ledger.pendingCount() > 0)
        out.waiting = std::to_string(ledger.pendingCount()) + " bookings (" + std::to_string(ledger.pendingAmount()) +
                      " in all) still wait for the books and are not in it";
    return out;
}

// The refusal is looked at first, since without any bytes neither the place nor the host's own
// failure means anything.
void BooksTransfer::sayExported(const Export& file, const std::string& where, const std::string& failure) {
    if (!file.refusal.empty()) say(file.refusal);
    else if (!failure.empty()) say("The books could not be saved: " + failure);
    else say("Books saved as " + where + (file.waiting.empty() ? "" : "; " + file.waiting));
}

bool BooksTransfer::readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& refusal) {
    // Never blocks on a pipe or a device, and reads no more than a books file can be.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        refusal = "The file " + path + " cannot be read (" +
                  (fd < 0 ? std::string(std::strerror(errno)) : std::string("it is not a regular file")) + ")";
        if (fd >= 0) ::close(fd);
        return false;
    }
    // The size is checked before a byte is read, so a file far too large costs no memory.
    if (std::string tooLarge = BooksFile::sizeRefusal(static_cast<unsigned long long>(st.st_size)); !tooLarge.empty()) {
        ::close(fd);
        refusal = tooLarge;
        return false;
    }
    bytes.clear();
    unsigned char buffer[1 << 16];
    // Reads up to 64 KiB at a time until read() returns 0 at the end of the file. The size is
    // checked again on the way because the file can grow after fstat; a read interrupted by a
    // signal is simply tried again.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > BooksFile::kMaxFileBytes + 1) {
            refusal = n < 0 ? "The file " + path + " cannot be read (" + std::strerror(errno) + ")"
                            : BooksFile::sizeRefusal(bytes.size() + static_cast<std::size_t>(n));
            ::close(fd);
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

// True means that the opening view was given the outcome, not that the file is good: a refused
// reading is handed over too, so that the player sees why.
bool BooksTransfer::offer(const std::vector<unsigned char>& bytes, const std::string& source) {
    RQOpeningView* view = openingView();
    if (!view) {
        gv::log("Books: %s was not taken in: books are taken in on the opening view only", baseName(source).c_str());
        return false;
    }
    const BooksFile::Reading reading = BooksFile::read(bytes);
    if (reading.ok)
        gv::log("Books: %s holds books with the cash %lld and %d days, the newest %04d-%02d-%02d", source.c_str(),
                static_cast<long long>(reading.summary.cash), reading.summary.days, reading.summary.newest.year,
                reading.summary.newest.month, reading.summary.newest.day);
    else
        gv::log("Books: %s is refused: %s", source.c_str(), reading.refusal.c_str());
    view->offerBooks(reading, source);
    return true;
}

void BooksTransfer::sayNotFound(const std::string& why) {
    // A failed reading is made up here with `why` as its refusal, so a file that never arrived
    // takes the same path through the view as one that was refused.
    if (RQOpeningView* view = openingView()) view->offerBooks(BooksFile::Reading{false, false, why, {}, {}}, "");
    gv::log("Books: %s", why.c_str());
}

void BooksTransfer::replace(const BooksFile::Contents& contents, const std::string& source) {
    const std::string folder = gv::Files::instance().getWritablePath();
    Ledger& ledger = Ledger::current();
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    // The books and the settings as the player leaves them are what is kept aside.
    ledger.close();
    // Closing the ledger and flushing must both come before the swap: the files on disk are what
    // gets kept aside, and a later write from this run would land on the new ones.
    store.flush();
    BooksFile::Contents placed{contents.books, withThisMachinesPlace(contents.preferences)};
    std::string keptAs;
    const DataError failure =
        BooksReplace::replace(folder, placed, static_cast<long long>(gv::Clock::instance().now()), keptAs);
    // Success and failure both go on to the reopening below, because the ledger is closed by now
    // either way; they differ just in the note.
    std::string note;
    if (failure) {
        note = "The books of " + baseName(source) + " could not be taken in (" + failure.reason() + ")";
        gv::log("%s; the books are as they were, or are put in place at the next start", note.c_str());
    } else {
        note = "Books taken in from " + baseName(source) +
               (keptAs.empty() ? std::string() : "; the earlier ones are kept as " + baseName(keptAs));
        gv::log("%s", note.c_str());
    }
    // Opened again as a launch opens them.
    store.load();
    // Needs the load above, as it reads the settings from the store in memory.
    hearSettings();
    ledger.open();
    // Comes after the ledger is opened, in the same order as at a launch, so that anything the
    // opening changed in the preferences is written too.
    store.flush();
    // The note travels with the new scene, since one shown on the present view would vanish with
    // it.
    gv::Director::instance().replaceScene(RQOpeningView::sceneWithNote(note));
}
