#pragma once
#include <string>

namespace gv {

// One running game per data folder. The folder itself is locked with flock for as long as this
// object lives, so taking the lock makes nothing: a run that ends before it uses the folder, or
// a second copy that is refused, leaves it exactly as it was, and a folder that cannot be
// written is locked all the same. The system lets go of the lock when the process ends, however
// it ends (a kill too).
//
// Once the run uses the folder, the holder writes its process id into kHolderFile there, so a
// second copy can say who has the books. The file stays after the run, with the last holder's
// id (its room on the disk is there for the next one's); an id read back counts only while that
// process lives.
//
// The page's folder lives in the page's own memory, and its tabs take turns through a lock of
// the browser's: there the lock is always held and nothing is written.
class FolderLock {
public:
    static constexpr const char* kHolderFile = "grillvane.lock";

    enum class State {
        Held,           // this run has the folder to itself
        HeldElsewhere,  // another process holds it; nothing was changed
        Unusable,       // the folder cannot be opened or locked (error() says why)
    };

    // Takes the lock of `folder` (which exists) without waiting for it.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();  // lets go
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // Held: writes this process's id into kHolderFile (once; not synced). Where it cannot be
    // written (a read-only folder, a full disk) the holder goes unnamed.
    void nameHolder();
    // HeldElsewhere: the holder's process id, 0 when it is not known (it has not used the folder
    // yet, or the id there names a process that is gone: an earlier holder's).
    long holderPid() const { return holderPid_; }
    // The holder's program name as the system has it, empty when not known.
    const std::string& holderName() const { return holderName_; }
    // Unusable: what went wrong, in the system's words ("Permission denied").
    const std::string& error() const { return error_; }

private:
    void readHolder();

    std::string holderPath_;
    int fd_ = -1;  // the folder, locked
    State state_ = State::Unusable;
    bool named_ = false;
    long holderPid_ = 0;
    std::string holderName_;
    std::string error_;
};

}  // namespace gv
