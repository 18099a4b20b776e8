#include "Dump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "GameMembers.h"
#include "NumberText.h"
#include "data/DBHandler.h"
#include "gv/Engine.h"

namespace {

constexpr float kWholeFloats = 16777216.0f;  // 2^24

// Floats as the shortest text that reads back to the same float, so 0.1f shows as 0.1.
double clean(float v) {
    // A whole number below 2^24 is its own shortest text (every such whole number is a float
    // of its own), and most of a dump's numbers are: no text made and read back.
    if (std::fabs(v) < kWholeFloats && v == std::trunc(v)) return v;
    char text[32];
    char* end = NumberText::shortest(text, text + sizeof text - 1, v);
    if (!end) return v;
    *end = '\0';
    return std::strtod(text, nullptr);
}

// The line is built of objects that keep their members as a list, in the order they were put
// in (one allocation for a node's members, not one a member), each put in by name, the order
// the JSON library's own objects keep, so the line reads as theirs would.
using Line = nlohmann::ordered_json;

Line nullOr(const std::string& s) { return s.empty() ? Line() : Line(s); }

// `key` after every member `object` has. The object has room for it: a member's key is
// const, so a list of them that grows copies them all.
void put(Line& object, std::string key, Line value) {
    object.get_ref<Line::object_t&>().emplace_back(std::move(key), std::move(value));
}

// Members enough for a node's, and for the line's.
constexpr std::size_t kNodeMembers = 23, kLineMembers = 10;

struct TreeWalk {
    Line nodes = Line::array();
    // Each game class's instances, the classes by name.
    std::map<std::string, Line> game;
    // Marked "focus": true while keys or a pad walk the screen; nobody is marked for a player
    // who only taps.
    const gv::Node* focus = gv::Director::instance().focusInput().focusNode();

    void visit(const gv::Node* node, int parent) {
        const int id = static_cast<int>(nodes.size());
        const gv::Vec2 p = node->getPosition();
        const gv::Node* up = node->getParent();
        const gv::Vec2 world = up ? up->convertToWorldSpace(p) : p;
        Line actions = Line::array();
        for (const gv::Action* action : gv::Director::instance().actionManager().actionsOf(node))
            if (!action->isDone()) actions.push_back(action->name());

        Line text;
        if (dynamic_cast<const gv::Label*>(node) || dynamic_cast<const gv::MenuItemFont*>(node))
            text = node->textValue();
        else
            text = nullOr(node->textValue());
        Line percent;
        if (auto* timer = dynamic_cast<const gv::ProgressTimer*>(node)) percent = clean(timer->getPercentage());
        const gv::Color3B& c = node->getColor();

        Line entry(Line::value_t::object);
        entry.get_ref<Line::object_t&>().reserve(kNodeMembers);
        const auto add = [&](const char* key, Line value) { put(entry, key, std::move(value)); };
        add("actions", std::move(actions));
        add("class", node->className());
        add("color", {c.r, c.g, c.b});
        if (node == focus) add("focus", true);
        add("h", clean(node->getContentSize().height));
        add("id", id);
        add("image", nullOr(node->imageName()));
        add("opacity", node->getOpacity());
        add("parent", parent < 0 ? Line() : Line(parent));
        add("paused", node->isPaused());
        add("percent", std::move(percent));
        add("sx", clean(node->getScaleX()));
        add("sy", clean(node->getScaleY()));
        add("tag", node->getTag());
        add("text", std::move(text));
        add("visible", node->isVisible());
        add("w", clean(node->getContentSize().width));
        add("wx", clean(world.x));
        add("wy", clean(world.y));
        add("x", clean(p.x));
        add("y", clean(p.y));
        add("z", node->getZOrder());
        nodes.push_back(std::move(entry));

        nlohmann::json members = GameMembers::of(*node);
        if (members.is_object() && !members.empty()) {
            members["_node"] = id;
            game[node->className()].push_back(Line(members));  // in the order of its names, as it is kept
        }
        for (const gv::Node* child : node->getChildren()) visit(child, id);
        // The scene a transition brings in is not its child, yet it is on screen.
        if (auto* transition = dynamic_cast<const gv::TransitionShrinkGrow*>(node); transition && transition->incoming())
            visit(transition->incoming(), id);
    }
};

}  // namespace

nlohmann::json Dump::database(const std::string& path) { return DBHandler::tablesOf(path); }

std::string Dump::line() {
    gv::Director& director = gv::Director::instance();
    // Each part taken in the order the books and the logs expect (the journals are taken last),
    // then put in by name.
    const double t = director.getSeconds();
    const auto frame = director.getTotalFrames();
    TreeWalk walk;
    Line sceneClass;
    if (gv::Scene* scene = director.getRunningScene()) {
        const auto& layers = scene->getChildren();
        sceneClass = layers.empty() ? scene->className() : layers.front()->className();
        walk.visit(scene, -1);
    }
    Line prefs = gv::PreferenceStore::instance().all();
    Line db = database(gv::Files::instance().getWritablePath() + "User.db");
    Line audio = gv::Audio::instance().takeJournal();
    Line host = gv::HostBridge::instance().takeRecorded();
    Line log = gv::Log::instance().take();

    Line out = Line::object();
    out.get_ref<Line::object_t&>().reserve(kLineMembers);
    put(out, "audio", std::move(audio));
    put(out, "db", std::move(db));
    put(out, "frame", frame);
    if (!walk.game.empty()) {
        Line game = Line::object();
        game.get_ref<Line::object_t&>().reserve(walk.game.size());
        for (auto& [className, instances] : walk.game) put(game, className, std::move(instances));
        put(out, "game", std::move(game));
    }
    put(out, "host", std::move(host));
    put(out, "log", std::move(log));
    put(out, "nodes", std::move(walk.nodes));
    put(out, "prefs", std::move(prefs));
    put(out, "scene", std::move(sceneClass));
    put(out, "t", t);
    return out.dump(-1, ' ', false, Line::error_handler_t::replace);
}
