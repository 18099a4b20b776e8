#include "data/LogCheck.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The log's layout (SQLite's file format): a 32-byte header, then frames of a 24-byte header
// and one page each. Every number in the headers is big-endian; the checksums add up 32-bit
// words in the order the header's magic names.
constexpr std::uint32_t kMagicLittleEndianSums = 0x377f0682;
constexpr std::uint32_t kMagicBigEndianSums = 0x377f0683;
constexpr std::uint32_t kLogVersion = 3007000;
constexpr std::size_t kLogHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::size_t kBooksPageSizeOffset = 16;  // in the database file's own header

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

bool validPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && std::has_single_bit(size); }

struct Sums {
    std::uint32_t first = 0, second = 0;
    bool operator==(const Sums&) const = default;
};

// SQLite's running checksum over `bytes` (a multiple of 8), going on from `sums`.
Sums addUp(Sums sums, const unsigned char* bytes, std::size_t count, bool bigEndianWords) {
    for (std::size_t i = 0; i + 8 <= count; i += 8) {
        std::uint32_t a, b;
        if (bigEndianWords) {
            a = bigEndian32(bytes + i);
            b = bigEndian32(bytes + i + 4);
        } else {
            a = std::uint32_t{bytes[i]} | std::uint32_t{bytes[i + 1]} << 8 | std::uint32_t{bytes[i + 2]} << 16 |
                std::uint32_t{bytes[i + 3]} << 24;
            b = std::uint32_t{bytes[i + 4]} | std::uint32_t{bytes[i + 5]} << 8 | std::uint32_t{bytes[i + 6]} << 16 |
                std::uint32_t{bytes[i + 7]} << 24;
        }
        sums.first += a + sums.second;
        sums.second += b + sums.first;
    }
    return sums;
}

bool readWhole(int fd, unsigned char* into, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::read(fd, into, count);
        if (n <= 0) return false;
        into += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// The page size the books' own header names; 0 when it cannot be read.
std::uint32_t booksPageSize(const std::string& booksPath) {
    const int fd = ::open(booksPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    unsigned char field[2] = {};
    const bool read = ::pread(fd, field, sizeof field, kBooksPageSizeOffset) == sizeof field;
    ::close(fd);
    if (!read) return 0;
    const std::uint32_t size = std::uint32_t{field[0]} << 8 | field[1];
    return size == 1 ? 65536 : size;
}

class FileCloser {
public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int fd_;
};

}  // namespace

std::string LogCheck::damage(const std::string& logPath, const std::string& booksPath) {
    const int fd = ::open(logPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return {};
    FileCloser closer(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    std::array<unsigned char, kLogHeaderBytes> header{};
    if (!readWhole(fd, header.data(), header.size())) return {};

    const std::uint32_t magic = bigEndian32(header.data());
    const bool knownMagic = magic == kMagicLittleEndianSums || magic == kMagicBigEndianSums;
    // A damaged magic leaves the order of the sums open: this machine's, as its SQLite wrote them.
    const bool bigEndianWords = knownMagic ? magic == kMagicBigEndianSums : std::endian::native == std::endian::big;
    std::uint32_t pageSize = bigEndian32(header.data() + 8);
    const bool knownPageSize = validPageSize(pageSize);
    if (!knownPageSize) pageSize = booksPageSize(booksPath);
    if (!validPageSize(pageSize)) return {};
    const Sums headerSums{bigEndian32(header.data() + 24), bigEndian32(header.data() + 28)};
    const bool headerWhole = knownMagic && knownPageSize && bigEndian32(header.data() + 4) == kLogVersion &&
                             addUp({}, header.data(), 24, bigEndianWords) == headerSums;

    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    const std::size_t frames = static_cast<std::size_t>(st.st_size) > kLogHeaderBytes
                                   ? (static_cast<std::size_t>(st.st_size) - kLogHeaderBytes) / frameBytes
                                   : 0;
    std::vector<unsigned char> frame(frameBytes);
    // The salts of this turn of the log: the header's, or, when the header is what broke, those
    // of a first frame that follows on from it.
    std::array<unsigned char, 8> turn{};
    std::memcpy(turn.data(), header.data() + 16, turn.size());
    bool recovering = headerWhole;  // recovery still takes the frames
    std::size_t breaksAt = 0;       // the first frame recovery drops
    Sums before = headerSums;       // the sums the frame before (or the header) holds
    for (std::size_t j = 0; j < frames; ++j) {
        if (!readWhole(fd, frame.data(), frame.size())) break;
        const unsigned char* h = frame.data();
        const Sums held{bigEndian32(h + 16), bigEndian32(h + 20)};
        // Each frame's sums go on from those its predecessor holds: a frame that agrees with
        // them was written whole after it, whatever broke the chain since.
        const bool followsOn =
            bigEndian32(h) != 0 &&
            addUp(addUp(before, h, 8, bigEndianWords), h + kFrameHeaderBytes, pageSize, bigEndianWords) == held;
        if (j == 0 && !headerWhole && followsOn) std::memcpy(turn.data(), h + 8, turn.size());
        const bool sameTurn = std::memcmp(h + 8, turn.data(), turn.size()) == 0;
        const bool commits = bigEndian32(h + 4) != 0;
        if (recovering && !(followsOn && sameTurn)) {
            recovering = false;
            breaksAt = j;
        } else if (!recovering && followsOn && sameTurn && commits) {
            if (!headerWhole)
                return "the header of their log " + logPath + " fails its checksum, and committed frames follow it";
            return "their log " + logPath + " breaks at frame " + std::to_string(breaksAt + 1) + " of " +
                   std::to_string(frames) + " (a bad checksum), and committed frames follow it";
        }
        before = held;
    }
    return {};
}
