#include "Dump.h"

#include <charconv>
#include <cstdlib>

#include "GameMembers.h"
#include "NumberText.h"
#include "data/DBHandler.h"
#include "gv/Engine.h"

namespace {

// Floats as the shortest text that reads back to the same float, so 0.1f shows as 0.1.
double clean(float v) {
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
