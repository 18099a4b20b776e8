/*
 * Takes a snapshot of the running game as one JSON object. Dump::build() reads the director's
 * clock, walks the node tree from the running scene, and adds the preferences, the database rows
 * and what the audio, host and log recorders hand over. TreeWalk flattens the tree into a list in
 * which nodes refer to each other by index, so the ids hold within one dump only. Dump::database()
 * also works by itself on a path, through a read-only connection of its own.
 */
#include "Dump.h"

#include <charconv>
#include <cstdlib>

#include <sqlite3.h>

#include "NumberText.h"
#include "gv/Engine.h"

namespace {

// Floats as the shortest text that reads back to the same float, so 0.1f shows as 0.1.
double clean(float v) {
    // A plain widening of 0.1f would print as 0.10000000149011612; going through the short text
    // gives the double nearest to 0.1. One byte is held back for the terminator that strtod()
    // needs. If no text can be made, the widened value is returned.
    char text[32];
    char* end = NumberText::shortest(text, text + sizeof text - 1, v);
    if (!end) return v;
    *end = '\0';
    return std::strtod(text, nullptr);
}

nlohmann::json nullOr(const std::string& s) { return s.empty() ? nlohmann::json() : nlohmann::json(s); }

// Collects two views in one walk: nodes, a flat list, and game, which groups by class name what
// the nodes tell about themselves.
struct TreeWalk {
    nlohmann::json nodes = nlohmann::json::array();
    nlohmann::json game = nlohmann::json::object();

    // A node is appended before its children, so a parent's id is always lower than theirs. A
    // negative parent marks the root and becomes null.
    void visit(const gv::Node* node, int parent) {
        // Has to be read before the push_back below, as the list's length is the index this node
        // is about to get.
        const int id = static_cast<int>(nodes.size());
        const gv::Vec2 p = node->getPosition();
        const gv::Node* up = node->getParent();
        // A position is given in the parent's space, so the parent converts it; without a parent
        // it already is the world position. The node's own getParent() is used, not the parent id,
        // which for an incoming scene names the transition.
        const gv::Vec2 world = up ? up->convertToWorldSpace(p) : p;
        nlohmann::json actions = nlohmann::json::array();
        for (const gv::Action* action : gv::Director::instance().actionManager().actionsOf(node))
            if (!action->isDone()) actions.push_back(action->name());

        // A label or font item with no text shows "", while a node of another kind shows null, so
        // an emptied label can be told from a node without text.
        nlohmann::json text;
        if (dynamic_cast<const gv::Label*>(node) || dynamic_cast<const gv::MenuItemFont*>(node))
            text = node->textValue();
        else
            text = nullOr(node->textValue());
        // Stays null for anything but a progress timer.
        nlohmann::json percent;
        if (auto* timer = dynamic_cast<const gv::ProgressTimer*>(node)) percent = clean(timer->getPercentage());
        const gv::Color3B& c = node->getColor();

        // Each inner list is a pair that starts with a string, which makes the JSON library build
        // an object and not an array of arrays.
        nodes.push_back({
            {"id", id},
            {"parent", parent < 0 ? nlohmann::json() : nlohmann::json(parent)},
            {"class", node->className()},
            {"tag", node->getTag()},
            {"z", node->getZOrder()},
            {"x", clean(p.x)},
            {"y", clean(p.y)},
            {"wx", clean(world.x)},
            {"wy", clean(world.y)},
            {"w", clean(node->getContentSize().width)},
            {"h", clean(node->getContentSize().height)},
            {"sx", clean(node->getScaleX())},
            {"sy", clean(node->getScaleY())},
            {"visible", node->isVisible()},
            {"opacity", node->getOpacity()},
            {"color", {c.r, c.g, c.b}},
            {"image", nullOr(node->imageName())},
            {"text", text},
            {"percent", percent},
            {"actions", actions},
            {"paused", node->isPaused()},
        });

        nlohmann::json members = nlohmann::json::object();
        node->dumpGame(members);
        // Nodes that report nothing leave no entry. The others get "_node", which leads back to
        // their place in the list, and are appended under their class; the first push_back turns
        // the new null entry into an array.
        if (members.is_object() && !members.empty()) {
            members["_node"] = id;
            game[node->className()].push_back(std::move(members));
        }
        for (const gv::Node* child : node->getChildren()) visit(child, id);
        // The scene a transition brings in is not its child, yet it is on screen.
        if (auto* transition = dynamic_cast<const gv::TransitionShrinkGrow*>(node); transition && transition->incoming())
            visit(transition->incoming(), id);
    }
};

// Goes by the type of the value in this row, not the declared column type, since SQLite lets one
// column hold several.
nlohmann::json columnValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(row, column));
    case SQLITE_FLOAT: return sqlite3_column_double(row, column);
    case SQLITE_TEXT: {
        // The text is fetched before its length, the order SQLite asks for, as fetching may
        // convert the value. With the length given, zero bytes inside the text are kept.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
    }
    // Two hex digits a byte, high half first: 175 is 10 * 16 + 15 and gives "af". An empty blob
    // gives an empty string, as the loop does not run.
    case SQLITE_BLOB: {
        static const char digits[] = "0123456789abcdef";
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, column));
        std::string hex;
        for (int i = 0, n = sqlite3_column_bytes(row, column); i < n; ++i) {
            hex += digits[bytes[i] >> 4];
            hex += digits[bytes[i] & 15];
        }
        return hex;
    }
    default: return nullptr;
    }
}

