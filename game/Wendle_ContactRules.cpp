#include "game/Wendle_ContactRules.h"

#include <cmath>
#include <span>

namespace {

using Names = std::span<const std::string_view>;

constexpr std::string_view kPlayer[] = {"Player"};
constexpr std::string_view kBunnyBoss[] = {"BunnyBoss"};
constexpr std::string_view kCrate[] = {"Crate"};

// Friction 0 against the player: its walls, platforms, gates, spikes, springs, portal and crates.
constexpr std::string_view kSlipperyForPlayer[] = {
    "SwitchPermaGate", "PressGate", "PressGate1", "PressGate2", "PressGate3", "PressGatea", "PressGateb",
    "SwitchedGate", "SmallPlatform", "SmallPlatform1", "LargePlatform", "LargePlatform1", "LargePlatform2",
    "LargePlatform3", "VerticalPlatform", "VerticalPlatform1", "VerticalPlatform2", "BlockWall", "BlockWall1",
    "BlockWall2", "TempPlatform", "TempPlatform1", "TempPlatform2", "TempPlatform3", "VMP", "VMP1", "HMP", "HMP1",
    "HMP2", "HMP3", "TeleportPlatform", "TeleportPlatform1", "TeleportPlatform2", "TeleportPlatform3",
    "TeleportPlatform4", "ExpandPlatformL", "ExpandPlatformR", "ProxySpikesL0", "ProxySpikesR0", "ProxySpikesL1",
    "ProxySpikesR1", "ProxySpikesL2", "ProxySpikesR2", "ProxySpikesL3", "ProxySpikesR3", "ProxySpikesL4",
    "ProxySpikesR4", "VSpikes", "Spikes", "Spring", "Spring1", "Portal", "Crate"};
// The two gates against which the player keeps its friction but does not bounce.
constexpr std::string_view kUnbouncyGatesForPlayer[] = {"SwitchPermaGate1", "SwitchedGate1"};
constexpr std::string_view kSlipperyForBoss[] = {"LargePlatform", "LargePlatform1", "ExpandPlatformL",
                                                 "ExpandPlatformR"};

// Objects a dead player falls through.
constexpr std::string_view kDeadPlayerPasses[] = {"Spikes", "VSpikes", "PressGate1", "PressGate2"};
// Switches, levers, plates and stars: the player passes through them and they test the touch.
constexpr std::string_view kPlayerPasses[] = {
    "SwitchPerma", "SwitchPerma1", "SwitchPerma2", "PressSwitch", "PressSwitch1", "PressSwitch2", "PressSwitch3",
    "SwitchG1", "SwitchG2", "SwitchG3", "Switch", "Switch1", "Switch2", "Star", "PressSwitchL", "PressSwitchR",
    "SwitchG"};
constexpr std::string_view kCrumblingPlatforms[] = {"TempPlatform", "TempPlatform1", "TempPlatform2",
                                                    "TempPlatform3"};
constexpr std::string_view kFirstCrumblingGroup[] = {"TempPlatform1"};
constexpr std::string_view kFixedPlatforms[] = {"SmallPlatform", "LargePlatform"};
// Moving obstacles the player cannot push: moving platforms and the first pair of spike walls.
constexpr std::string_view kUnpushable[] = {"VMP", "VMP1", "HMP", "HMP1", "HMP2", "HMP3", "ProxySpikesL0",
                                            "ProxySpikesR0"};
constexpr std::string_view kPortals[] = {"Portal", "Portal1"};

bool In(std::string_view name, Names names) {
    for (std::string_view candidate : names)
        if (candidate == name) return true;
    return false;
}

// A pair rule matches either order; a directed rule only first-then-second.
enum class Match { Pair, Directed };

bool Matches(Match match, Names first, Names second, std::string_view a, std::string_view b) {
    if (In(a, first) && In(b, second)) return true;
    return match == Match::Pair && In(b, first) && In(a, second);
}

struct PairRule {
    Names first;
    Names second;
};

constexpr PairRule kFrictionRules[] = {{kPlayer, kSlipperyForPlayer}, {kBunnyBoss, kSlipperyForBoss}};
constexpr PairRule kRestitutionRules[] = {
    {kPlayer, kSlipperyForPlayer}, {kPlayer, kUnbouncyGatesForPlayer}, {kBunnyBoss, kSlipperyForBoss}};

enum class Guard { None, PlayerDead, BreakingThrough, NotBreakingThrough };
enum class Outcome { Pass, OneWay };

struct OutcomeRule {
    Guard guard;
    Match match;
    Names first;
    Names second;
    Outcome outcome;
};

// In order; the first match decides. The platform-first and player-first rules of one name form a
// couple; the couples of different names can never match the same pair, so each group of couples is
// written as two rules over the group's names.
constexpr OutcomeRule kOutcomeRules[] = {
    {Guard::PlayerDead, Match::Pair, kPlayer, kDeadPlayerPasses, Outcome::Pass},
    {Guard::BreakingThrough, Match::Pair, kPlayer, kCrate, Outcome::Pass},
    {Guard::NotBreakingThrough, Match::Directed, kCrate, kPlayer, Outcome::Pass},
    {Guard::NotBreakingThrough, Match::Directed, kPlayer, kCrate, Outcome::OneWay},
    {Guard::None, Match::Pair, kPlayer, kPlayerPasses, Outcome::Pass},
    {Guard::None, Match::Directed, kCrumblingPlatforms, kPlayer, Outcome::Pass},
    {Guard::None, Match::Directed, kPlayer, kCrumblingPlatforms, Outcome::OneWay},
    {Guard::None, Match::Pair, kFirstCrumblingGroup, kFixedPlatforms, Outcome::Pass},
    {Guard::None, Match::Directed, kUnpushable, kPlayer, Outcome::Pass},
    {Guard::None, Match::Directed, kPlayer, kUnpushable, Outcome::OneWay},
    {Guard::None, Match::Pair, kPlayer, kPortals, Outcome::Pass},
};

bool GuardHolds(Guard guard, const ContactPlayer* player) {
    switch (guard) {
        case Guard::None: return true;
        case Guard::PlayerDead: return player && !(player->health > 0.0);
        case Guard::BreakingThrough: return player && IsBreakingThrough(*player);
        case Guard::NotBreakingThrough: return player && !IsBreakingThrough(*player);
    }
    return false;
}

bool AnyPairRule(std::span<const PairRule> rules, std::string_view a, std::string_view b) {
    for (const PairRule& rule : rules)
        if (Matches(Match::Pair, rule.first, rule.second, a, b)) return true;
    return false;
}

}  // namespace

bool IsBreakingThrough(const ContactPlayer& player) {
    const float vx = std::fabs(player.velocity.x);
    return vx > 40.0f || player.velocity.y < -58.0f || (!player.onGround && vx > 38.0f);
}

ContactAnswer ApplyContactRules(std::string_view a, std::string_view b, const ContactPlayer* player,
                                float& restitution, float& friction) {
    if (AnyPairRule(kFrictionRules, a, b)) friction = 0.0f;
    if (AnyPairRule(kRestitutionRules, a, b)) restitution = 0.0f;
    for (const OutcomeRule& rule : kOutcomeRules) {
        if (!GuardHolds(rule.guard, player) || !Matches(rule.match, rule.first, rule.second, a, b)) continue;
        return rule.outcome == Outcome::Pass ? ContactAnswer{false, false} : ContactAnswer{true, true};
    }
    return ContactAnswer{true, false};
}
