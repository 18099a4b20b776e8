#pragma once
// What the soak tests read back from a run: its files and the bookings it acknowledged.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace soak {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sum of the "booked N on DAY" lines a run printed, each as the books took it.
inline long long bookedIn(const std::string& log) {
    static const std::regex line("grillvane: booked (-?[0-9]+) on ");
    long long sum = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        sum += std::stoll((*it)[1]);
    return sum;
}

}  // namespace soak
