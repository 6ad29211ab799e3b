#include "game/testing/Wendle_Level1Route.h"

namespace WendleTesting {

namespace {

constexpr RouteMove kRoute[] = {
    Run(2400.0f, false, "the lower path"),
};

}  // namespace

std::span<const RouteMove> Level1Route() {
    return kRoute;
}

}  // namespace WendleTesting
