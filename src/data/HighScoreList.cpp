/*
 * Keeps a ranked list in the preference store, with entries numbered from 1 beside a count of
 * them. Recording reads the stored list, inserts in memory and writes it all back; nothing is
 * cached between calls.
 */
#include "data/HighScoreList.h"

#include <cstdio>

#include "data/PreferenceKeys.h"
#include "gv/Clock.h"
#include "gv/Log.h"
#include "gv/PreferenceStore.h"

namespace {

std::string entryKey(const char* format, int entry) {
    char key[32];
    std::snprintf(key, sizeof key, format, entry);
    return key;
}

// Rewrites every entry because an insertion shifts those below it, then flushes once for the whole
// list.
void writeList(const std::vector<HighScoreList::Entry>& list) {
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    store.setInt(prefs::kUserDataNum, static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int entry = static_cast<int>(i) + 1;
        store.setInt(entryKey(prefs::kScoreFormat, entry), list[i].score);
        store.setString(entryKey(prefs::kTimeFormat, entry), list[i].time);
    }
    store.flush();
}

}  // namespace

std::vector<HighScoreList::Entry> HighScoreList::entries() {
    const gv::PreferenceStore& store = gv::PreferenceStore::instance();
    const int n = store.getInt(prefs::kUserDataNum, 0);
    std::vector<Entry> list;
    // A count above the limit reads only the first ten; zero or a negative one gives an empty
    // list.
    for (int entry = 1; entry <= n && entry <= kMaxEntries; ++entry)
        list.push_back({store.getInt(entryKey(prefs::kScoreFormat, entry), 0),
                        store.getString(entryKey(prefs::kTimeFormat, entry), "")});
    return list;
}

void HighScoreList::record(int score, const std::string& timeText) {
    gv::log("%s", timeText.c_str());
    const int n = gv::PreferenceStore::instance().getInt(prefs::kUserDataNum, 0);
    if (n > kMaxEntries) return;  // not a list this game wrote; leave it alone
    std::vector<Entry> list = entries();
    // Below the lowest entry that is at least as high: an equal score follows the earlier one.
    std::size_t place = list.size();
    while (place > 0 && score > list[place - 1].score) --place;
    if (place >= static_cast<std::size_t>(kMaxEntries)) return;  // lower than all ten
    // With 90, 70, 50 and a new 70, place is 2, giving 90, 70, 70, 50.
    list.insert(list.begin() + static_cast<long>(place), Entry{score, timeText});
    if (list.size() > static_cast<std::size_t>(kMaxEntries)) list.pop_back();
    writeList(list);
}

std::string HighScoreList::timeTextNow() {
    const std::tm t = gv::Clock::instance().localNow();
    char text[64];
    // A tm counts years from 1900 and months from 0, so 113 and 4 print as 2013/5.
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%d:%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return text;
}
