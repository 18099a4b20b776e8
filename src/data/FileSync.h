#pragma once
#include <string>

// Making what the data layer wrote durable: a file's bytes, or the names in a folder (a file
// made, renamed or removed there). False, with errno set, when the disk says no.
class FileSync {
public:
    static bool file(const std::string& path);
    static bool folder(const std::string& dir);
};
