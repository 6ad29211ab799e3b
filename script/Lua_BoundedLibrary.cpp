/*
 * Puts counted versions of Lua 5.1's string, table and a few global functions in place of the
 * standard ones, so that long work inside a single call is charged to the script's budget.
 * OpenBoundedLibrary installs them over the fields of the library tables, which must already be
 * open. The pattern functions run a backtracking matcher that carries one MatchState through its
 * recursion, while the table functions keep a WorkCount. Both collect small units and hand them to
 * ScriptEngine::ChargeWork in batches, with a last charge for the remainder when a function
 * completes normally.
 */
#include "script/Lua_BoundedLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <lua5.1/lua.hpp>

#include "script/Lua_ScriptEngine.h"

// Everything here may raise script errors, which unwind with longjmp: no function keeps anything
// with a destructor on its stack.

namespace {

// Bulk byte work counts one unit per this many bytes, rounded down. Work shorter than that adds
// nothing unless the caller adds one, as FindPlain and CollectGarbage do.
constexpr std::size_t kBytesPerUnit = ScriptEngine::kBytesPerWorkUnit;
// Steps (or table entries) counted before they are charged to the caller's budget together.
constexpr int64_t kStepsPerCharge = 1024;

// Plain char may be signed, and the ctype functions take only 0 to 255 or EOF. A byte 0xE9 would
// otherwise reach them as -23 and compare wrongly in ranges.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// ---- Patterns -----------------------------------------------------------------------------------
// The pattern language of Lua 5.1 (classes, sets, quantifiers, captures, back-references, %b, %f,
// anchors), matched by backtracking as the standard library does, with every step counted.

constexpr char kEscape = '%';
// The characters that send find to the matcher. A closing bracket or parenthesis is not among
// them, so find with "a)" searches for that text, while match with the same pattern raises
// "invalid pattern capture".
constexpr const char* kSpecials = "^$*+?.([%-";
constexpr int kMaximumCaptures = LUA_MAXCAPTURES;
// Both marks are negative, so a length of zero or more means a closed text capture; MatchCapture
// relies on this.
constexpr ptrdiff_t kCaptureUnfinished = -1;
constexpr ptrdiff_t kCapturePosition = -2;

// The state of one library call, kept on the C stack. It holds plain data only, so an error raised
// deep in the recursion can drop it without cleaning up.
struct MatchState {
    const char* sourceStart;
    const char* sourceEnd;
    lua_State* state;
    // Captures opened so far; entries of capture at or above this index hold nothing meaningful.
    int level;
    // Match calls now nested, held against kPatternDepthLimit.
    int depth;
    // The total for the whole call, over all its starting places; uncharged is the part of it not
    // yet handed to the budget.
    int64_t steps;
    int64_t uncharged;
    struct {
        const char* start;
        ptrdiff_t length;
    } capture[kMaximumCaptures];
};

// Leaves the capture array unset, which holds as long as entries are read below level only. Since
// steps starts at zero here, each call of a gmatch iterator has a step budget of its own.
void Begin(MatchState* ms, lua_State* state, const char* source, std::size_t length)
{
    ms->sourceStart = source;
    ms->sourceEnd = source + length;
    ms->state = state;
    ms->level = 0;
    ms->depth = 0;
    ms->steps = 0;
    ms->uncharged = 0;
}

// Charges the steps not charged yet; called before a pattern function returns.
void Finish(MatchState* ms)
{
    const int64_t units = ms->uncharged;
    ms->uncharged = 0;
    ScriptEngine::ChargeWork(ms->state, units);
}

// Two limits apply: the total may reach but not pass kPatternStepBudget, and the caller's budget
// is charged on the way. With 3000 single steps, 1024 are charged twice and the last 952 wait for
// Finish. A count of zero is allowed.
void Step(MatchState* ms, int64_t count = 1)
{
    ms->steps += count;
    if (ms->steps > kPatternStepBudget) luaL_error(ms->state, "pattern too complex");
    ms->uncharged += count;
    if (ms->uncharged >= kStepsPerCharge) Finish(ms);
}

// Expects cl to be the character after '%'. A lower-case letter names a class and its upper-case
// form the complement: for 'D' and '7', isdigit is true and islower('D') false, so the result is
// false.
bool MatchClass(int c, int cl)
{
    bool result;
    switch (std::tolower(cl)) {
    case 'a': result = std::isalpha(c) != 0; break;
    case 'c': result = std::iscntrl(c) != 0; break;
    case 'd': result = std::isdigit(c) != 0; break;
    case 'l': result = std::islower(c) != 0; break;
    case 'p': result = std::ispunct(c) != 0; break;
    case 's': result = std::isspace(c) != 0; break;
    case 'u': result = std::isupper(c) != 0; break;
    case 'w': result = std::isalnum(c) != 0; break;
    case 'x': result = std::isxdigit(c) != 0; break;
    case 'z': result = c == 0; break;
    // Not a class letter: the character stands for itself, as in "%.". This returns before the
    // complement is taken, so an upper-case letter without a class matches just itself.
    default: return cl == c;
    }
    return std::islower(cl) ? result : !result;
}

// The end of the single-character class starting at p.
const char* ClassEnd(MatchState* ms, const char* p)
{
    const char* const start = p;
    switch (*p++) {
    case kEscape:
        // luaL_error formats its text, so a single percent sign has to be written twice.
        if (*p == '\0') luaL_error(ms->state, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^') ++p;
        // The first character is taken as it is, so "[]]" is a set holding "]".
        do {
            // Tested before each character, so the scan stops at the pattern's terminating zero
            // when the set is not closed.
            if (*p == '\0') luaL_error(ms->state, "malformed pattern (missing ']')");
            // An escaped character is skipped along with its '%', so the set in "[%]]" ends at the
            // second bracket. A '%' just before the terminating zero skips nothing, and the next
            // pass reports the missing bracket.
            if (*(p++) == kEscape && *p != '\0') ++p;
        } while (*p != ']');
        // The set is read again every time the item is tried, so a long one costs in proportion to
        // its length.
        Step(ms, (p - start) / static_cast<ptrdiff_t>(kBytesPerUnit));
        return p + 1;
    default:
        return p;
    }
}

// The set from p ('[') to end (its ']').
bool MatchBracketClass(MatchState* ms, int c, const char* p, const char* end)
{
    // Charged for the whole set beforehand, even if an early member decides the result.
    Step(ms, (end - p) / static_cast<ptrdiff_t>(kBytesPerUnit));
    bool inSet = true;
    if (*(p + 1) == '^') {
        inSet = false;
        ++p;
    }
    // The increment comes first because p still stands on '[' or '^', neither of which is a
    // member.
    while (++p < end) {
        if (*p == kEscape) {
            ++p;
            if (MatchClass(c, Byte(*p))) return inSet;
        } else if (*(p + 1) == '-' && p + 2 < end) {
            // In "[a-z]" p moves from 'a' to 'z', and the lower bound is read two places back. The
            // test p + 2 < end makes a '-' just before the closing bracket an ordinary member, as
            // in "[a-]". A reversed range matches nothing.
            p += 2;
            if (Byte(*(p - 2)) <= c && c <= Byte(*p)) return inSet;
        } else if (Byte(*p) == c) {
            return inSet;
        }
    }
    return !inSet;
}

// Tests one byte against the item that starts at p. Callers check first that a source byte is
// left; '.' accepts any byte, zero included.
bool SingleMatch(MatchState* ms, int c, const char* p, const char* classEnd)
{
    switch (*p) {
    case '.': return true;
    case kEscape: return MatchClass(c, Byte(*(p + 1)));
    case '[': return MatchBracketClass(ms, c, p, classEnd - 1);
    default: return Byte(*p) == c;
    }
}

// Declared ahead because the expansions and captures below match the whole rest of the pattern
// through it. A non-null result is therefore the end of the entire match, not of one item.
const char* Match(MatchState* ms, const char* s, const char* p);

// Here p stands on the two delimiters after "%b". For "()" and the text "(a(b)c)d" the depth goes
// 1, 2, 1, 0, and the result points at 'd'. A text that never closes is no match rather than an
// error.
const char* MatchBalance(MatchState* ms, const char* s, const char* p)
{
    if (*p == '\0' || *(p + 1) == '\0') luaL_error(ms->state, "unbalanced pattern");
    if (s >= ms->sourceEnd || *s != *p) return nullptr;
    const char open = *p;
    const char close = *(p + 1);
    int64_t depth = 1;
    while (++s < ms->sourceEnd) {
        Step(ms);
        // The closing delimiter is tested first, so when both are the same character the next
        // occurrence ends the match.
        if (*s == close) {
            if (--depth == 0) return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

// classEnd stands on the quantifier, so the rest of the pattern begins one further. For "a*ab" on
// "aaab" the run is 3 long; the rest fails after 3 and matches after 2.
const char* MaxExpand(MatchState* ms, const char* s, const char* p, const char* classEnd)
{
    ptrdiff_t count = 0;
    while (s + count < ms->sourceEnd && SingleMatch(ms, Byte(*(s + count)), p, classEnd)) {
        Step(ms);
        ++count;
    }
    // The longest run first, then one repetition fewer at a time.
    for (; count >= 0; --count) {
        if (const char* result = Match(ms, s + count, classEnd + 1)) return result;
    }
    return nullptr;
}

// Tries the rest before taking another byte, so "a-b" on "aab" succeeds on the third try. It needs
// no count of its own, since each try passes through MatchItems, which counts a step.
const char* MinExpand(MatchState* ms, const char* s, const char* p, const char* classEnd)
{
    for (;;) {
        if (const char* result = Match(ms, s, classEnd + 1)) return result;
        if (s < ms->sourceEnd && SingleMatch(ms, Byte(*s), p, classEnd)) ++s;
        else return nullptr;
    }
}

// Opens a capture and matches the rest with it open; what is the mark to store, unfinished or
// position.
const char* StartCapture(MatchState* ms, const char* s, const char* p, ptrdiff_t what)
{
    const int level = ms->level;
    if (level >= kMaximumCaptures) {
        luaL_error(ms->state, "too many captures");
        return nullptr;
    }
    ms->capture[level].start = s;
    ms->capture[level].length = what;
    ms->level = level + 1;
    const char* result = Match(ms, s, p);
    // Captures opened further on have already taken themselves back, so one decrement restores the
    // level that the caller's next alternative expects.
    if (!result) --ms->level;
    return result;
}

// Searches from the innermost capture outwards, so in "((a)b)" the first ')' closes the inner one.
// Position captures carry another mark and are passed over.
int CaptureToClose(MatchState* ms)
{
    for (int level = ms->level - 1; level >= 0; --level)
        if (ms->capture[level].length == kCaptureUnfinished) return level;
    return luaL_error(ms->state, "invalid pattern capture");
}

const char* EndCapture(MatchState* ms, const char* s, const char* p)
{
    const int level = CaptureToClose(ms);
    ms->capture[level].length = s - ms->capture[level].start;
    const char* result = Match(ms, s, p);
    // Opened again because an earlier quantifier may give bytes back and reach this ')' once more:
    // "(a*)a" on "aaa" closes with length 3, fails, then closes with 2.
    if (!result) ms->capture[level].length = kCaptureUnfinished;
    return result;
}

int CheckCapture(MatchState* ms, int digit)
{
    // '1' becomes index 0, so "%0" gives -1 and is refused, as is a reference to a capture that is
    // still open.
    const int level = digit - '1';
    if (level < 0 || level >= ms->level || ms->capture[level].length == kCaptureUnfinished)
        return luaL_error(ms->state, "invalid capture index");
    return level;
}

// A back-reference: the text of capture `digit` again. A position capture never matches.
const char* MatchCapture(MatchState* ms, const char* s, int digit)
{
    const int level = CheckCapture(ms, digit);
    if (ms->capture[level].length < 0) return nullptr;
    const auto length = static_cast<std::size_t>(ms->capture[level].length);
    // Checked before memcmp, which would otherwise read past the end of the source.
    if (static_cast<std::size_t>(ms->sourceEnd - s) < length) return nullptr;
    Step(ms, static_cast<int64_t>(length / kBytesPerUnit));
    return std::memcmp(ms->capture[level].start, s, length) == 0 ? s + length : nullptr;
}

// Moves s and p forward together. Items with a single outcome continue in this loop without
// recursion; captures and quantifiers hand the rest of the pattern to Match so that they can try
// another choice if it fails.
const char* MatchItems(MatchState* ms, const char* s, const char* p)
{
    for (;;) {
        Step(ms);
        switch (*p) {
        case '(':
            // An empty pair "()" records a position instead of text, and both of its characters
            // are skipped.
            if (*(p + 1) == ')') return StartCapture(ms, s, p + 2, kCapturePosition);
            return StartCapture(ms, s, p + 1, kCaptureUnfinished);
        case ')':
            return EndCapture(ms, s, p + 1);
        case '\0':
            return s;
        case '$':
            if (*(p + 1) == '\0') return s == ms->sourceEnd ? s : nullptr;
            break; // an ordinary character anywhere else
        case kEscape:
            if (*(p + 1) == 'b') {
                s = MatchBalance(ms, s, p + 2);
                if (!s) return nullptr;
                // Passes "%b" and its two delimiters.
                p += 4;
                continue;
            }
            if (*(p + 1) == 'f') {
                p += 2;
                if (*p != '[') luaL_error(ms->state, "missing '[' after '%%f' in pattern");
                const char* classEnd = ClassEnd(ms, p);
                // The edges of the text count as zero bytes. "%f[%a]" on " cat" holds at 'c',
                // since the blank before it is outside the set and 'c' is inside. The byte before
                // s is read from the full source, so a search that starts midway still sees what
                // precedes it. No byte is consumed.
                const char previous = s == ms->sourceStart ? '\0' : *(s - 1);
                const char current = s < ms->sourceEnd ? *s : '\0';
                if (MatchBracketClass(ms, Byte(previous), p, classEnd - 1) ||
                    !MatchBracketClass(ms, Byte(current), p, classEnd - 1))
                    return nullptr;
                p = classEnd;
                continue;
            }
            if (std::isdigit(Byte(*(p + 1)))) {
                s = MatchCapture(ms, s, Byte(*(p + 1)));
                if (!s) return nullptr;
                p += 2;
                continue;
            }
            break;
        default:
            break;
        }
        // One character class with an optional quantifier.
        const char* classEnd = ClassEnd(ms, p);
        // At the end of the source the first test fails and *s is not looked at; items that may
        // match nothing still go on below.
        const bool matched = s < ms->sourceEnd && SingleMatch(ms, Byte(*s), p, classEnd);
        switch (*classEnd) {
        case '?':
            // The choice that takes the byte is tried first. If the rest fails after it, the loop
            // goes on as though the item were absent.
            if (matched) {
                if (const char* result = Match(ms, s + 1, classEnd + 1)) return result;
            }
            p = classEnd + 1;
            continue;
        case '*':
            return MaxExpand(ms, s, p, classEnd);
        case '+':
            // The first repetition is taken here, so MaxExpand may add none at all.
            return matched ? MaxExpand(ms, s + 1, p, classEnd) : nullptr;
        case '-':
            return MinExpand(ms, s, p, classEnd);
        default:
            if (!matched) return nullptr;
            ++s;
            p = classEnd;
            continue;
        }
    }
}

// The end of the match of pattern p at s, or null. Each nesting (quantifier, capture) recurses.
const char* Match(MatchState* ms, const char* s, const char* p)
{
    // Bounds how much C stack a pattern can use. Raising an error skips the decrement below, which
    // does no harm because the MatchState is abandoned with it.
    if (++ms->depth > kPatternDepthLimit) luaL_error(ms->state, "pattern too complex");
    const char* result = MatchItems(ms, s, p);
    --ms->depth;
    return result;
}

void PushOneCapture(MatchState* ms, int index, const char* s, const char* e)
{
    // With no captures, index 0 stands for the whole match, which is why "%1" works in a
    // replacement for a pattern without any. Any other index at or above the level is an error.
    if (index >= ms->level) {
        if (index != 0) luaL_error(ms->state, "invalid capture index");
        lua_pushlstring(ms->state, s, static_cast<std::size_t>(e - s)); // the whole match
        return;
    }
    const ptrdiff_t length = ms->capture[index].length;
    // Reached when the pattern ends before a ')' for this capture, as with "(a".
    if (length == kCaptureUnfinished) luaL_error(ms->state, "unfinished capture");
    if (length == kCapturePosition)
        lua_pushinteger(ms->state, ms->capture[index].start - ms->sourceStart + 1);
    else
        lua_pushlstring(ms->state, ms->capture[index].start, static_cast<std::size_t>(length));
}

// The captures, or the whole match (s to e) when the pattern has none and s is given.
int PushCaptures(MatchState* ms, const char* s, const char* e)
{
    const int count = (ms->level == 0 && s) ? 1 : ms->level;
    // A C function is promised only a limited number of free stack slots, which a pattern with
    // many captures could exceed.
    luaL_checkstack(ms->state, count, "too many captures");
    for (int i = 0; i < count; ++i) PushOneCapture(ms, i, s, e);
    return count;
}

// The first place of `needle` in `haystack`, looked for as memchr and memcmp would; the bytes
// looked at count as steps.
const char* FindPlain(MatchState* ms, const char* haystack, std::size_t haystackLength, const char* needle,
                      std::size_t needleLength)
{
    if (needleLength == 0) return haystack;
    // Keeps the subtraction below from wrapping around.
    if (needleLength > haystackLength) return nullptr;
    // The number of places where the needle still fits: 4 for a needle of 2 in 5 bytes. Searching
    // just these for the first byte means that the memcmp below stays inside the haystack.
    const std::size_t starts = haystackLength - needleLength + 1;
    std::size_t at = 0;
    while (at < starts) {
        const void* found = std::memchr(haystack + at, needle[0], starts - at);
        if (!found) {
            Step(ms, static_cast<int64_t>((starts - at) / kBytesPerUnit));
            return nullptr;
        }
        const std::size_t candidate = static_cast<std::size_t>(static_cast<const char*>(found) - haystack);
        // The added one makes every false candidate cost something, as when the first byte repeats
        // throughout the haystack.
        Step(ms, static_cast<int64_t>((candidate - at + needleLength) / kBytesPerUnit) + 1);
        if (std::memcmp(haystack + candidate + 1, needle + 1, needleLength - 1) == 0) return haystack + candidate;
        at = candidate + 1;
    }
    return nullptr;
}

// A position given from the end when negative (-1 the last byte), as the string functions take it.
ptrdiff_t RelativePosition(lua_Integer position, std::size_t length)
{
    // For a length of 5, -1 becomes 5 and -5 becomes 1; -9 would give -3 and is returned as 0.
    if (position < 0) position += static_cast<lua_Integer>(length) + 1;
    return position >= 0 ? static_cast<ptrdiff_t>(position) : 0;
}

int FindOrMatch(lua_State* state, bool find)
{
    std::size_t length = 0, patternLength = 0;
    const char* source = luaL_checklstring(state, 1, &length);
    const char* pattern = luaL_checklstring(state, 2, &patternLength);
    // Turned into an offset from zero. A start beyond the text is moved to its end, where an empty
    // pattern still matches: find("abc", "", 10) gives 4 and 3.
    ptrdiff_t start = RelativePosition(luaL_optinteger(state, 3, 1), length) - 1;
    if (start < 0) start = 0;
    else if (static_cast<std::size_t>(start) > length) start = static_cast<ptrdiff_t>(length);
    MatchState ms;
    Begin(&ms, state, source, length);
    // A pattern is read up to its first zero byte; a plain search takes the whole text.
    if (find && (lua_toboolean(state, 4) || std::strpbrk(pattern, kSpecials) == nullptr)) {
        const std::size_t rest = length - static_cast<std::size_t>(start);
        const char* found = FindPlain(&ms, source + start, rest, pattern, patternLength);
        Finish(&ms);
        if (found) {
            lua_pushinteger(state, found - source + 1);
            // The last byte's position, counted from one and inclusive: "ll" in "hello" gives 3
            // and 4.
            lua_pushinteger(state, found - source + static_cast<ptrdiff_t>(patternLength));
            return 2;
        }
        lua_pushnil(state);
        return 1;
    }
    const bool anchored = *pattern == '^';
    if (anchored) ++pattern;
    // The end of the text is tried as well, since a pattern may match nothing there. Captures
    // start afresh at each place, but the step total runs on, so the budget covers the whole
    // search.
    for (std::size_t at = static_cast<std::size_t>(start); at <= length; ++at) {
        ms.level = 0;
        const char* s = source + at;
        if (const char* end = Match(&ms, s, pattern)) {
            Finish(&ms);
            if (!find) return PushCaptures(&ms, s, end);
            lua_pushinteger(state, static_cast<lua_Integer>(at) + 1);
            lua_pushinteger(state, end - source);
            // A null start tells PushCaptures not to supply the whole match, so find without
            // captures returns just its two positions.
            return PushCaptures(&ms, nullptr, nullptr) + 2;
        }
        // The anchor holds at the requested start, not at the start of the text: find("abc", "^b",
        // 2) succeeds.
        if (anchored) break;
    }
    Finish(&ms);
    lua_pushnil(state);
    return 1;
}

int Find(lua_State* state) { return FindOrMatch(state, true); }
int MatchFunction(lua_State* state) { return FindOrMatch(state, false); }

// The iterator of gmatch: upvalues are the text, the pattern and where the next search starts.
// The pattern is not anchored here: a leading '^' is an ordinary character.
int NextMatch(lua_State* state)
{
    std::size_t length = 0;
    // The upvalue keeps the string alive, so the pointer stays valid while the match runs.
    const char* source = lua_tolstring(state, lua_upvalueindex(1), &length);
    const char* pattern = lua_tostring(state, lua_upvalueindex(2));
    MatchState ms;
    Begin(&ms, state, source, length);
    for (auto at = static_cast<std::size_t>(lua_tointeger(state, lua_upvalueindex(3))); at <= length; ++at) {
        ms.level = 0;
        const char* s = source + at;
        if (const char* end = Match(&ms, s, pattern)) {
            lua_Integer next = end - source;
            if (end == s) ++next; // an empty match: go on at least one byte further
            lua_pushinteger(state, next);
            // Stores the next start in the closure and pops it. Over "abc" the empty pattern
            // matches at offsets 0, 1, 2 and 3; the next start, 4, is past the length and ends the
            // iteration.
            lua_replace(state, lua_upvalueindex(3));
            Finish(&ms);
            return PushCaptures(&ms, s, end);
        }
    }
    Finish(&ms);
    // Returning no values gives the generic for loop a nil, which ends it.
    return 0;
}

int Gmatch(lua_State* state)
{
    // These checks also turn a number argument into a string in place, so the upvalues that
    // NextMatch reads are strings.
    luaL_checkstring(state, 1);
    luaL_checkstring(state, 2);
    // Drops extra arguments, so that the closure takes exactly the text, the pattern and the
    // starting offset.
    lua_settop(state, 2);
    lua_pushinteger(state, 0);
    lua_pushcclosure(state, &NextMatch, 3);
    return 1;
}

// The replacement text (argument 3) for the match s..e: "%0" to "%9" name captures, "%" before
// anything else stands for that character.
void AddReplacementText(MatchState* ms, luaL_Buffer* buffer, const char* s, const char* e)
{
    std::size_t length = 0;
    const char* text = lua_tolstring(ms->state, 3, &length);
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != kEscape) {
            luaL_addchar(buffer, text[i]);
            continue;
        }
        ++i; // a '%' at the very end stands for the text's terminating zero byte
        if (!std::isdigit(Byte(text[i]))) {
            luaL_addchar(buffer, text[i]);
        } else if (text[i] == '0') {
            luaL_addlstring(buffer, s, static_cast<std::size_t>(e - s));
        } else {
            PushOneCapture(ms, text[i] - '1', s, e);
            // Takes the capture from the top of the stack, so nothing may be pushed between the
            // two calls.
            luaL_addvalue(buffer);
        }
    }
}

void AddReplacement(MatchState* ms, luaL_Buffer* buffer, const char* s, const char* e)
{
    lua_State* state = ms->state;
    switch (lua_type(state, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        AddReplacementText(ms, buffer, s, e);
        return;
    case LUA_TFUNCTION: {
        lua_pushvalue(state, 3);
        const int count = PushCaptures(ms, s, e);
        lua_call(state, count, 1);
        break;
    }
    case LUA_TTABLE:
        // A table is looked up by the first capture, or by the whole match if there is none, and
        // the lookup honours metamethods.
        PushOneCapture(ms, 0, s, e);
        lua_gettable(state, 3);
        break;
    default:
        break;
    }
    // Only the function and table cases come here, each with one result on top. Whichever branch
    // runs leaves one string or number for luaL_addvalue to take.
    if (!lua_toboolean(state, -1)) {
        // nil or false keeps the matched text
        lua_pop(state, 1);
        lua_pushlstring(state, s, static_cast<std::size_t>(e - s));
    } else if (!lua_isstring(state, -1)) {
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    }
    luaL_addvalue(buffer);
}

int Gsub(lua_State* state)
{
    std::size_t length = 0;
    const char* source = luaL_checklstring(state, 1, &length);
    const char* pattern = luaL_checkstring(state, 2);
    const int replacement = lua_type(state, 3);
    // One more than the length is the most matches there can be: an empty pattern in "abc" matches
    // before each byte and at the end, 4 times.
    const auto limit = static_cast<int>(luaL_optinteger(state, 4, static_cast<lua_Integer>(length) + 1));
    const bool anchored = *pattern == '^';
    if (anchored) ++pattern;
    luaL_argcheck(state,
                  replacement == LUA_TNUMBER || replacement == LUA_TSTRING || replacement == LUA_TFUNCTION ||
                      replacement == LUA_TTABLE,
                  3, "string/function/table expected");
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    MatchState ms;
    Begin(&ms, state, source, length);
    const char* s = source;
    int count = 0;
    while (count < limit) {
        ms.level = 0;
        const char* end = Match(&ms, s, pattern);
        if (end) {
            ++count;
            AddReplacement(&ms, &buffer, s, end);
        }
        // After a non-empty match the scan goes on behind it. After an empty one, or none, one
        // byte is copied and passed, so each turn makes progress; at the end of the text the loop
        // stops.
        if (end && end > s) s = end;
        else if (s < ms.sourceEnd) luaL_addchar(&buffer, *s++);
        else break;
        if (anchored) break;
    }
    // Copies what was not scanned, which is left over when the limit is reached or the pattern is
    // anchored.
    luaL_addlstring(&buffer, s, static_cast<std::size_t>(ms.sourceEnd - s));
    luaL_pushresult(&buffer);
    lua_pushinteger(state, count);
    Finish(&ms);
    return 2;
}

// ---- Repetition ---------------------------------------------------------------------------------

int Repeat(lua_State* state)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const auto count = static_cast<int>(luaL_checkinteger(state, 2));
    // Also keeps times above zero for the division below.
    if (count <= 0 || length == 0) {
        lua_pushliteral(state, "");
        return 1;
    }
    const auto times = static_cast<std::size_t>(count);
    // Divides instead of multiplying, since length x times could overflow; once this passes, the
    // product fits.
    if (length > ScriptEngine::GetMemoryLeft(state) / times) return luaL_error(state, "resulting string too large");
    const std::size_t total = length * times;
    // Built by doubling in a block of the state's own, then made a string; the allocations are
    // charged to the caller's budget like any other.
    char* block = static_cast<char*>(lua_newuserdata(state, total));
    std::memcpy(block, text, length);
    // Each pass copies what is already there: "ab" five times fills 2, 4, 8 and then 10 bytes, the
    // last piece cut to the 2 remaining. The collector owns the block, so an error in
    // lua_pushlstring does not leak it.
    for (std::size_t filled = length; filled < total;) {
        const std::size_t piece = std::min(filled, total - filled);
        std::memcpy(block + filled, block, piece);
        filled += piece;
    }
    lua_pushlstring(state, block, total);
    return 1;
}

// ---- Table, collector, printing and conversion --------------------------------------------------
// The standard functions' behaviour and messages, with the work of their loops charged in batches.

struct WorkCount {
    lua_State* state;
    int64_t uncharged;
};

void ChargeRest(WorkCount* count)
{
    const int64_t units = count->uncharged;
    count->uncharged = 0;
    ScriptEngine::ChargeWork(count->state, units);
}

// Charges as soon as a full batch is reached. Unlike Step, it sets no limit of its own on the
// total.
void CountWork(WorkCount* count, int64_t units = 1)
{
    count->uncharged += units;
    if (count->uncharged >= kStepsPerCharge) ChargeRest(count);
}

// The table argument's border, as the table functions take their length.
int TableLength(lua_State* state, int index)
{
    luaL_checktype(state, index, LUA_TTABLE);
    return static_cast<int>(lua_objlen(state, index));
}

int Insert(lua_State* state)
{
    int end = TableLength(state, 1) + 1; // the first empty place
    int position = end;
    switch (lua_gettop(state)) {
    case 2:
        break;
    case 3: {
        position = luaL_checkint(state, 2);
        // A position past the end moves nothing and may leave a gap: 10 in a table of three
        // entries stores just there.
        if (position > end) end = position;
        // Every entry from the position on moves up one place.
        WorkCount count{state, 0};
        // Goes from the top down so that no entry is overwritten before it is moved. Inserting at
        // 2 in three entries moves 3 to 4, then 2 to 3. A position below 1 lengthens the loop, and
        // every move is counted.
        for (int i = end; i > position; --i) {
            CountWork(&count);
            lua_rawgeti(state, 1, i - 1);
            lua_rawseti(state, 1, i);
        }
        ChargeRest(&count);
        break;
    }
    default:
        return luaL_error(state, "wrong number of arguments to 'insert'");
    }
    // The value is the last argument in both accepted forms, so it is on top of the stack here.
    lua_rawseti(state, 1, position);
    return 0;
}

int Remove(lua_State* state)
{
    const int end = TableLength(state, 1);
    int position = luaL_optint(state, 2, end);
    // Covers the empty table too, where end is 0 and no position qualifies; the script gets no
    // value.
    if (!(1 <= position && position <= end)) return 0;
    // Stays on the stack beneath the moves and becomes the result.
    lua_rawgeti(state, 1, position);
    WorkCount count{state, 0};
    for (; position < end; ++position) {
        CountWork(&count);
        lua_rawgeti(state, 1, position + 1);
        lua_rawseti(state, 1, position);
    }
    ChargeRest(&count);
    lua_pushnil(state);
    // The last entry has been copied down by now, or was the one removed, so its place is cleared.
    lua_rawseti(state, 1, end);
    return 1;
}

void AddField(lua_State* state, luaL_Buffer* buffer, int index)
{
    lua_rawgeti(state, 1, index);
    // Numbers pass this test as well and are added in their text form.
    if (!lua_isstring(state, -1))
        luaL_error(state, "invalid value (%s) at index %d in table for 'concat'", luaL_typename(state, -1), index);
    luaL_addvalue(buffer);
}

int Concat(lua_State* state)
{
    std::size_t separatorLength = 0;
    const char* separator = luaL_optlstring(state, 2, "", &separatorLength);
    luaL_checktype(state, 1, LUA_TTABLE);
    int i = luaL_optint(state, 3, 1);
    const int last = lua_isnoneornil(state, 4) ? static_cast<int>(lua_objlen(state, 1)) : luaL_checkint(state, 4);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    WorkCount count{state, 0};
    // Stops before the last entry, which is added below without a separator. If the first index is
    // above the last, neither part runs and the result is empty.
    for (; i < last; ++i) {
        CountWork(&count);
        AddField(state, &buffer, i);
        luaL_addlstring(&buffer, separator, separatorLength);
    }
    if (i == last) AddField(state, &buffer, i);
    luaL_pushresult(&buffer);
    ChargeRest(&count);
    return 1;
}

// ---- Sorting: the standard library's quicksort, each comparison counted.

struct SortState {
    lua_State* state;
    WorkCount count;
};

// a[i] = the value at -1, a[j] = the value at -2; both popped.
void SetTwo(lua_State* state, int i, int j)
{
    lua_rawseti(state, 1, i);
    lua_rawseti(state, 1, j);
}

// Takes a and b as negative stack indices and leaves the stack as it found it. Slot 2 holds the
// order function or nil, which Sort ensures.
bool Less(SortState* sort, int a, int b)
{
    CountWork(&sort->count);
    lua_State* state = sort->state;
    if (!lua_isnil(state, 2)) {
        lua_pushvalue(state, 2);
        lua_pushvalue(state, a - 1); // the pushed function moved both one place down
        lua_pushvalue(state, b - 2);
        lua_call(state, 2, 1);
        const bool result = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
        return result;
    }
    return lua_lessthan(state, a, b) != 0;
}

void SortRange(SortState* sort, int low, int high)
{
    lua_State* state = sort->state;
    while (low < high) {
        // Order a[low], a[middle] and a[high].
        lua_rawgeti(state, 1, low);
        lua_rawgeti(state, 1, high);
        // The value at -1 is a[high]. If it is the smaller, SetTwo stores it at low and the other
        // at high.
        if (Less(sort, -1, -2)) SetTwo(state, low, high);
        else lua_pop(state, 2);
        if (high - low == 1) break;
        int i = (low + high) / 2;
        lua_rawgeti(state, 1, i);
        lua_rawgeti(state, 1, low);
        if (Less(sort, -2, -1)) {
            SetTwo(state, i, low);
        } else {
            lua_pop(state, 1);
            lua_rawgeti(state, 1, high);
            if (Less(sort, -1, -2)) SetTwo(state, i, high);
            else lua_pop(state, 2);
        }
        if (high - low == 2) break;
        // The pivot a[middle] goes to a[high - 1].
        lua_rawgeti(state, 1, i);
        // One copy of the pivot stays on the stack for the comparisons below, while SetTwo uses
        // the other for the exchange with a[high - 1].
        lua_pushvalue(state, -1);
        lua_rawgeti(state, 1, high - 1);
        SetTwo(state, i, high - 1);
        i = low;
        int j = high - 1;
        for (;;) {
            // The stack holds the pivot below a[i]. The ordered ends stop both scans under a
            // consistent order function; one that contradicts itself can run past them, which the
            // range checks report.
            while (lua_rawgeti(state, 1, ++i), Less(sort, -1, -2)) {
                if (i > high) luaL_error(state, "invalid order function for sorting");
                lua_pop(state, 1);
            }
            while (lua_rawgeti(state, 1, --j), Less(sort, -3, -1)) {
                if (j < low) luaL_error(state, "invalid order function for sorting");
                lua_pop(state, 1);
            }
            // The scans have crossed: the pivot, a[i] and a[j] are dropped. Otherwise SetTwo
            // exchanges the two entries and leaves the pivot in place.
            if (j < i) {
                lua_pop(state, 3);
                break;
            }
            SetTwo(state, i, j);
        }
        // Exchanges the pivot with a[i], its final place, so neither part includes it.
        lua_rawgeti(state, 1, high - 1);
        lua_rawgeti(state, 1, i);
        SetTwo(state, high - 1, i);
        // The smaller part recursively, the larger one in this loop.
        if (i - low < high - i) {
            j = low;
            i = i - 1;
            low = i + 2;
        } else {
            j = i + 1;
            i = high;
            high = j - 2;
        }
        SortRange(sort, j, i);
    }
}

int Sort(lua_State* state)
{
    const int length = TableLength(state, 1);
    luaL_checkstack(state, 40, "");
    if (!lua_isnoneornil(state, 2)) luaL_checktype(state, 2, LUA_TFUNCTION);
    // Gives slot 2 a nil when no order function was passed, which Less tests for.
    lua_settop(state, 2);
    SortState sort{state, WorkCount{state, 0}};
    SortRange(&sort, 1, length);
    ChargeRest(&sort.count);
    return 0;
}

int MaxN(lua_State* state)
{
    luaL_checktype(state, 1, LUA_TTABLE);
    WorkCount count{state, 0};
    lua_Number largest = 0;
    lua_pushnil(state);
    while (lua_next(state, 1)) {
        CountWork(&count);
        lua_pop(state, 1);
        // With the value popped, the key is on top and must stay there for lua_next. Testing the
        // type leaves out strings that look like numbers; without a positive numeric key the
        // result is 0.
        if (lua_type(state, -1) == LUA_TNUMBER) largest = std::max(largest, lua_tonumber(state, -1));
    }
    ChargeRest(&count);
    lua_pushnumber(state, largest);
    return 1;
}

int ForEach(lua_State* state)
{
    luaL_checktype(state, 1, LUA_TTABLE);
    luaL_checktype(state, 2, LUA_TFUNCTION);
    WorkCount count{state, 0};
    lua_pushnil(state);
    while (lua_next(state, 1)) {
        CountWork(&count);
        lua_pushvalue(state, 2);
        // Both pushes use -3 because the stack grows in between: the first copies the key, the
        // second the value.
        lua_pushvalue(state, -3);
        lua_pushvalue(state, -3);
        lua_call(state, 2, 1);
        if (!lua_isnil(state, -1)) return 1;
        // Pops the nil result and the value, leaving the key for lua_next.
        lua_pop(state, 2);
    }
    ChargeRest(&count);
    return 0;
}

int ForEachIndex(lua_State* state)
{
    // Read once, so entries the function appends during the loop are not visited.
    const int length = TableLength(state, 1);
    luaL_checktype(state, 2, LUA_TFUNCTION);
    WorkCount count{state, 0};
    for (int i = 1; i <= length; ++i) {
        CountWork(&count);
        lua_pushvalue(state, 2);
        lua_pushinteger(state, i);
        lua_rawgeti(state, 1, i);
        lua_call(state, 2, 1);
        if (!lua_isnil(state, -1)) return 1;
        lua_pop(state, 1);
    }
    ChargeRest(&count);
    return 0;
}

int ToNumber(lua_State* state)
{
    const int base = luaL_optint(state, 2, 10);
    if (base == 10) {
        luaL_checkany(state, 1);
        // Converting a text reads all of it.
        if (lua_type(state, 1) == LUA_TSTRING)
            ScriptEngine::ChargeWork(state, static_cast<int64_t>(lua_objlen(state, 1) / kBytesPerUnit));
        if (lua_isnumber(state, 1)) {
            lua_pushnumber(state, lua_tonumber(state, 1));
            return 1;
        }
    } else {
        std::size_t length = 0;
        const char* text = luaL_checklstring(state, 1, &length);
        luaL_argcheck(state, 2 <= base && base <= 36, 2, "base out of range");
        ScriptEngine::ChargeWork(state, static_cast<int64_t>(length / kBytesPerUnit));
        char* end = nullptr;
        const unsigned long number = std::strtoul(text, &end, base);
        // No digit was read if end has not moved. Otherwise only blanks may follow: "19" in base 8
        // stops at '9' and gives nil.
        if (end != text) {
            while (std::isspace(Byte(*end))) ++end;
            if (*end == '\0') {
                lua_pushnumber(state, static_cast<lua_Number>(number));
                return 1;
            }
        }
    }
    lua_pushnil(state);
    return 1;
}

// Full cycles cost work in proportion to what the state holds. The collector's settings belong to
// the engine: a script that stopped it, or made every step a whole cycle, would hold up every other.
int CollectGarbage(lua_State* state)
{
    // The switch below uses positions in this list, so its order must match the case numbers.
    static const char* const kOptions[] = {"stop", "restart", "collect", "count", "step", "setpause", "setstepmul",
                                           nullptr};
    const int option = luaL_checkoption(state, 1, "collect", kOptions);
    const int argument = luaL_optint(state, 2, 0);
    // Widened before multiplying, since the kilobyte count times 1024 could overflow an int.
    const int64_t held = int64_t(lua_gc(state, LUA_GCCOUNT, 0)) * 1024;
    switch (option) {
    case 2: {
        // Charged before the cycle runs, with one unit added so that a small state pays too.
        ScriptEngine::ChargeWork(state, held / static_cast<int64_t>(kBytesPerUnit) + 1);
        lua_pushnumber(state, lua_gc(state, LUA_GCCOLLECT, 0));
        return 1;
    }
    case 3: {
        const int kilobytes = lua_gc(state, LUA_GCCOUNT, 0);
        const int bytes = lua_gc(state, LUA_GCCOUNTB, 0);
        // The collector reports whole kilobytes and the remaining bytes separately; together they
        // give a fractional count.
        lua_pushnumber(state, kilobytes + static_cast<lua_Number>(bytes) / 1024);
        return 1;
    }
    case 4: {
        // A step of that many kilobytes' work, at most a whole cycle.
        const int64_t work = argument <= 0 ? 0 : argument >= held / 1024 ? held : int64_t(argument) * 1024;
        // With 300 kilobytes held, an argument of 50 is charged as 51200 bytes and one of 1000 as
        // the full 300 kilobytes. Zero or less costs one unit.
        ScriptEngine::ChargeWork(state, work / static_cast<int64_t>(kBytesPerUnit) + 1);
        lua_pushboolean(state, lua_gc(state, LUA_GCSTEP, argument));
        return 1;
    }
    default:
        return luaL_error(state, "collectgarbage(\"%s\") is not available to scripts", kOptions[option]);
    }
}

int Print(lua_State* state)
{
    const int count = lua_gettop(state);
    lua_getglobal(state, "tostring");
    for (int i = 1; i <= count; ++i) {
        // The tostring function is on top at the start of every pass because each pass pops its
        // own result. It is looked up as a global, so a script's replacement is used.
        lua_pushvalue(state, -1);
        lua_pushvalue(state, i);
        lua_call(state, 1, 1);
        std::size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        if (!text) return luaL_error(state, "'tostring' must return a string to 'print'");
        ScriptEngine::ChargeWork(state, static_cast<int64_t>(length / kBytesPerUnit));
        if (i > 1) std::fputs("\t", stdout);
        std::fputs(text, stdout);
        lua_pop(state, 1);
    }
    std::fputs("\n", stdout);
    return 0;
}

// The table index must be absolute or a pseudo-index, because pushing the function shifts indices
// counted from the top.
void Replace(lua_State* state, int table, const char* name, lua_CFunction function)
{
    lua_pushcfunction(state, function);
    lua_setfield(state, table, name);
}

} // namespace

// String methods such as ("x"):rep(3) are covered too, since the string metatable looks them up in
// this same table. A library table that is absent is passed over, and the stack is returned to its
// former height.
void OpenBoundedLibrary(lua_State* state)
{
    const int top = lua_gettop(state);
    lua_getglobal(state, LUA_STRLIBNAME);
    if (lua_istable(state, -1)) {
        const int strings = lua_gettop(state);
        Replace(state, strings, "rep", &Repeat);
        Replace(state, strings, "find", &Find);
        Replace(state, strings, "match", &MatchFunction);
        // gfind is gmatch's old name: one function under both, so the two compare equal.
        Replace(state, strings, "gmatch", &Gmatch);
        lua_getfield(state, strings, "gmatch");
        lua_setfield(state, strings, "gfind");
        Replace(state, strings, "gsub", &Gsub);
    }
    lua_getglobal(state, LUA_TABLIBNAME);
    if (lua_istable(state, -1)) {
        const int tables = lua_gettop(state);
        Replace(state, tables, "insert", &Insert);
        Replace(state, tables, "remove", &Remove);
        Replace(state, tables, "sort", &Sort);
        Replace(state, tables, "concat", &Concat);
        Replace(state, tables, "maxn", &MaxN);
        Replace(state, tables, "foreach", &ForEach);
        Replace(state, tables, "foreachi", &ForEachIndex);
    }
    Replace(state, LUA_GLOBALSINDEX, "collectgarbage", &CollectGarbage);
    Replace(state, LUA_GLOBALSINDEX, "tonumber", &ToNumber);
    Replace(state, LUA_GLOBALSINDEX, "print", &Print);
    // Setting the field to nil removes the function from the globals.
    lua_pushnil(state);
    lua_setfield(state, LUA_GLOBALSINDEX, "newproxy");
    lua_settop(state, top);
}
