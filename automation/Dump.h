#pragma once
#include <string>

#include <nlohmann/json.hpp>

// The state line the automation runner prints for `dump`: time, the running scene's node tree,
// the game's own members, preferences, the database, and the audio, host and log lines written
// since the previous dump (those three are taken, so each line reports what is new).
//
// "game" maps each game class name to an array of its instances' members, in draw order,
// each with "_node" (its id in "nodes"); it is left out when no node reports anything.
class Dump {
public:
    // The line, as the JSON library writes it (no spaces, text that is no UTF-8 replaced).
    static std::string line();
    // Every table of the database file as arrays of row values in the table's natural order;
    // {} when the file does not exist. Opened read-only: a dump never changes the books.
    static nlohmann::json database(const std::string& path);
};