// Table names come from the file, so they are quoted as identifiers, never pasted raw.
std::string quotedIdentifier(const std::string& name) {
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
    // early.
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Gives an object from table name to rows, each row an array in column order without column names.
// A missing file gives an empty object and no log line.
nlohmann::json Dump::database(const std::string& path) {
    nlohmann::json tables = nlohmann::json::object();
    if (!gv::Files::exists(path)) return tables;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        gv::log("dump: cannot open %s: %s", path.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open usually still hands back a handle that has to be closed; closing a null
        // one does nothing.
        sqlite3_close(db);
        return tables;
    }
    // Waits up to a second for a lock held by another connection before a query gives up.
    sqlite3_busy_timeout(db, 1000);
    std::vector<std::string> names;
    sqlite3_stmt* list = nullptr;
    // The names are gathered first and this statement finalized before any table is read. SQLite's
    // own tables, such as sqlite_sequence, are left out.
    if (sqlite3_prepare_v2(db, "select name from sqlite_master where type='table' and name not like 'sqlite_%' "
                               "order by name", -1, &list, nullptr) == SQLITE_OK) {
        while (sqlite3_step(list) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    } else {
        gv::log("dump: cannot read %s: %s", path.c_str(), sqlite3_errmsg(db));
    }
    sqlite3_finalize(list);
    for (const std::string& name : names) {
        nlohmann::json rows = nlohmann::json::array();
        sqlite3_stmt* select = nullptr;
        // A table that cannot be queried still appears, with an empty list, just like one without
        // rows.
        if (sqlite3_prepare_v2(db, ("select * from " + quotedIdentifier(name)).c_str(), -1, &select, nullptr) ==
            SQLITE_OK) {
            const int columns = sqlite3_column_count(select);
            while (sqlite3_step(select) == SQLITE_ROW) {
                nlohmann::json row = nlohmann::json::array();
                for (int c = 0; c < columns; ++c) row.push_back(columnValue(select, c));
                rows.push_back(std::move(row));
            }
        }
        sqlite3_finalize(select);
        tables[name] = std::move(rows);
    }
    // Each statement has been finalized by now; with one still open, sqlite3_close() would refuse
    // and leave the connection open.
    sqlite3_close(db);
    return tables;
}

// Without a running scene, "scene" is null and "nodes" an empty list, while the other entries are
// still filled.
nlohmann::json Dump::build() {
    gv::Director& director = gv::Director::instance();
    nlohmann::json out = nlohmann::json::object();
    out["t"] = director.getSeconds();
    out["frame"] = director.getTotalFrames();

    TreeWalk walk;
    nlohmann::json sceneClass;
    if (gv::Scene* scene = director.getRunningScene()) {
        const auto& layers = scene->getChildren();
        // The first child's class stands for the scene, or the scene's own class when it has no
        // children.
        sceneClass = layers.empty() ? scene->className() : layers.front()->className();
        walk.visit(scene, -1);
    }
    out["scene"] = sceneClass;
    out["nodes"] = std::move(walk.nodes);
    // The key is left out when no node reported anything, so a reader has to expect it missing.
    if (!walk.game.empty()) out["game"] = std::move(walk.game);
    out["prefs"] = gv::PreferenceStore::instance().all();
    out["db"] = database(gv::Files::instance().getWritablePath() + "User.db");
    out["audio"] = gv::Audio::instance().takeJournal();
    out["host"] = gv::HostBridge::instance().takeRecorded();
    // Comes after database(), which may itself log a failure.
    out["log"] = gv::Log::instance().take();
    return out;
}
