/*
 * Picks a free name by probing; it creates and moves nothing.
 */
#include "data/KeptAside.h"

#include <ctime>

#include <sys/stat.h>

std::string KeptAside::nameFor(const std::string& path) {
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = path + ".bad-" + stamp;
    struct stat st {};
    // lstat also sees dangling links; the first clash yields "-2".
    for (int n = 2; ::lstat(aside.c_str(), &st) == 0; ++n) aside = path + ".bad-" + stamp + "-" + std::to_string(n);
    return aside;
}
