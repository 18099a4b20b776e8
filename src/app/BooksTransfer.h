#pragma once
#include <string>
#include <vector>

#include "data/BooksFile.h"

class RQOpeningView;

// The books moved between copies of the game, for every host alike: a books file of the
// books as they stand (Export), and a file offered to the opening view (Import), which takes
// it in only once the player says Replace. The hosts bring and keep the bytes their own way
// (a file beside the pictures folder on the desktop, a download and a file chooser on the page,
// the runner's `export` and `import`).
class BooksTransfer {
public:
    // A books file of the run's books, or why there is none.
    struct Export {
        std::vector<unsigned char> bytes;  // empty when refused
        std::string refusal;               // why, in plain words
        // What the file leaves out: bookings that still wait for the books (empty when none).
        std::string waiting;
    };
    static Export exportBooks();
    // What the opening view says (and the log) once the host kept the file at `where`, or
    // could not (`failure` not empty).
    static void sayExported(const Export& file, const std::string& where, const std::string& failure = {});

    // The file at `path`, read whole when it may be a books file (a regular file, no larger
    // than one can be); false with the reason in `refusal`, in plain words.
    static bool readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& refusal);
    // The bytes of a file the player offered (from `source`) are checked and shown on the
    // opening view, to be taken in or refused there. False, said in the log, when the opening
    // view is not on show: nothing is taken in from anywhere else.
    static bool offer(const std::vector<unsigned char>& bytes, const std::string& source);
    // What the host says when it could not bring a file at all (none found, unreadable).
    static void sayNotFound(const std::string& why);

    // Replace on the opening view's sheet: the books are closed, the store's own kept aside and
    // the file's put in their place (BooksReplace), opened again as a launch does (the cash copy,
    // the roll for today), the file's settings heard at once; then the opening view anew.
    static void replace(const BooksFile::Contents& contents, const std::string& source);

    // The opening view on show, or null.
    static RQOpeningView* openingView();
};
