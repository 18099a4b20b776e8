/*
 * Plays the monkey and then the bot on one session, and folds what they find into a single exit
 * code. A fault from the monkey skips the bot, yet the closing dump line is still written to the
 * caller's stream. Progress, summaries and faults go to stderr, apart from that line.
 */
#include "Playtest.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Dump.h"
#include "LedgerAudit.h"

namespace {

// Uses the steady clock, so a change to the system time during the run cannot skew the result;
// fractions of a millisecond are kept.
double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int Playtest::run(GameSession& session, std::FILE* dumps) const {
    const bool profiling = std::getenv("GV_AUTOPLAY_PROFILE") != nullptr;
    int code = 0;
    double checkMs = 0;
    if (monkey) code = Monkey(*monkey, session).run();
    if (code == 0 && autoplaySeconds) {
        // Each booking is printed as it returns, so a run killed at any moment says which
        // bookings the game had acknowledged.
        LedgerAudit audit;
        audit.start();
        audit.onBooking = [](int amount, const LedgerAudit::Day& day) {
            std::fprintf(stderr, "grillvane: booked %d on %s\n", amount, day.text().c_str());
        };
        // The bot holds a pointer to the audit, so the audit is declared first and destroyed last.
        Autoplay bot(autoplay, &audit);
        bot.onCollect = [](int table, int amount) {
            std::fprintf(stderr, "grillvane: collecting %d at table %d\n", amount, table);
        };
        // Converts seconds to whole steps at 60 a second, with 0.5 added so the cast rounds to
        // nearest: 1.51 s gives 90.6, then 91.1, hence 91.
        bot.play(static_cast<std::uint64_t>(*autoplaySeconds * 60.0 + 0.5));
        const auto checkStart = std::chrono::steady_clock::now();
        audit.settle();  // the last bookings' syncs, so the summary counts them
        const Autoplay::Stats& s = bot.stats();
        std::fprintf(stderr, "grillvane: autoplay: %d shifts ended, %d dishes served, %d collections, %d booked, "
                             "%d customers unserved, %d steaks thrown away\n",
                     s.shifts, s.served, s.collections, audit.bookedTotal(), s.unserved, s.wasted);
        if (autoplay.input != Autoplay::Input::Taps)
            std::fprintf(stderr, "grillvane: autoplay: %d %s lines, %d moves with no way to them\n", s.keys,
                         autoplay.input == Autoplay::Input::Keys ? "key" : "pad", s.unreached);
        // Only a fault sets the code to 1; books that could not be checked are reported but leave
        // it 0.
        if (std::string fault = audit.check(); !fault.empty()) {
            std::fprintf(stderr, "grillvane: autoplay: the books are wrong: %s\n", fault.c_str());
            code = 1;
        } else if (!audit.uncheckedBecause().empty()) {
            std::fprintf(stderr, "grillvane: autoplay: the books were not checked: %s\n",
                         audit.uncheckedBecause().c_str());
        }
        checkMs = msSince(checkStart);
    }
    const auto dumpStart = std::chrono::steady_clock::now();
    const std::string line = Dump::line();
    std::fprintf(dumps, "%s\n", line.c_str());
    std::fflush(dumps);
    // If the monkey's fault skipped the bot, this still prints, with 0.0 ms for the books.
    if (profiling && autoplaySeconds)
        std::fprintf(stderr, "grillvane: autoplay time after play: settling and checking the books %.1f ms, closing dump %.1f ms\n",
                     checkMs, msSince(dumpStart));
    return code;
}
