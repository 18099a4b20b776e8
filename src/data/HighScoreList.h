#pragma once
#include <string>
#include <vector>

// The ten best shift earnings with the moment each was recorded, kept in the preference store
// as "userDataNum", "Score1".."Score10" and "Time1".."Time10" (entry 1 the best).
class HighScoreList {
public:
    static constexpr int kMaxEntries = 10;
    struct Entry {
        int score = 0;
        std::string time;  // "Y/M/D h:m:s", no leading zeros
        bool operator==(const Entry&) const = default;
    };

    // Inserts the score below every entry that is at least as high (an equal score comes after
    // the earlier ones), keeps ten at most, writes the list and flushes the store. The time
    // text also goes to the engine log.
    static void record(int score, const std::string& timeText);
    static void recordNow(int score) { record(score, timeTextNow()); }
    static std::vector<Entry> entries();
    // The local time of gv::Clock as "%d/%d/%d %d:%d:%d" (2013/5/7 9:3:5).
    static std::string timeTextNow();
};
