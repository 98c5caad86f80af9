#include "app/report/Population.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/report/ReportBuilder.h"

namespace sizeway {

namespace {

// A uniform draw in [0, 1) from the seed, the member and which of its draws this is.
double Uniform(uint32_t seed, int member, int draw) {
    const uint32_t bits = ReportBuilder::RaceSeed(seed, member, "population", "skill", draw);
    return static_cast<double>(bits) / 4294967296.0;
}

double Between(double weakest, double strongest, double skill) {
    return weakest + (strongest - weakest) * skill;
}

std::string Decimal(double value, int digits) {
    // The same digits as std::to_chars with a precision, which the page's library lacks.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

bool Taken(const std::vector<Population::Member>& members, const Population::Member& member) {
    for (const Population::Member& other : members) {
        if (other.player == member.player) return true;
    }
    return false;
}

}  // namespace

std::vector<Population::Member> Population::Draw(uint32_t seed, int count) {
    std::vector<Member> members;
    for (int m = 0; m < count; ++m) {
        Member member;
        // Rounded as the player's name gives it, so the skill read says what was raced. Two
        // members of one skill would race the same races (a race's seed comes from its player's
        // name): a skill already drawn is drawn again.
        for (int draw = 0; member.player.empty() || Taken(members, member); draw += 2) {
            const double skill = (Uniform(seed, m, draw) + Uniform(seed, m, draw + 1)) / 2;
            member.skill = std::round(skill * 1000) / 1000;
            member.player = PlayerOf(member.skill);
        }
        members.push_back(member);
    }
    return members;
}

NoviceLimits Population::LimitsOf(double skill) {
    const double s = std::clamp(skill, 0.0, 1.0);
    NoviceLimits limits;
    limits.delay = static_cast<float>(Between(0.5, 0.2, s));
    limits.error = static_cast<float>(Between(0.08, 0.03, s));
    limits.late = static_cast<float>(Between(0.25, 0.05, s));
    return limits;
}

std::string Population::PlayerOf(double skill) {
    const NoviceLimits limits = LimitsOf(skill);
    return "novice:delay=" + Decimal(limits.delay, 3) + ",error=" + Decimal(limits.error, 4) +
           ",late=" + Decimal(limits.late, 3);
}

double Population::ClearChance(double winRate, int quitAfter) {
    const double p = std::clamp(winRate, 0.0, 1.0);
    return 1 - std::pow(1 - p, std::max(quitAfter, 1));
}

std::vector<double> Population::Funnel(const std::vector<std::vector<double>>& winRates,
                                       int quitAfter) {
    std::size_t levels = 0;
    for (const std::vector<double>& member : winRates) levels = std::max(levels, member.size());
    std::vector<double> playing(levels, 0.0);
    if (winRates.empty()) return playing;
    for (const std::vector<double>& member : winRates) {
        double still = 1;
        for (std::size_t l = 0; l < levels; ++l) {
            playing[l] += still;
            // A level the member has no races of counts as one it cannot win.
            still *= ClearChance(l < member.size() ? member[l] : 0.0, quitAfter);
        }
    }
    for (double& share : playing) share /= static_cast<double>(winRates.size());
    return playing;
}

}  // namespace sizeway
