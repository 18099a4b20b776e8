/*
 * Moves the cash between the ledger's 64-bit figure and the int under prefs::kTotalMoney in the
 * shared preference store. Reading takes a whole number within MoneyBound and gives nothing for
 * the rest, which setAsideMistyped() uses to tell a bad value from a good one. set() changes the
 * store's copy, and write() asks the store to flush.
 */
#include "data/CashCopy.h"

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "data/MoneyBound.h"
#include "data/PreferenceKeys.h"
#include "gv/Log.h"
#include "gv/PreferenceStore.h"

std::optional<std::int64_t> CashCopy::preferencesCash() {
    const nlohmann::json& all = gv::PreferenceStore::instance().all();
    auto it = all.find(prefs::kTotalMoney);
    if (it == all.end() || !it->is_number_integer()) return std::nullopt;
    // The json library keeps a parsed number without a minus as unsigned. It is compared as
    // unsigned before the cast, since one past the int64 range would turn negative.
    if (it->is_number_unsigned())
        return it->get<std::uint64_t>() <= static_cast<std::uint64_t>(MoneyBound::kMost)
                   ? std::optional<std::int64_t>(static_cast<std::int64_t>(it->get<std::uint64_t>()))
                   : std::nullopt;
    const std::int64_t cash = it->get<std::int64_t>();
    return MoneyBound::contains(cash) ? std::optional<std::int64_t>(cash) : std::nullopt;
}

void CashCopy::setAsideMistyped() {
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    const nlohmann::json& all = store.all();
    auto it = all.find(prefs::kTotalMoney);
    if (it == all.end() || preferencesCash()) return;
    // The replace handler keeps a text with broken UTF-8 from throwing here.
    const std::string shown = it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    store.setAsideDamaged("holds \"totalMoney\" " + shown.substr(0, 40) +
                              (it->is_number_integer() ? ", past the most the cash can be (" +
                                                             std::to_string(MoneyBound::kMost) + " either way)"
                                                       : std::string(", not a whole number")),
                          "the cash comes from the books");
    store.erase(prefs::kTotalMoney);
}

void CashCopy::set(std::int64_t cash) {
    // A cash of 3,000,000,000 gives the copy 2,147,483,647; the two then differ, which is what
    // sets off the log line.
    const int copy = cash > INT_MAX ? INT_MAX : cash < INT_MIN ? INT_MIN : static_cast<int>(cash);
    if (copy != cash && said_.first(SaidOnce::Fault::CopyCapped))
        gv::log("the cash %lld is past what \"totalMoney\" in preferences.json can hold; it stops at %d there, "
                "the books keep the whole cash",
                static_cast<long long>(cash), copy);
    gv::PreferenceStore::instance().setCopy(prefs::kTotalMoney, copy);
}

void CashCopy::write() { gv::PreferenceStore::instance().flushLazily(); }
