#include "Dump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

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

nlohmann::json nullOr(const std::string& s) { return s.empty() ? nlohmann::json() : nlohmann::json(s); }

struct TreeWalk {
    nlohmann::json nodes = nlohmann::json::array();
    nlohmann::json game = nlohmann::json::object();
    // Marked "focus": true while keys or a pad walk the screen; nobody is marked for a player
    // who only taps.
    const gv::Node* focus = gv::Director::instance().focusInput().focusNode();

    void visit(const gv::Node* node, int parent) {
        const int id = static_cast<int>(nodes.size());
        const gv::Vec2 p = node->getPosition();
        const gv::Node* up = node->getParent();
        const gv::Vec2 world = up ? up->convertToWorldSpace(p) : p;
        nlohmann::json actions = nlohmann::json::array();
        for (const gv::Action* action : gv::Director::instance().actionManager().actionsOf(node))
            if (!action->isDone()) actions.push_back(action->name());

        nlohmann::json text;
        if (dynamic_cast<const gv::Label*>(node) || dynamic_cast<const gv::MenuItemFont*>(node))
            text = node->textValue();
        else
            text = nullOr(node->textValue());
        nlohmann::json percent;
        if (auto* timer = dynamic_cast<const gv::ProgressTimer*>(node)) percent = clean(timer->getPercentage());
        const gv::Color3B& c = node->getColor();

        // Put in by name, the order the object keeps its members in, so each one goes in at
        // the end: no search, and no list of pairs built first and converted.
        nlohmann::json entry(nlohmann::json::value_t::object);
        auto& fields = entry.get_ref<nlohmann::json::object_t&>();
        const auto put = [&](const char* key, nlohmann::json value) {
            fields.emplace_hint(fields.end(), key, std::move(value));
        };
        put("actions", std::move(actions));
        put("class", node->className());
        put("color", {c.r, c.g, c.b});
        if (node == focus) put("focus", true);
        put("h", clean(node->getContentSize().height));
        put("id", id);
        put("image", nullOr(node->imageName()));
        put("opacity", node->getOpacity());
        put("parent", parent < 0 ? nlohmann::json() : nlohmann::json(parent));
        put("paused", node->isPaused());
        put("percent", std::move(percent));
        put("sx", clean(node->getScaleX()));
        put("sy", clean(node->getScaleY()));
        put("tag", node->getTag());
        put("text", std::move(text));
        put("visible", node->isVisible());
        put("w", clean(node->getContentSize().width));
        put("wx", clean(world.x));
        put("wy", clean(world.y));
        put("x", clean(p.x));
        put("y", clean(p.y));
        put("z", node->getZOrder());
        nodes.push_back(std::move(entry));

        nlohmann::json members = GameMembers::of(*node);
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

}  // namespace

nlohmann::json Dump::database(const std::string& path) { return DBHandler::tablesOf(path); }

nlohmann::json Dump::build() {
    gv::Director& director = gv::Director::instance();
    nlohmann::json out = nlohmann::json::object();
    out["t"] = director.getSeconds();
    out["frame"] = director.getTotalFrames();

    TreeWalk walk;
    nlohmann::json sceneClass;
    if (gv::Scene* scene = director.getRunningScene()) {
        const auto& layers = scene->getChildren();
        sceneClass = layers.empty() ? scene->className() : layers.front()->className();
        walk.visit(scene, -1);
    }
    out["scene"] = sceneClass;
    out["nodes"] = std::move(walk.nodes);
    if (!walk.game.empty()) out["game"] = std::move(walk.game);
    out["prefs"] = gv::PreferenceStore::instance().all();
    out["db"] = database(gv::Files::instance().getWritablePath() + "User.db");
    out["audio"] = gv::Audio::instance().takeJournal();
    out["host"] = gv::HostBridge::instance().takeRecorded();
    out["log"] = gv::Log::instance().take();
    return out;
}
