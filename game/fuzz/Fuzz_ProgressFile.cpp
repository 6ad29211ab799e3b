// The progress-file reader on arbitrary text, as the exit save and the next start see it: every value
// it takes is one the game can be played with; read in pieces it reads as when read whole; what it
// read, written back, reads again whole and the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "game/Wendle_ProgressFile.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

// Bit for bit, so that a sign of zero or a rounded time shows.
bool Same(const Progress& a, const Progress& b) {
    return a.jumpKey == b.jumpKey && a.levelsUnlocked == b.levelsUnlocked && a.bestScores == b.bestScores &&
           a.devScores == b.devScores && std::memcmp(a.bestTimes.data(), b.bestTimes.data(), sizeof a.bestTimes) == 0 &&
           std::memcmp(a.devTimes.data(), b.devTimes.data(), sizeof a.devTimes) == 0;
}

bool Playable(const Progress& p) {
    bool times = true;
    for (size_t i = 0; i < p.bestTimes.size(); ++i)
        times = times && std::isfinite(p.bestTimes[i]) && p.bestTimes[i] >= 0.0f && std::isfinite(p.devTimes[i]);
    return (p.jumpKey == 0 || p.jumpKey == 1) && p.levelsUnlocked >= 0 && p.levelsUnlocked <= 7 && times;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Progress first;
    const ProgressReading reading = ParseProgress(text, first);
    Require(!reading.cut && reading.taken + reading.refused <= ProgressParser::kValueCount);
    Require(Playable(first));

    // In pieces of a length the first byte chooses.
    const size_t piece = size == 0 ? 1 : data[0] % 13 + 1;
    Progress pieces;
    ProgressParser parser(pieces);
    for (size_t at = 0; at < size; at += piece) parser.Feed(text.substr(at, piece));
    const ProgressReading inPieces = parser.End();
    Require(inPieces.taken == reading.taken && inPieces.refused == reading.refused &&
            inPieces.partial == reading.partial && Same(pieces, first));

    const std::string written = FormatProgress(first);
    Progress second;
    const ProgressReading again = ParseProgress(written, second);
    Require(again.taken == ProgressParser::kValueCount && again.Whole());
    Require(Same(second, first));
    Require(FormatProgress(second) == written);
    return 0;
}
