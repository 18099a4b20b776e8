#pragma once
#include <string>

// Where the data layer keeps a file it will not use: beside it, as "<path>.bad-<unix time>",
// never over an earlier one, so every damaged copy stays for a look.
class KeptAside {
public:
    static std::string nameFor(const std::string& path);
};
