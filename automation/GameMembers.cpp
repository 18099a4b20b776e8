#include "GameMembers.h"

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "floor/RQCustomer.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Node.h"
#include "screens/RQBooksSheet.h"
#include "screens/RQGameMenu.h"
#include "screens/RQGameOver.h"
#include "screens/RQLedgerChart.h"
#include "screens/RQOpeningView.h"
#include "screens/RQRankView.h"
#include "stations/RQChips.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"
#include "stations/RQSteak.h"
#include "tutorial/RQGameHelpView.h"

namespace {

using nlohmann::json;

// A day of the books as [year, month, day, money].
json valueOf(const Ledger::Day& d) { return json::array({d.date.year, d.date.month, d.date.day, d.money}); }

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A snapshot (anything that lists its fields()) as an object of its members under their names;
// an empty optional as null; a list as an array; anything else as it is.
template <class T>
json valueOf(const T& value) {
    if constexpr (requires { T::fields(); }) {
        json out = json::object();
        std::apply([&](const auto&... field) { ((out[field.first] = valueOf(value.*field.second)), ...); },
                   T::fields());
        return out;
    } else if constexpr (IsOptional<T>::value) {
        return value ? valueOf(*value) : json();
    } else if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>) {
        return json(value);
    } else {
        json out = json::array();
        for (const auto& element : value) out.push_back(valueOf(element));
        return out;
    }
}

// The node's snapshot written out, when it is one of these classes.
template <class Class, class... Others>
bool writeAs(const gv::Node& node, json& out) {
    if (const auto* object = dynamic_cast<const Class*>(&node)) {
        out = valueOf(object->snapshot());
        return true;
    }
    if constexpr (sizeof...(Others) > 0) return writeAs<Others...>(node, out);
    return false;
}

}  // namespace

nlohmann::json GameMembers::of(const gv::Node& node) {
    json out = json::object();
    if (!writeAs<RQGameViewLayer, RQCustomer, RQGameViewHamburgLayer, RQGameViewChipsLayer, RQGameViewDrinkLayer,
                 RQSteak, RQChips, RQGameHelpView, RQOpeningView, RQLedgerChart, RQBooksSheet, RQGameOver, RQGameMenu,
                 RQRankView>(
            node, out))
        node.dumpGame(out);
    return out;
}
