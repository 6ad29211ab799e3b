// Every level's content against the table of levels: the facts that each level states alike (its frame,
// its builders' names, the order, forms, classes, places, looks and bodies of its two layers' objects, its
// particle systems, the values its level class applies and the names they speak of) are checked once here,
// one row of the table per level. What only one level has stands in that level's own file
// (Wendle_Level<N>ContentTests.cpp, Wendle_HubContentTests.cpp). Pure data: nothing here starts the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "game/levels/Wendle_Archetypes.h"
#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

namespace {

using WendleTesting::Classes;
using WendleTesting::Counts;
using WendleTesting::Forms;
using WendleTesting::Join;
using WendleTesting::kHud;
using WendleTesting::kLayer1;
using WendleTesting::LayerRows;
using WendleTesting::Names;
using WendleTesting::Span;
using WendleTesting::TypeIds;

using Positions = std::vector<size_t>;
using F = BuilderForm;

// ---- What the table holds for a level

// A text of the heads-up display; the texts are the layer's first objects.
struct Text {
    const char* name;
    const char* font;
    const char* text;
    float x, y;
    bool visible;
};

// An object of the heads-up display where it is drawn.
struct Placed {
    size_t position;
    const char* name;
    int32_t typeId;
    float x, y;
};

// A layer's depths in creation order: from the previous run's last position on to this one, z.
struct DepthRun {
    size_t last;
    float z;
};

struct StartFrame {
    size_t position;
    uint32_t frame;
};

struct Scaled {
    Positions positions;
    Math::Vector2D scale;
};

// The heads-up display of a level. Level4 to Level6 build one and the same; the levels before them
// differ from it in a few texts and places.
struct Hud {
    std::span<const char* const> order;
    std::span<const Text> texts;
    Counts classes;
    Counts typeIds;
    Positions hidden;
    Positions playing;
    Positions looping;
    std::vector<Scaled> scaled;
    std::span<const StartFrame> frames;
    std::span<const DepthRun> depths;
    std::span<const Placed> placed;
    Math::Vector2D star;  // the star effect, the layer's last object
};

// What one stretch of layer1's creation order places, by name.
struct Stretch {
    size_t first, last;
    Counts names;
};

struct Builder {
    size_t position;
    const char* builder;
};

struct Thickness {
    Positions positions;
    float thickness;
};

struct Checkpoint {
    size_t position;
    float x, y;
};

// A row of layer1, against the tables.
struct Sample {
    size_t position;
    const char* builder;
    const char* className;
    int32_t typeId;
    BuilderForm form;
    float x, y, z;
    bool flipH, flipV;
    uint32_t frame;
};

struct Effect {
    const char* name;
    const char* className;
    const char* texture;
    uint32_t count;
    float x, y;
};

// A lever's target, with the lever that moves it.
struct Target {
    const char* lever;
    const char* name;
    Math::Vector2D offset, step;
};

// What the level class hands its objects when the level starts and what it resets on a respawn, list by
// list in the order the level applies them. A level names only the lists it has; the others are empty.
struct Applies {
    std::span<const LevelValues::Spring> springs = {};
    std::span<const LevelValues::PermanentLever> permanentLevers = {};
    int32_t cloudSigns = 0;
    std::span<const LevelValues::CrumblingGroup> crumblingGroups = {};
    std::span<const LevelValues::PressSwitch> pressSwitches = {};
    std::span<const LevelValues::Gate> gates = {};
    std::span<const LevelValues::MovingPlatform> movingPlatforms = {};
    std::span<const LevelValues::Teleport> teleports = {};
    std::vector<const char*> levers = {};
    std::span<const Target> leverTargets = {};  // every lever's targets, lever after lever
    std::span<const LevelValues::ClosingSpikes> closingSpikes = {};
    std::span<const LevelValues::ResetPass> resets = {};
};

struct Level {
    const char* name;
    size_t index;  // in the factory's order
    const char* levelClass;
    SpriteSequence sequence;
    LayerPlan hudLayer, layer1, layer2;
    const LevelValues::Level& values;
    int32_t levelNumber;
    const Hud& hud;
    Positions hudOffGrid;  // objects of the heads-up display that collide with nothing and stand off its grid
    // layer1
    size_t objects;
    Counts forms;
    Counts classes;
    Counts typeIds;
    Counts names;
    bool everyName;  // `names` lists every name the layer places, not only some
    std::span<const Stretch> stretches;
    std::span<const Builder> builders;
    size_t player;
    std::vector<Thickness> thickness;
    Positions massive;           // mass 1; every other body is immovable
    Positions rectangles;        // collision by rectangle and no body
    Positions rectangleBodies;   // bodies that collide by their rectangle all the same
    Positions idleUpdated;
    Positions bodyCentreOnce;    // rows that add the body without setting the centre a second time
    Positions playing;
    Positions looping;
    std::vector<Scaled> scaled;
    Positions translucent;
    std::span<const DepthRun> depths;
    std::span<const Checkpoint> checkpoints;
    std::span<const Sample> samples;
    std::span<const Effect> effects;  // the layer's last objects, in creation order
    bool greyFireworks;               // the fireworks' second starting colour is grey, not white
    std::set<std::string> paused;     // the names of kPausedNames the layer places
    Applies applies;
};

// ---- The screens' and levels' shared parts

constexpr LayerPlan kScreenHud{0.0f, {{-1622.0f, -1118.0f}, 2272, 1904, 100}};
constexpr LayerPlan kCourseHud{0.0f, {{-2041.0f, -1118.0f}, 2691, 1920, 100}};
constexpr LayerPlan kSmallLayer2{869.117f, {{-400.0f, -300.0f}, 800, 600, 100}};
constexpr LayerPlan kWindowLayer2{869.117f, {{-640.0f, -360.0f}, 1280, 720, 100}};

constexpr Math::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Math::Color kGrey{0.2509804f, 0.2509804f, 0.2509804f, 1.0f};

// The five shoes in the order of the heads-up display's bars, from the top.
constexpr const char* kShoes[] = {"Running", "Jetstream", "Heavy", "IceSkate", "Winged"};

// A failing check names its level.
void PrintTo(const Level* level, std::ostream* os) { *os << level->name; }

// ---- The checks, over the table

class LevelContent : public testing::TestWithParam<const Level*> {
protected:
    const Level& level = *GetParam();
    const LevelPlan& plan = GameLevels()[level.index];

    std::span<const ObjectRow> Rows(size_t layer) const { return LayerRows(plan, layer); }
    const ObjectRow& At(size_t layer, size_t position) const { return Rows(layer)[position - 1]; }
    std::span<const ObjectRow> RowsBetween(size_t layer, size_t first, size_t last) const {
        return Rows(layer).subspan(first - 1, last - first + 1);
    }
    template <class Test>
    Positions Where(size_t layer, Test test) const {
        return WendleTesting::PositionsWhere(Rows(layer), 1, test);
    }
    const ObjectRow* Find(size_t layer, const std::string& name) const {
        for (const ObjectRow& row : Rows(layer))
            if (name == row.name) return &row;
        return nullptr;
    }

    void ExpectScaled(size_t layer, const std::vector<Scaled>& scaled) const {
        Positions positions;
        for (const Scaled& s : scaled) {
            positions.insert(positions.end(), s.positions.begin(), s.positions.end());
            for (size_t p : s.positions) EXPECT_EQ(At(layer, p).scale, s.scale) << At(layer, p).name;
        }
        std::sort(positions.begin(), positions.end());
        EXPECT_EQ(Where(layer, [](const ObjectRow& r) { return r.scale != Math::Vector2D(1.0f, 1.0f); }), positions);
    }

    void ExpectDepths(size_t layer, std::span<const DepthRun> runs) const {
        size_t position = 1;
        for (const DepthRun& run : runs)
            for (; position <= run.last; ++position) {
                EXPECT_EQ(At(layer, position).z, run.z) << At(layer, position).builder;
            }
        EXPECT_EQ(position, Rows(layer).size() + 1) << "the runs hold the whole layer";
    }

    // A particle system of the level: the builders' shared values but for its texture, its count and, in
    // some levels, the fireworks' second starting colour.
    void ExpectParticleSystem(const ObjectRow& row, const Effect& e, bool grey) const {
        const ParticleValues& p = row.particle;
        const ParticleValues defaults{};
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(row.name, e.name);
        EXPECT_EQ(row.builder, std::string("Create") + level.name + "_" + e.name);
        EXPECT_EQ(row.form, BuilderForm::E);
        EXPECT_STREQ(row.className, e.className);
        EXPECT_EQ(row.typeId, -1);
        EXPECT_STREQ(p.texture, e.texture);
        EXPECT_EQ(p.count, e.count);
        EXPECT_EQ(row.x, e.x);
        EXPECT_EQ(row.y, e.y);
        EXPECT_EQ(row.z, 0.0f);
        EXPECT_TRUE(row.visible);
        EXPECT_EQ(row.lifeTime, 0.0f);
        EXPECT_EQ(p.size, 256.0f);
        EXPECT_EQ(p.gravity, Math::Vector2D(0.0f, 0.0f));
        EXPECT_EQ(p.emitterAngles.first, 0.0f);
        EXPECT_EQ(p.emitterAngles.second, 360.0f);
        EXPECT_TRUE(p.recycle);
        EXPECT_EQ(p.emissionRate.first, 64.0f);
        EXPECT_EQ(p.emissionRate.second, 64.0f);
        EXPECT_EQ(p.sourceBlend, 6);
        EXPECT_EQ(p.destinationBlend, 7);
        EXPECT_EQ(p.startColour1, kWhite);
        EXPECT_EQ(p.startColour2, grey ? Math::Color(0.2f, 0.2f, 0.2f, 1.0f) : kWhite);
        EXPECT_EQ(p.endColour1, Math::Color(1.0f, 1.0f, 1.0f, 0.0f));
        EXPECT_EQ(p.endColour2, Math::Color(1.0f, 1.0f, 1.0f, 0.0f));
        EXPECT_EQ(p.lifeTime.first, 8.0f);
        EXPECT_EQ(p.lifeTime.second, 8.0f);
        EXPECT_EQ(p.speed.first, 16.0f);
        EXPECT_EQ(p.speed.second, 16.0f);
        EXPECT_FALSE(p.setsRotationSpeed);
        EXPECT_EQ(p.rotationSpeed.first, defaults.rotationSpeed.first);
        EXPECT_EQ(p.rotationSpeed.second, defaults.rotationSpeed.second);
        EXPECT_EQ(p.direction, 0);
        EXPECT_EQ(p.startScale1, Math::Vector2D(1.0f, 1.0f));
        EXPECT_EQ(p.startScale2, Math::Vector2D(1.0f, 1.0f));
        EXPECT_EQ(p.endScale1, Math::Vector2D(1.0f, 1.0f));
        EXPECT_EQ(p.endScale2, Math::Vector2D(1.0f, 1.0f));
        EXPECT_FALSE(p.localCoordinates);
        EXPECT_EQ(p.warmUp, 0.0f);
    }

    // Every object of the name is placed, and with one of the classes that take what the values hand it.
    bool PlacedAs(const char* name, std::initializer_list<const char*> classes) const {
        int placed = 0;
        for (const ObjectRow& row : Rows(kLayer1)) {
            if (std::string(row.name) != name) continue;
            if (std::none_of(classes.begin(), classes.end(),
                             [&](const char* c) { return std::string(c) == row.className; }))
                return false;
            ++placed;
        }
        return placed > 0;
    }
};

// ---- The level's frame

TEST_P(LevelContent, FrameOfTheLevel) {
    EXPECT_STREQ(plan.name, level.name);
    EXPECT_STREQ(plan.levelClass, level.levelClass);
    EXPECT_EQ(plan.hudLayerName, std::string(level.name) + "_HUD");
    const struct {
        const LayerPlan& actual;
        const LayerPlan& expected;
    } layers[] = {{plan.hud, level.hudLayer}, {plan.layer1, level.layer1}, {plan.layer2, level.layer2}};
    for (const auto& [actual, expected] : layers) {
        EXPECT_EQ(actual.z, expected.z);
        EXPECT_EQ(actual.area.origin, expected.area.origin) << expected.z;
        EXPECT_EQ(actual.area.width, expected.area.width) << expected.z;
        EXPECT_EQ(actual.area.height, expected.area.height) << expected.z;
        EXPECT_EQ(actual.area.cellSize, 100) << expected.z;
    }
    EXPECT_STREQ(plan.cameraClass, "CameraClass");
    EXPECT_EQ(plan.fieldOfView, 45.0f);
    EXPECT_EQ(plan.levelClearColour, kWhite);
    EXPECT_EQ(plan.viewportClearColour, kGrey);
    EXPECT_EQ(plan.spriteSequence, level.sequence);
    for (size_t layer : {kHud, kLayer1}) {
        ASSERT_NE(plan.content[layer], nullptr) << layer;
        EXPECT_EQ(plan.content[layer]->file,
                  "Wendle_MyLevelFactory_" + std::to_string(level.index) + "_" + std::to_string(layer));
    }
    EXPECT_EQ(plan.content[2], nullptr) << "layer2 holds only the camera";
    // The values the level class applies are the level's own.
    EXPECT_EQ(level.values.levelNumber, level.levelNumber);
    EXPECT_EQ(level.values.factoryIndex, level.index);
}

// The collision grids are ours to choose: each must hold every object its layer places.
TEST_P(LevelContent, EveryObjectLiesInsideItsLayersGrid) {
    for (size_t layer : {kHud, kLayer1}) {
        const CollisionArea& area = layer == kHud ? plan.hud.area : plan.layer1.area;
        for (size_t position = 1; position <= Rows(layer).size(); ++position) {
            if (layer == kHud && std::ranges::count(level.hudOffGrid, position)) continue;
            const ObjectRow& row = At(layer, position);
            EXPECT_GE(row.x, area.origin.x) << row.builder;
            EXPECT_LT(row.x, area.origin.x + static_cast<float>(area.width)) << row.builder;
            EXPECT_GE(row.y, area.origin.y) << row.builder;
            EXPECT_LT(row.y, area.origin.y + static_cast<float>(area.height)) << row.builder;
        }
    }
    for (size_t position : level.hudOffGrid) {
        EXPECT_NE(At(kHud, position).form, BuilderForm::A) << position;
        EXPECT_NE(At(kHud, position).form, BuilderForm::B) << position;
    }
}

// Builders are named after the level and the object, numbered in creation order where a layer places
// several objects of one name; the numbers the level's lists give.
TEST_P(LevelContent, BuildersAreNamedAndNumberedInCreationOrder) {
    for (size_t layer : {kHud, kLayer1}) {
        const Counts names = Names(Rows(layer));
        Counts seen;
        for (const ObjectRow& row : Rows(layer)) {
            const std::string name = row.name;
            std::string expected = std::string("Create") + level.name + "_" + name;
            if (names.at(name) > 1) {
                expected += '_';
                expected += std::to_string(++seen[name]);
            }
            EXPECT_EQ(row.builder, expected) << "layer " << layer;
        }
    }
    for (const Builder& b : level.builders) EXPECT_STREQ(At(kLayer1, b.position).builder, b.builder) << b.position;
}

// A sprite starts on a frame of its archetype's first animation: a frame beyond it would be ignored and
// leave the sprite, and with it its collision frame, on frame 0.
TEST_P(LevelContent, EverySpriteStartsOnAFrameOfItsArchetype) {
    for (size_t layer : {kHud, kLayer1}) {
        for (const ObjectRow& row : Rows(layer)) {
            if (row.form == BuilderForm::D || row.form == BuilderForm::E) continue;
            ASSERT_TRUE(row.typeId >= 0 && row.typeId < kArchetypeCount) << row.builder;
            EXPECT_LT(row.startFrame, GetArchetype(row.typeId).animations[0].frames) << row.builder;
        }
    }
}

// ---- The heads-up-display layer

TEST_P(LevelContent, HudHoldsItsObjectsInTheirCreationOrder) {
    const std::span<const char* const> order = level.hud.order;
    ASSERT_EQ(Rows(kHud).size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_STREQ(Rows(kHud)[i].name, order[i]) << "position " << i + 1;
    EXPECT_EQ(Names(Rows(kHud)).size(), order.size()) << "every name of the layer is its own";
}

// The texts first, then the console's bare box, the sprites with a collision object and the star effect.
TEST_P(LevelContent, HudBuildsItsTextsThePromptBoxItsSpritesAndTheStar) {
    const size_t texts = level.hud.texts.size(), last = Rows(kHud).size();
    for (size_t p = 1; p <= last; ++p) {
        const BuilderForm form = p <= texts ? F::D : p == texts + 1 ? F::C : p == last ? F::E : F::B;
        EXPECT_EQ(At(kHud, p).form, form) << At(kHud, p).name;
    }
    const ObjectRow& box = At(kHud, texts + 1);
    EXPECT_STREQ(box.name, "CmdPromptBox");
    EXPECT_EQ(box.typeId, 8) << "the bare console box still names its actor";
    // The empty stamina bars are lines; the velocity has a display of its own.
    for (const ObjectRow& row : Rows(kHud)) {
        const std::string name = row.name;
        const char* className = row.form == F::D   ? (name == "VelocityX" ? "VelocityXDisplay" : "Ludora::Text")
                                : row.form == F::E ? "StarParticleSystemClass"
                                : name.ends_with("StaminaEmpty") ? "LineClass"
                                                                 : "Ludora::Sprite";
        EXPECT_STREQ(row.className, className) << name;
    }
    EXPECT_EQ(Classes(Rows(kHud)), level.hud.classes);
    EXPECT_EQ(TypeIds(Rows(kHud)), level.hud.typeIds);
}

// Every object of the layer has the same collision settings and no body, and shows as built.
TEST_P(LevelContent, HudObjectsCollideAlikeAndHaveNoBody) {
    for (const ObjectRow& row : Rows(kHud)) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.collisionType, 0);
        EXPECT_EQ(row.thickness, 4.0f);
        EXPECT_TRUE(row.tileMapByRectangle);
        EXPECT_EQ(row.zCollision, 0);
        EXPECT_EQ(row.canCollide.count, 1);
        EXPECT_FALSE(row.updateOnIdle);
        EXPECT_EQ(row.mass, 0.0f);
        EXPECT_EQ(row.inertia, 0.0f);
        EXPECT_EQ(row.omit, 0u);
        EXPECT_EQ(row.opacity, 1.0f);
        EXPECT_FALSE(row.flipH || row.flipV);
    }
}

TEST_P(LevelContent, HudTextsTheirFontsPlacesAndPlaceholders) {
    const std::span<const Text> texts = level.hud.texts;
    for (size_t i = 0; i < texts.size(); ++i) {
        const ObjectRow& row = At(kHud, i + 1);
        const Text& t = texts[i];
        SCOPED_TRACE(t.name);
        EXPECT_STREQ(row.name, t.name);
        EXPECT_STREQ(row.font, t.font);
        EXPECT_STREQ(row.text, t.text);
        EXPECT_EQ(row.x, t.x);
        EXPECT_EQ(row.y, t.y);
        EXPECT_EQ(row.visible, t.visible);
        EXPECT_EQ(row.z, 0.0f);
        EXPECT_EQ(row.scale, Math::Vector2D(1.0f, 1.0f));
        EXPECT_EQ(row.typeId, -1);
    }
    // The sprites and the star carry no text.
    for (const ObjectRow& row : Rows(kHud).subspan(texts.size())) {
        EXPECT_STREQ(row.text, "") << row.name;
        EXPECT_STREQ(row.font, "") << row.name;
    }
}

TEST_P(LevelContent, HudObjectsHiddenPlayingLoopingScaledAndOnTheirFrames) {
    const Hud& hud = level.hud;
    EXPECT_EQ(Where(kHud, [](const ObjectRow& r) { return !r.visible; }), hud.hidden);
    EXPECT_EQ(Where(kHud, [](const ObjectRow& r) { return r.play; }), hud.playing);
    EXPECT_EQ(Where(kHud, [](const ObjectRow& r) { return r.loop; }), hud.looping);
    ExpectScaled(kHud, hud.scaled);
    Positions framed;
    for (const StartFrame& f : hud.frames) {
        framed.push_back(f.position);
        EXPECT_EQ(At(kHud, f.position).startFrame, f.frame) << At(kHud, f.position).name;
    }
    EXPECT_EQ(Where(kHud, [](const ObjectRow& r) { return r.startFrame != 0; }), framed);
}

// The depths stack the screens: in the levels the pause screen over the display, its entries and the black
// screen over it, the pages over them, the options' rows on top; in the hub its pages.
TEST_P(LevelContent, HudDepthsStackTheScreens) {
    ExpectDepths(kHud, level.hud.depths);
}

TEST_P(LevelContent, HudObjectsStandWhereTheyAreDrawn) {
    for (const Placed& p : level.hud.placed) {
        const ObjectRow& row = At(kHud, p.position);
        EXPECT_STREQ(row.name, p.name);
        EXPECT_EQ(row.typeId, p.typeId) << p.name;
        EXPECT_EQ(row.x, p.x) << p.name;
        EXPECT_EQ(row.y, p.y) << p.name;
    }
    // The shoe display: the icon background and the five icons share one place.
    const ObjectRow* background = Find(kHud, "IconBackground");
    ASSERT_NE(background, nullptr);
    // The stamina bars, running at the top to winged at the bottom, 20 apart at one x; each empty bar at
    // the height of its shoe's bar.
    const ObjectRow* top = Find(kHud, "RunningStamina");
    ASSERT_NE(top, nullptr);
    for (size_t i = 0; i < std::size(kShoes); ++i) {
        const std::string shoe = kShoes[i];
        const ObjectRow* icon = Find(kHud, shoe + "Icon");
        const ObjectRow* bar = Find(kHud, shoe + "Stamina");
        const ObjectRow* empty = Find(kHud, shoe + "StaminaEmpty");
        ASSERT_TRUE(icon && bar && empty) << shoe;
        EXPECT_EQ(icon->x, background->x) << shoe;
        EXPECT_EQ(icon->y, background->y) << shoe;
        EXPECT_EQ(bar->x, top->x) << shoe;
        EXPECT_EQ(bar->y, top->y - 20.0f * static_cast<float>(i)) << shoe;
        EXPECT_EQ(bar->typeId, 16 + static_cast<int32_t>(i)) << shoe;
        EXPECT_EQ(empty->y, bar->y) << shoe;
    }
}

// ---- layer1

TEST_P(LevelContent, Layer1HoldsItsObjectsByFormClassAndType) {
    ASSERT_EQ(Rows(kLayer1).size(), level.objects);
    EXPECT_EQ(Forms(Rows(kLayer1)), level.forms);
    EXPECT_EQ(Classes(Rows(kLayer1)), level.classes);
    EXPECT_EQ(TypeIds(Rows(kLayer1)), level.typeIds);
}

TEST_P(LevelContent, Layer1NamesAndTheirCounts) {
    const Counts names = Names(Rows(kLayer1));
    if (level.everyName) {
        EXPECT_EQ(names, level.names);
        return;
    }
    for (const auto& [name, count] : level.names) EXPECT_EQ(names.count(name) ? names.at(name) : 0, count) << name;
}

// The layer is built in stretches, one area of the course after another, up to its effects or its end;
// the objects of each.
TEST_P(LevelContent, EachStretchOfLayer1PlacesItsObjects) {
    size_t next = 1;
    for (const Stretch& s : level.stretches) {
        EXPECT_EQ(s.first, next) << "the stretches follow one another";
        EXPECT_EQ(Names(RowsBetween(kLayer1, s.first, s.last)), s.names) << s.first;
        next = s.last + 1;
    }
    const size_t end = next - 1, objects = Rows(kLayer1).size();
    if (!level.stretches.empty()) { EXPECT_TRUE(end == objects || end == objects - level.effects.size()) << end; }
}

// Collision by the collision frame's geometry for the bodies, by rectangle for the rest; the bodies that
// move, the player's collision with z 1, the looks the archetypes fix.
TEST_P(LevelContent, Layer1BodiesCollisionAndLooks) {
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.form == F::B; }), level.rectangles);
    for (size_t p = 1; p <= Rows(kLayer1).size(); ++p) {
        const ObjectRow& row = At(kLayer1, p);
        if (row.form == F::E) continue;
        const bool geometry = row.form == F::A && !std::ranges::count(level.rectangleBodies, p);
        EXPECT_EQ(row.collisionType, geometry ? 1 : 0) << row.builder;
    }
    Positions thick;
    for (const Thickness& t : level.thickness) {
        thick.insert(thick.end(), t.positions.begin(), t.positions.end());
        for (size_t p : t.positions) EXPECT_EQ(At(kLayer1, p).thickness, t.thickness) << At(kLayer1, p).builder;
    }
    std::sort(thick.begin(), thick.end());
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.thickness != 4.0f; }), thick);
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.mass != 0.0f; }), level.massive);
    for (size_t p : level.massive) EXPECT_EQ(At(kLayer1, p).mass, 1.0f) << At(kLayer1, p).builder;
    // The player alone collides with z 1 as well.
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.canCollide.count != 1; }), Positions{level.player});
    const ObjectRow& player = At(kLayer1, level.player);
    EXPECT_STREQ(player.className, "PlayerClass");
    EXPECT_EQ(player.canCollide.count, 2);
    EXPECT_EQ(player.canCollide.z[0], 0);
    EXPECT_EQ(player.canCollide.z[1], 1);
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.updateOnIdle; }), level.idleUpdated);
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.omit == kStepBodyCentre; }), level.bodyCentreOnce);
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.omit != 0 && r.omit != kStepBodyCentre; }),
              Positions{});
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.play; }), level.playing);
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.loop; }), level.looping);
    ExpectScaled(kLayer1, level.scaled);
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return !r.visible; }), Positions{});
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.opacity != 1.0f; }), level.translucent);
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.inertia != 0.0f; }), Positions{});
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.speed != 1.0f || r.animation != 0; }), Positions{});
}

TEST_P(LevelContent, Layer1DepthsAsBuilt) {
    ExpectDepths(kLayer1, level.depths);
}

// The checkpoints come in ascending x: the order is the respawn order.
TEST_P(LevelContent, Layer1CheckpointsInTheirRespawnOrder) {
    Positions positions;
    for (const Checkpoint& c : level.checkpoints) {
        positions.push_back(c.position);
        EXPECT_EQ(At(kLayer1, c.position).x, c.x) << c.position;
        EXPECT_EQ(At(kLayer1, c.position).y, c.y) << c.position;
    }
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return WendleTesting::Named(r, "Checkpoint"); }), positions);
    EXPECT_TRUE(std::ranges::is_sorted(level.checkpoints, {}, &Checkpoint::x));
}

TEST_P(LevelContent, Layer1SampleRows) {
    for (const Sample& s : level.samples) {
        const ObjectRow& row = At(kLayer1, s.position);
        EXPECT_STREQ(row.builder, s.builder) << s.position;
        EXPECT_STREQ(row.className, s.className) << s.builder;
        EXPECT_EQ(row.typeId, s.typeId) << s.builder;
        EXPECT_EQ(row.form, s.form) << s.builder;
        EXPECT_EQ(row.x, s.x) << s.builder;
        EXPECT_EQ(row.y, s.y) << s.builder;
        EXPECT_EQ(row.z, s.z) << s.builder;
        EXPECT_EQ(row.flipH, s.flipH) << s.builder;
        EXPECT_EQ(row.flipV, s.flipV) << s.builder;
        EXPECT_EQ(row.startFrame, s.frame) << s.builder;
    }
}

// ---- Particle systems

// The heads-up display's star effect is its last object; layer1's systems come after every other object.
TEST_P(LevelContent, ParticleSystemsComeLastWithTheirTexturesAndCounts) {
    const Effect star{"StarParticleSystem", "StarParticleSystemClass", "Particle_Texture.png", 10, level.hud.star.x,
                      level.hud.star.y};
    ExpectParticleSystem(Rows(kHud).back(), star, false);
    const size_t objects = Rows(kLayer1).size(), first = objects - level.effects.size() + 1;
    EXPECT_EQ(Where(kLayer1, [](const ObjectRow& r) { return r.form == F::E; }), Span(first, objects));
    for (size_t i = 0; i < level.effects.size(); ++i) {
        const Effect& e = level.effects[i];
        ExpectParticleSystem(At(kLayer1, first + i), e,
                             level.greyFireworks && std::string(e.name) == "FireworksParticleSystem");
    }
}

// ---- The level class's values

// Every name the values hand something to is placed with a class that takes it, every lever, closing pair
// and moving platform the layer places has its values, and the cloud is told as many signs as it places.
TEST_P(LevelContent, TheValuesNameObjectsTheLayerPlaces) {
    const LevelValues::Level& v = level.values;
    for (const auto& s : v.springs) EXPECT_TRUE(PlacedAs(s.name, {"Spring"})) << s.name;
    for (const auto& l : v.permanentLevers) EXPECT_TRUE(PlacedAs(l.name, {"SwitchPerma"})) << l.name;
    for (const auto& g : v.crumblingGroups) EXPECT_TRUE(PlacedAs(g.name, {"TempPlatform"})) << g.name;
    for (const auto& p : v.pressSwitches) EXPECT_TRUE(PlacedAs(p.name, {"PressSwitch"})) << p.name;
    for (const auto& g : v.gates) {
        EXPECT_TRUE(PlacedAs(g.name, {"Gates"})) << g.name;
        EXPECT_TRUE(PlacedAs(g.pressSwitch, {"PressSwitch"})) << g.pressSwitch;
    }
    for (const auto& m : v.movingPlatforms) EXPECT_TRUE(PlacedAs(m.name, {"HMP", "VMP"})) << m.name;
    for (const auto& t : v.teleports) EXPECT_TRUE(PlacedAs(t.name, {"TeleportPlatform"})) << t.name;
    // A lever moves its targets from the start positions that world objects keep.
    for (const auto& lever : v.levers) {
        EXPECT_TRUE(PlacedAs(lever.name, {"SwitchGeneric"})) << lever.name;
        for (const auto& target : lever.targets) {
            EXPECT_TRUE(PlacedAs(target.name, {"ObjectClass", "Spike"})) << target.name;
        }
    }
    for (const auto& c : v.closingSpikes) {
        std::string right = c.leftHalf;
        right.replace(right.find("ProxySpikesL"), 12, "ProxySpikesR");
        EXPECT_TRUE(PlacedAs(c.leftHalf, {"ProximitySpikesLeft"})) << c.leftHalf;
        EXPECT_TRUE(PlacedAs(right.c_str(), {"ProximitySpikesRight"})) << right;
    }
    auto named = [](const auto& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return name == entry.name; });
    };
    using LevelValues::ResetKind;
    for (const auto& r : v.resets) {
        if (r.kind == ResetKind::LeverTargets) { EXPECT_TRUE(named(v.levers, r.name)) << r.name; }
        if (r.kind == ResetKind::MovingPlatform) { EXPECT_TRUE(named(v.movingPlatforms, r.name)) << r.name; }
        if (r.kind == ResetKind::DestroyAll) { EXPECT_TRUE(Find(kLayer1, r.name)) << r.name; }
        if (r.kind == ResetKind::TempPlatforms) {
            EXPECT_TRUE(std::any_of(v.crumblingGroups.begin(), v.crumblingGroups.end(),
                                    [&](const auto& g) { return g.group == r.group; }))
                << r.group;
        }
    }
    const Counts names = Names(Rows(kLayer1));
    for (const auto& entry : names) {
        const std::string& name = entry.first;  // a lambda may not capture a structured binding in clang 14
        if (name.starts_with("SwitchG")) { EXPECT_TRUE(named(v.levers, name)) << name; }
        if (name.starts_with("HMP") || name.starts_with("VMP")) { EXPECT_TRUE(named(v.movingPlatforms, name)) << name; }
        if (name.starts_with("ProxySpikesL")) {
            EXPECT_TRUE(std::any_of(v.closingSpikes.begin(), v.closingSpikes.end(),
                                    [&](const auto& c) { return name == c.leftHalf; }))
                << name;
        }
    }
    for (int sign = 1; sign <= v.cloudSigns; ++sign) EXPECT_EQ(names.count("Sign" + std::to_string(sign)), 1u) << sign;
    EXPECT_EQ(names.count("Sign" + std::to_string(v.cloudSigns + 1)), 0u);
}

// The names the level pauses while it is not being played, as far as the level places them.
TEST_P(LevelContent, ThePausedNamesTheLevelPlaces) {
    const Counts placed = Names(Rows(kLayer1));
    std::set<std::string> paused;
    for (const char* name : LevelValues::kPausedNames)
        if (placed.count(name)) paused.insert(name);
    EXPECT_EQ(paused, level.paused);
}

TEST_P(LevelContent, TheValuesTheLevelClassApplies) {
    const LevelValues::Level& v = level.values;
    const Applies& e = level.applies;
    ASSERT_EQ(v.springs.size(), e.springs.size());
    for (size_t i = 0; i < e.springs.size(); ++i) {
        EXPECT_STREQ(v.springs[i].name, e.springs[i].name);
        EXPECT_EQ(v.springs[i].power, e.springs[i].power) << e.springs[i].name;
        EXPECT_EQ(v.springs[i].angle, e.springs[i].angle) << e.springs[i].name;
    }
    ASSERT_EQ(v.permanentLevers.size(), e.permanentLevers.size());
    for (size_t i = 0; i < e.permanentLevers.size(); ++i) {
        EXPECT_STREQ(v.permanentLevers[i].name, e.permanentLevers[i].name);
        EXPECT_EQ(v.permanentLevers[i].firstOnly, e.permanentLevers[i].firstOnly) << e.permanentLevers[i].name;
        EXPECT_EQ(v.permanentLevers[i].group, e.permanentLevers[i].group) << e.permanentLevers[i].name;
    }
    EXPECT_EQ(v.cloudSigns, e.cloudSigns);
    ASSERT_EQ(v.crumblingGroups.size(), e.crumblingGroups.size());
    for (size_t i = 0; i < e.crumblingGroups.size(); ++i) {
        const LevelValues::CrumblingGroup& g = e.crumblingGroups[i];
        EXPECT_STREQ(v.crumblingGroups[i].name, g.name);
        EXPECT_EQ(v.crumblingGroups[i].group, g.group) << g.name;
        EXPECT_EQ(v.crumblingGroups[i].delay, g.delay) << g.name;
        EXPECT_EQ(v.crumblingGroups[i].destroyedAtStart, g.destroyedAtStart) << g.name;
    }
    ASSERT_EQ(v.pressSwitches.size(), e.pressSwitches.size());
    for (size_t i = 0; i < e.pressSwitches.size(); ++i) {
        EXPECT_STREQ(v.pressSwitches[i].name, e.pressSwitches[i].name);
        EXPECT_EQ(v.pressSwitches[i].pressTime, e.pressSwitches[i].pressTime) << e.pressSwitches[i].name;
    }
    ASSERT_EQ(v.gates.size(), e.gates.size());
    for (size_t i = 0; i < e.gates.size(); ++i) {
        EXPECT_STREQ(v.gates[i].name, e.gates[i].name);
        EXPECT_EQ(v.gates[i].step, e.gates[i].step) << e.gates[i].name;
        EXPECT_EQ(v.gates[i].lift, e.gates[i].lift) << e.gates[i].name;
        EXPECT_STREQ(v.gates[i].pressSwitch, e.gates[i].pressSwitch) << e.gates[i].name;
    }
    ASSERT_EQ(v.movingPlatforms.size(), e.movingPlatforms.size());
    for (size_t i = 0; i < e.movingPlatforms.size(); ++i) {
        const LevelValues::MovingPlatform& m = e.movingPlatforms[i];
        EXPECT_STREQ(v.movingPlatforms[i].name, m.name);
        EXPECT_EQ(v.movingPlatforms[i].offsetX, m.offsetX) << m.name;
        EXPECT_EQ(v.movingPlatforms[i].offsetY, m.offsetY) << m.name;
        EXPECT_EQ(v.movingPlatforms[i].step, m.step) << m.name;
        EXPECT_EQ(v.movingPlatforms[i].moving, m.moving) << m.name;
    }
    ASSERT_EQ(v.teleports.size(), e.teleports.size());
    for (size_t i = 0; i < e.teleports.size(); ++i) {
        const LevelValues::Teleport& t = e.teleports[i];
        EXPECT_STREQ(v.teleports[i].name, t.name);
        EXPECT_EQ(v.teleports[i].destination, t.destination) << t.name;
        EXPECT_EQ(v.teleports[i].fadeTime, t.fadeTime) << t.name;
        EXPECT_EQ(v.teleports[i].cameraStep, t.cameraStep) << t.name;
        EXPECT_EQ(v.teleports[i].keepsOwnX, t.keepsOwnX) << t.name;
    }
    ASSERT_EQ(v.levers.size(), e.levers.size());
    size_t k = 0;
    for (size_t i = 0; i < e.levers.size(); ++i) {
        EXPECT_STREQ(v.levers[i].name, e.levers[i]);
        for (const LevelValues::LeverTarget& target : v.levers[i].targets) {
            ASSERT_LT(k, e.leverTargets.size()) << target.name;
            EXPECT_STREQ(v.levers[i].name, e.leverTargets[k].lever) << target.name;
            EXPECT_STREQ(target.name, e.leverTargets[k].name);
            EXPECT_EQ(target.offset, e.leverTargets[k].offset) << target.name;
            EXPECT_EQ(target.step, e.leverTargets[k].step) << target.name;
            ++k;
        }
    }
    EXPECT_EQ(k, e.leverTargets.size());
    ASSERT_EQ(v.closingSpikes.size(), e.closingSpikes.size());
    for (size_t i = 0; i < e.closingSpikes.size(); ++i) {
        EXPECT_STREQ(v.closingSpikes[i].leftHalf, e.closingSpikes[i].leftHalf);
        EXPECT_EQ(v.closingSpikes[i].step, e.closingSpikes[i].step) << e.closingSpikes[i].leftHalf;
    }
    ASSERT_EQ(v.resets.size(), e.resets.size());
    for (size_t i = 0; i < e.resets.size(); ++i) {
        EXPECT_EQ(v.resets[i].kind, e.resets[i].kind) << i;
        EXPECT_EQ(v.resets[i].group, e.resets[i].group) << i;
        EXPECT_STREQ(v.resets[i].name, e.resets[i].name) << i;
    }
}

// ==== The table: one row per level, in the factory's order

// ---- The heads-up displays

// The order of Level2's and Level4 to Level6's display.
constexpr const char* kCourseHudOrder[] = {
    "VelocityX", "GlobalTime", "StateDisplay", "ScoreDisplay", "CmdPrompt", "CheatEnabled", "CheckpointDisplay",
    "StarsText", "TimeText", "ScoreText", "DeathText", "personalHighscore", "devScore", "devTime", "personalTiming",
    "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon", "IceSkateIcon",
    "WingedIcon", "scoreScreen", "starsLabel", "timeLabel", "scoreLabel", "dayLabel", "gradeLabel",
    "LoadingScreenLvl", "dayLabel1", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina",
    "WingedStamina", "HowLock1", "HowLock2", "HowLock3", "deathLabel", "timeL2", "scoreL2", "timeL1", "scoreL1",
    "WingedStaminaEmpty", "goLabel", "anyKeyLabel", "RunningStaminaEmpty", "JetstreamStaminaEmpty",
    "HeavyStaminaEmpty", "IceSkateStaminaEmpty", "PauseScreen", "RestartT", "OptionsT", "HowT", "QuitT",
    "BlackScreen", "ResumeT", "OptionsPage", "HowPage", "optFS", "chkboxMute", "optMute", "chkboxFS",
    "optControlsTxt", "arrowControls", "arrowMute", "arrowFS", "optControls", "StarParticleSystem",
};

// Level1 to Level6: the sprites and their actors alike.
const Counts kCourseHudClasses = {{"Ludora::Text", 14}, {"VelocityXDisplay", 1}, {"Ludora::Sprite", 49},
                                  {"LineClass", 5}, {"StarParticleSystemClass", 1}};
// Type ids 69 and 70 carry three captions each, 71 the two day numbers, 31 the check boxes, 35 two arrows,
// 24 the five empty bars.
const Counts kCourseHudTypeIds = {
    {"-1", 16}, {"8", 1},  {"9", 1},  {"10", 1}, {"11", 1}, {"12", 1}, {"13", 1}, {"14", 1}, {"15", 1},
    {"16", 1},  {"17", 1}, {"18", 1}, {"19", 1}, {"20", 1}, {"21", 1}, {"22", 1}, {"23", 1}, {"24", 5},
    {"25", 1},  {"26", 1}, {"29", 1}, {"30", 1}, {"31", 2}, {"32", 1}, {"33", 1}, {"34", 1}, {"35", 2},
    {"36", 1},  {"67", 1}, {"68", 1}, {"69", 3}, {"70", 3}, {"71", 2}, {"72", 1}, {"73", 1}, {"74", 1},
    {"75", 1},  {"76", 1}, {"77", 1}, {"78", 1}, {"79", 1}, {"80", 1}, {"81", 1}, {"82", 1}};
// Hidden: the console, the score screen's texts and pictures, the help page's locks and the card's labels,
// the pause, options and help screens; the start card shows.
const Positions kCourseHudHidden = Join({{5, 6}, Span(8, 11), {16}, Span(24, 29), Span(37, 44), Span(52, 69)});
// The portrait and the shoe display play and loop at 0.3; the stamina bars loop; the empty bars play and loop.
const Positions kCourseHudPlaying = Join({Span(17, 23), {45}, Span(48, 51)});
const Positions kCourseHudLooping = Join({Span(17, 23), Span(32, 36), {45}, Span(48, 51)});
const std::vector<Scaled> kHudIcons = {{Span(17, 23), {0.3f, 0.3f}}};
// The check box for the full screen and the controls' text show their second and third pictures.
constexpr StartFrame kCourseHudFrames[] = {{64, 1}, {65, 2}};
// Labels 0, bars and prompts 0.1, pause 0.4, its entries and the black screen 0.5, the pages 0.6, the
// options' rows 0.7.
constexpr DepthRun kCourseHudDepths[] = {{44, 0.0f}, {51, 0.1f}, {52, 0.4f}, {58, 0.5f},
                                         {60, 0.6f}, {69, 0.7f}, {70, 0.0f}};

// Level4 to Level7's texts; "5620" is our placeholder, replaced at the start.
constexpr Text kCourseTexts[] = {
    {"VelocityX", "DefaultFont", "MyText", -600, 100, true},
    {"GlobalTime", "BigGothic", "MyText", 419, 293, true},
    {"StateDisplay", "DefaultFont", "MyText", -600, 28, true},
    {"ScoreDisplay", "BigGothic", "MyText", 404, 233, true},
    {"CmdPrompt", "DefaultFont", "", -240, -20, false},
    {"CheatEnabled", "Font1", "Cheat Enabled !", -196, 15, false},
    {"CheckpointDisplay", "DefaultFont", "MyText", 417, 189, true},
    {"StarsText", "BigGothic", "53", 89, -29, false},
    {"TimeText", "BigGothic", "05:16", 74, 58, false},
    {"ScoreText", "BigGothic", "12:78", 75, -200, false},
    {"DeathText", "BigGothic", "100", 83, -117, false},
    {"personalHighscore", "BigGothic", "5620", -219, -3, true},
    {"devScore", "BigGothic", "5620", 400, -3, true},
    {"devTime", "BigGothic", "5620", 401, -65, true},
    {"personalTiming", "BigGothic", "5620", -220, -65, true},
};

constexpr Placed kCourseHudPlaced[] = {
    {16, "CmdPromptBox", 8, 0, 0},          {17, "Face", 9, -566, 309},
    {18, "IconBackground", 10, -236, 294},  {23, "WingedIcon", 15, -236, 294},
    {28, "dayLabel", 71, -294, 177},        {29, "gradeLabel", 72, 226, 4},
    {31, "dayLabel1", 71, 18, 226},         {32, "RunningStamina", 16, -421, 329},
    {36, "WingedStamina", 20, -421, 249},   {37, "HowLock1", 21, 0, 0},
    {40, "deathLabel", 74, -191, -95},      {41, "timeL2", 69, 249, -41},
    {44, "scoreL1", 70, -390, 21},          {45, "WingedStaminaEmpty", 24, -338, 249},
    {46, "goLabel", 76, 1, -222},           {47, "anyKeyLabel", 75, 13, -306},
    {48, "RunningStaminaEmpty", 24, -338, 329}, {49, "JetstreamStaminaEmpty", 24, -338, 309},
    {50, "HeavyStaminaEmpty", 24, -338, 289},   {51, "IceSkateStaminaEmpty", 24, -337, 269},
    {57, "BlackScreen", 34, 0, 0},          {58, "ResumeT", 81, -3, 205},
    {60, "HowPage", 25, -166, -758},        {61, "optFS", 30, -119, -228},
    {62, "chkboxMute", 31, 190, -104},      {66, "arrowControls", 36, 188, 15},
    {67, "arrowMute", 35, 190, -102},       {68, "arrowFS", 35, 190, -226},
    {69, "optControls", 32, -121, 13},
};

// Level4 to Level6 build this one display.
const Hud& Level4To6Hud() {
    static const Hud hud = {
        .order = kCourseHudOrder,
        .texts = kCourseTexts,
        .classes = kCourseHudClasses,
        .typeIds = kCourseHudTypeIds,
        .hidden = kCourseHudHidden,
        .playing = kCourseHudPlaying,
        .looping = kCourseHudLooping,
        .scaled = kHudIcons,
        .frames = kCourseHudFrames,
        .depths = kCourseHudDepths,
        .placed = kCourseHudPlaced,
        .star = {-1567, 786},
    };
    return hud;
}

constexpr const char* kLevel1HudOrder[] = {
    "VelocityX", "GlobalTime", "StateDisplay", "ScoreDisplay", "CmdPrompt", "CheatEnabled", "CheckpointDisplay",
    "StarsText", "TimeText", "ScoreText", "DeathText", "personalHighscore", "devScore", "devTime", "personalTiming",
    "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon", "IceSkateIcon",
    "WingedIcon", "scoreScreen", "starsLabel", "timeLabel", "scoreLabel", "dayLabel", "gradeLabel",
    "LoadingScreenLvl", "dayLabel1", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina",
    "WingedStamina", "HowLock1", "HowLock2", "HowLock3", "deathLabel", "timeL2", "scoreL2", "timeL1", "scoreL1",
    "anyKeyLabel", "RunningStaminaEmpty", "JetstreamStaminaEmpty", "HeavyStaminaEmpty", "IceSkateStaminaEmpty",
    "WingedStaminaEmpty", "goLabel", "PauseScreen", "OptionsT", "HowT", "QuitT", "BlackScreen", "ResumeT",
    "RestartT", "HowPage", "OptionsPage", "optControlsTxt", "arrowControls", "arrowMute", "arrowFS", "optControls",
    "optFS", "chkboxMute", "optMute", "chkboxFS", "StarParticleSystem",
};

constexpr Text kLevel1Texts[] = {
    {"VelocityX", "DefaultFont", "MyText", -600, 100, true},
    {"GlobalTime", "BigGothic", "MyText", 419, 293, true},
    {"StateDisplay", "DefaultFont", "MyText", -600, 28, true},
    {"ScoreDisplay", "BigGothic", "MyText", 404, 233, true},
    {"CmdPrompt", "DefaultFont", "", -240, -20, false},
    {"CheatEnabled", "Font1", "Cheat Enabled !", -196, 16, false},
    {"CheckpointDisplay", "DefaultFont", "MyText", 440, 186, true},
    {"StarsText", "BigGothic", "53", 89, -29, false},
    {"TimeText", "BigGothic", "05:16", 74, 58, false},
    {"ScoreText", "BigGothic", "1278", 75, -200, false},
    {"DeathText", "BigGothic", "100", 83, -117, false},
    {"personalHighscore", "BigGothic", "5620", -219, -3, true},
    {"devScore", "BigGothic", "5620", 401, -3, true},  // our placeholder, replaced at the start
    {"devTime", "BigGothic", "5620", 402, -65, true},
    {"personalTiming", "BigGothic", "5620", -220, -65, true},
};

// The score screen, the start card and the pause, options and help screens, the stamina bars.
constexpr Placed kLevel1HudPlaced[] = {
    {18, "IconBackground", 10, -236, 294},      {24, "scoreScreen", 67, -2, 0},
    {28, "dayLabel", 71, -294, 177},            {31, "dayLabel1", 71, 18, 226},
    {32, "RunningStamina", 16, -420, 325},      {45, "anyKeyLabel", 75, -13, -306},
    {46, "RunningStaminaEmpty", 24, -335, 325}, {47, "JetstreamStaminaEmpty", 24, -335, 305},
    {48, "HeavyStaminaEmpty", 24, -335, 285},   {49, "IceSkateStaminaEmpty", 24, -335, 265},
    {50, "WingedStaminaEmpty", 24, -335, 245},  {51, "goLabel", 76, 1, -222},
    {52, "PauseScreen", 77, 0, 0},              {56, "BlackScreen", 34, 0, 0},
    {59, "HowPage", 25, -166, -758},            {61, "optControlsTxt", 33, 188, 13},
    {69, "chkboxFS", 31, 190, -228},
};

constexpr StartFrame kLevel1HudFrames[] = {{61, 2}, {69, 1}};

const Hud& Level1Hud() {
    static const Hud hud = {
        .order = kLevel1HudOrder,
        .texts = kLevel1Texts,
        .classes = kCourseHudClasses,
        .typeIds = kCourseHudTypeIds,
        .hidden = kCourseHudHidden,
        // Of the empty bars only running's and jetstream's play.
        .playing = Join({Span(17, 23), {46, 47}}),
        .looping = Join({Span(17, 23), Span(32, 36), Span(46, 50)}),
        .scaled = kHudIcons,
        .frames = kLevel1HudFrames,
        .depths = kCourseHudDepths,
        .placed = kLevel1HudPlaced,
        .star = {-1606, 770},
    };
    return hud;
}

constexpr Text kLevel2Texts[] = {
    {"VelocityX", "DefaultFont", "MyText", -600, 100, true},
    {"GlobalTime", "BigGothic", "MyText", 419, 293, true},
    {"StateDisplay", "DefaultFont", "MyText", -600, 28, true},
    {"ScoreDisplay", "BigGothic", "MyText", 404, 233, true},
    {"CmdPrompt", "DefaultFont", "", -240, -20, false},
    {"CheatEnabled", "Font1", "Cheat Enabled !", -196, 15, false},
    {"CheckpointDisplay", "DefaultFont", "MyText", 430, 198, true},
    {"StarsText", "BigGothic", "53", 89, -29, false},
    {"TimeText", "BigGothic", "05:16", 74, 58, false},
    {"ScoreText", "BigGothic", "12:78", 75, -200, false},
    {"DeathText", "BigGothic", "100", 83, -117, false},
    {"personalHighscore", "BigGothic", "5620", -219, -3, true},
    {"devScore", "BigGothic", "0", 400, -3, true},  // a placeholder of ours
    {"devTime", "BigGothic", "5620", 401, -65, true},
    {"personalTiming", "BigGothic", "5620", -220, -65, true},
};

constexpr Placed kLevel2HudPlaced[] = {
    {17, "Face", 9, -566, 309},                 {18, "IconBackground", 10, -236, 294},
    {23, "WingedIcon", 15, -236, 294},          {29, "gradeLabel", 72, 226, 4},
    {32, "RunningStamina", 16, -412, 338},      {36, "WingedStamina", 20, -412, 258},
    {45, "WingedStaminaEmpty", 24, -329, 258},  {48, "RunningStaminaEmpty", 24, -329, 338},
    {49, "JetstreamStaminaEmpty", 24, -329, 318}, {50, "HeavyStaminaEmpty", 24, -329, 298},
    {51, "IceSkateStaminaEmpty", 24, -328, 278}, {58, "ResumeT", 81, -3, 205},
    {60, "HowPage", 25, -166, -758},            {62, "chkboxMute", 31, 190, -104},
    {64, "chkboxFS", 31, 190, -228},            {65, "optControlsTxt", 33, 188, 13},
    {69, "optControls", 32, -121, 13},
};

const Hud& Level2Hud() {
    static const Hud hud = {
        .order = kCourseHudOrder,
        .texts = kLevel2Texts,
        .classes = kCourseHudClasses,
        .typeIds = kCourseHudTypeIds,
        .hidden = kCourseHudHidden,
        .playing = kCourseHudPlaying,
        .looping = kCourseHudLooping,
        .scaled = kHudIcons,
        .frames = kCourseHudFrames,
        .depths = kCourseHudDepths,
        .placed = kLevel2HudPlaced,
        .star = {-1618, 1045},
    };
    return hud;
}

// Level2's order with the start card's two labels the other way round.
constexpr const char* kLevel3HudOrder[] = {
    "VelocityX", "GlobalTime", "StateDisplay", "ScoreDisplay", "CmdPrompt", "CheatEnabled", "CheckpointDisplay",
    "StarsText", "TimeText", "ScoreText", "DeathText", "personalHighscore", "devScore", "devTime", "personalTiming",
    "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon", "IceSkateIcon",
    "WingedIcon", "scoreScreen", "starsLabel", "timeLabel", "scoreLabel", "dayLabel", "gradeLabel",
    "LoadingScreenLvl", "dayLabel1", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina",
    "WingedStamina", "HowLock1", "HowLock2", "HowLock3", "deathLabel", "timeL2", "scoreL2", "timeL1", "scoreL1",
    "WingedStaminaEmpty", "anyKeyLabel", "goLabel", "RunningStaminaEmpty", "JetstreamStaminaEmpty",
    "HeavyStaminaEmpty", "IceSkateStaminaEmpty", "PauseScreen", "RestartT", "OptionsT", "HowT", "QuitT",
    "BlackScreen", "ResumeT", "OptionsPage", "HowPage", "optFS", "chkboxMute", "optMute", "chkboxFS",
    "optControlsTxt", "arrowControls", "arrowMute", "arrowFS", "optControls", "StarParticleSystem",
};

constexpr Text kLevel3Texts[] = {
    {"VelocityX", "DefaultFont", "MyText", -600, 100, true},
    {"GlobalTime", "BigGothic", "MyText", 419, 293, true},
    {"StateDisplay", "DefaultFont", "MyText", -600, 28, true},
    {"ScoreDisplay", "BigGothic", "MyText", 404, 233, true},
    {"CmdPrompt", "DefaultFont", "", -240, -20, false},
    {"CheatEnabled", "Font1", "Cheat Enabled !", -196, 15, false},
    {"CheckpointDisplay", "DefaultFont", "MyText", 440, 186, true},
    {"StarsText", "BigGothic", "53", 89, -29, false},
    {"TimeText", "BigGothic", "05:16", 74, 58, false},
    {"ScoreText", "BigGothic", "12:78", 75, -200, false},
    {"DeathText", "BigGothic", "100", 83, -117, false},
    {"personalHighscore", "BigGothic", "5620", -219, -3, true},
    {"devScore", "BigGothic", "0", 400, -3, true},  // a placeholder of ours
    {"devTime", "BigGothic", "5620", 401, -65, true},
    {"personalTiming", "BigGothic", "5620", -220, -65, true},
};

constexpr Placed kLevel3HudPlaced[] = {
    {16, "CmdPromptBox", 8, 0, 0},              {17, "Face", 9, -566, 309},
    {18, "IconBackground", 10, -236, 294},      {31, "dayLabel1", 71, 18, 226},
    {32, "RunningStamina", 16, -403, 324},      {36, "WingedStamina", 20, -403, 244},
    {45, "WingedStaminaEmpty", 24, -320, 244},  {46, "anyKeyLabel", 75, 13, -306},
    {48, "RunningStaminaEmpty", 24, -320, 324}, {49, "JetstreamStaminaEmpty", 24, -320, 304},
    {50, "HeavyStaminaEmpty", 24, -320, 284},   {51, "IceSkateStaminaEmpty", 24, -319, 264},
    {52, "PauseScreen", 77, 0, 0},              {60, "HowPage", 25, -166, -758},
    {64, "chkboxFS", 31, 190, -228},            {65, "optControlsTxt", 33, 188, 13},
};

const Hud& Level3Hud() {
    static const Hud hud = {
        .order = kLevel3HudOrder,
        .texts = kLevel3Texts,
        .classes = kCourseHudClasses,
        .typeIds = kCourseHudTypeIds,
        .hidden = kCourseHudHidden,
        .playing = kCourseHudPlaying,
        .looping = kCourseHudLooping,
        .scaled = kHudIcons,
        .frames = kCourseHudFrames,
        .depths = kCourseHudDepths,
        .placed = kLevel3HudPlaced,
        .star = {-1606, 770},
    };
    return hud;
}

// Level7's display has no locks on its help page and builds the empty bars and the screens in its own order.
constexpr const char* kLevel7HudOrder[] = {
    // texts
    "VelocityX", "GlobalTime", "StateDisplay", "ScoreDisplay", "CmdPrompt", "CheatEnabled", "CheckpointDisplay",
    "StarsText", "TimeText", "ScoreText", "DeathText", "personalHighscore", "devScore", "devTime",
    "personalTiming",
    // portrait, icons, score labels, card, stamina bars
    "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon", "IceSkateIcon",
    "WingedIcon", "scoreScreen", "starsLabel", "timeLabel", "scoreLabel", "dayLabel", "gradeLabel",
    "LoadingScreenLvl", "dayLabel1", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina",
    "WingedStamina", "deathLabel",
    // card labels, empty bars, pause, options and help screens, star effect
    "timeL2", "scoreL2", "timeL1", "scoreL1", "goLabel", "anyKeyLabel", "RunningStaminaEmpty",
    "JetstreamStaminaEmpty", "HeavyStaminaEmpty", "IceSkateStaminaEmpty", "WingedStaminaEmpty", "PauseScreen",
    "OptionsT", "HowT", "QuitT", "BlackScreen", "ResumeT", "RestartT", "HowPage", "OptionsPage", "chkboxMute",
    "optMute", "chkboxFS", "optControlsTxt", "arrowControls", "arrowMute", "arrowFS", "optControls", "optFS",
    "StarParticleSystem",
};

constexpr Placed kLevel7HudPlaced[] = {
    {16, "CmdPromptBox", 8, 0, 0},              {17, "Face", 9, -566, 309},
    {18, "IconBackground", 10, -236, 294},      {24, "scoreScreen", 67, 0, 0},
    {25, "starsLabel", 68, -191, -9},           {28, "dayLabel", 71, -294, 177},
    {29, "gradeLabel", 72, 226, 4},             {30, "LoadingScreenLvl", 73, 0, 0},
    {31, "dayLabel1", 71, 18, 226},             {32, "RunningStamina", 16, -421, 329},
    {37, "deathLabel", 74, -191, -95},          {38, "timeL2", 69, 249, -41},
    {41, "scoreL1", 70, -390, 21},              {42, "goLabel", 76, 1, -222},
    {43, "anyKeyLabel", 75, 13, -306},          {44, "RunningStaminaEmpty", 24, -338, 329},
    {45, "JetstreamStaminaEmpty", 24, -338, 309}, {46, "HeavyStaminaEmpty", 24, -338, 289},
    {47, "IceSkateStaminaEmpty", 24, -337, 269}, {48, "WingedStaminaEmpty", 24, -338, 249},
    {53, "BlackScreen", 34, 0, 0},              {54, "ResumeT", 81, -3, 205},
    {56, "HowPage", 25, -166, -758},            {60, "chkboxFS", 31, 190, -228},
    {61, "optControlsTxt", 33, 188, 13},        {62, "arrowControls", 36, 188, 15},
    {66, "optFS", 30, -119, -228},
};

constexpr StartFrame kLevel7HudFrames[] = {{60, 1}, {61, 2}};
constexpr DepthRun kLevel7HudDepths[] = {{41, 0.0f}, {48, 0.1f}, {49, 0.4f}, {55, 0.5f},
                                         {57, 0.6f}, {66, 0.7f}, {67, 0.0f}};

const Hud& Level7Hud() {
    static const Hud hud = {
        .order = kLevel7HudOrder,
        .texts = kCourseTexts,
        .classes = {{"Ludora::Text", 14}, {"VelocityXDisplay", 1}, {"Ludora::Sprite", 46}, {"LineClass", 5},
                    {"StarParticleSystemClass", 1}},
        .typeIds = {{"-1", 16}, {"8", 1},  {"9", 1},  {"10", 1}, {"11", 1}, {"12", 1}, {"13", 1}, {"14", 1},
                    {"15", 1},  {"16", 1}, {"17", 1}, {"18", 1}, {"19", 1}, {"20", 1}, {"24", 5}, {"25", 1},
                    {"26", 1},  {"29", 1}, {"30", 1}, {"31", 2}, {"32", 1}, {"33", 1}, {"34", 1}, {"35", 2},
                    {"36", 1},  {"67", 1}, {"68", 1}, {"69", 3}, {"70", 3}, {"71", 2}, {"72", 1}, {"73", 1},
                    {"74", 1},  {"75", 1}, {"76", 1}, {"77", 1}, {"78", 1}, {"79", 1}, {"80", 1}, {"81", 1},
                    {"82", 1}},
        // Hidden: the console, the score screen and its labels, the card's score and time labels and the pause,
        // options and help screens; the portrait, icons, bars, the card and "goLabel" show.
        .hidden = Join({{5, 6}, Span(8, 11), {16}, Span(24, 29), Span(37, 41), Span(49, 66)}),
        .playing = Join({Span(17, 23), Span(44, 48)}),
        .looping = Join({Span(17, 23), Span(32, 36), Span(44, 48)}),
        .scaled = kHudIcons,
        .frames = kLevel7HudFrames,
        .depths = kLevel7HudDepths,
        .placed = kLevel7HudPlaced,
        .star = {-1567, 786},
    };
    return hud;
}

// The hub's display: seven texts, the shoe display and bars, the help, options and credits pages.
constexpr const char* kHubHudOrder[] = {
    "GlobalTime", "StateDisplay", "ScoreText", "CmdPrompt", "CheatEnabled", "CheckpointDisplay", "VelocityX",
    "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon", "IceSkateIcon",
    "WingedIcon", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina", "WingedStamina",
    "HowLock1", "HowLock2", "HowLock3", "IceSkateStaminaEmpty", "WingedStaminaEmpty", "RunningStaminaEmpty",
    "JetstreamStaminaEmpty", "HeavyStaminaEmpty", "HowPage", "OptionsPage", "continueGame", "CreditsPage",
    "optMute", "optFS", "chkboxMute", "chkboxFS", "optControls", "optControlsTxt", "BlackScreen", "arrowMute",
    "arrowFS", "arrowControls", "StarParticleSystem",
};

constexpr Text kHubTexts[] = {
    {"GlobalTime", "DefaultFont", "MyText", 450, 300, false},
    {"StateDisplay", "DefaultFont", "MyText", -600, 70, false},
    {"ScoreText", "DefaultFont", "MyText", 439, 262, false},
    {"CmdPrompt", "DefaultFont", "", -240, -20, false},
    {"CheatEnabled", "Font1", "Cheat Enabled !", -196, 15, false},
    {"CheckpointDisplay", "DefaultFont", "MyText", 448, 226, false},
    {"VelocityX", "DefaultFont", "MyText", -600, 100, false},
};

constexpr Placed kHubHudPlaced[] = {
    {9, "Face", 9, -566, 309},                  {10, "IconBackground", 10, -236, 294},
    {16, "RunningStamina", 16, -419, 325},      {24, "IceSkateStaminaEmpty", 24, -334, 265},
    {25, "WingedStaminaEmpty", 24, -334, 245},  {26, "RunningStaminaEmpty", 24, -334, 325},
    {27, "JetstreamStaminaEmpty", 24, -334, 305}, {28, "HeavyStaminaEmpty", 24, -334, 285},
    {29, "HowPage", 25, -166, -758},            {36, "chkboxFS", 31, 190, -228},
    {38, "optControlsTxt", 33, 188, 13},        {39, "BlackScreen", 34, 0, 0},
    {42, "arrowControls", 36, 188, 15},
};

constexpr StartFrame kHubHudFrames[] = {{36, 1}, {38, 2}};
constexpr DepthRun kHubHudDepths[] = {{23, 0.0f}, {28, 0.1f}, {32, 0.3f}, {38, 0.4f},
                                      {39, 0.5f}, {42, 0.7f}, {43, 0.0f}};

const Hud& HubHud() {
    static const Hud hud = {
        .order = kHubHudOrder,
        .texts = kHubTexts,
        .classes = {{"Ludora::Text", 6}, {"VelocityXDisplay", 1}, {"Ludora::Sprite", 30}, {"LineClass", 5},
                    {"StarParticleSystemClass", 1}},
        .typeIds = {{"-1", 8},  {"8", 1},  {"9", 1},  {"10", 1}, {"11", 1}, {"12", 1}, {"13", 1}, {"14", 1},
                    {"15", 1},  {"16", 1}, {"17", 1}, {"18", 1}, {"19", 1}, {"20", 1}, {"21", 1}, {"22", 1},
                    {"23", 1},  {"24", 5}, {"25", 1}, {"26", 1}, {"27", 1}, {"28", 1}, {"29", 1}, {"30", 1},
                    {"31", 2},  {"32", 1}, {"33", 1}, {"34", 1}, {"35", 2}, {"36", 1}},
        // Built visible: the stamina bars, the empty bars and the particle system; the rest waits hidden.
        .hidden = Join({Span(1, 15), Span(21, 23), Span(29, 42)}),
        .playing = Join({Span(9, 15), Span(24, 28)}),
        .looping = Join({Span(9, 20), Span(24, 28)}),
        .scaled = {{Span(9, 15), {0.3f, 0.3f}}},
        .frames = kHubHudFrames,
        .depths = kHubHudDepths,
        .placed = kHubHudPlaced,
        .star = {-1565, 753},
    };
    return hud;
}

// ---- The values the level classes share

namespace V = LevelValues;
using R = LevelValues::ResetKind;

constexpr V::Spring kSpring50[] = {{"Spring1", 50, 0}};
// Level3 to Level6's crumbling platforms.
constexpr V::CrumblingGroup kCourseCrumbling[] = {{"TempPlatform1", 0, 0.45f, false}};
constexpr V::MovingPlatform kCourseLifts[] = {{"HMP1", 510, 0, {4, 0}, false}, {"HMP2", 510, 0, {4, 0}, false}};
// The closing pairs of Level4 to Level6, each closing one step a frame.
constexpr V::ClosingSpikes kClosingPairs[] = {
    {"ProxySpikesL1", {1, 0}}, {"ProxySpikesL2", {1, 0}}, {"ProxySpikesL3", {1, 0}}, {"ProxySpikesL4", {1, 0}}};

// ---- The menu hub

constexpr Builder kHubBuilders[] = {
    {16, "CreateInteractiveMenu_TempPlatform"},      {17, "CreateInteractiveMenu_BlockWall_11"},
    {31, "CreateInteractiveMenu_BlockWall_25"},      {61, "CreateInteractiveMenu_BlockWall_55"},
    {73, "CreateInteractiveMenu_SmallPlatform_2"},   {89, "CreateInteractiveMenu_LargePlatform_17"},
    {92, "CreateInteractiveMenu_LargePlatform1"},    {97, "CreateInteractiveMenu_SmallPlatform_9"},
    {102, "CreateInteractiveMenu_LargePlatform_23"}, {150, "CreateInteractiveMenu_CrateDestroyParticleSystem_3"},
};

constexpr DepthRun kHubDepths[] = {{1, -200.0f}, {2, -1.0f},  {3, -0.4f},  {63, -0.3f}, {102, -0.2f},
                                   {124, -0.1f}, {142, 0.0f}, {147, 0.2f}, {156, 0.0f}};

constexpr Effect kHubEffects[] = {
    {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_1.png", 2, -1501, 863},
    {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_3.png", 3, -1500, 953},
    {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_4.png", 3, -1503, 906},
    {"DeathParticleSystem", "DeathParticleSystemClass", "Star.png", 6, -1642, 820},
    {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov.png", 10, -1772, 864},
    {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -1772, 819},
    {"StarParticleSystem2", "StarParticleSystemClass2", "Particle_Texture.png", 128, -1503, 820},
    {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -1446, 820},
    {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -1448, 861},
};

const Level& Hub() {
    static const Level level = {
        .name = "InteractiveMenu",
        .index = 2,
        .levelClass = "InterMenu",
        .sequence = SpriteSequence::Screens,
        .hudLayer = kScreenHud,
        .layer1 = {0.2f, {{-2300.0f, -1000.0f}, 4200, 2600, 100}},
        .layer2 = kSmallLayer2,
        .values = LevelValues::kInteractiveMenu,
        .levelNumber = 0,
        .hud = HubHud(),
        .hudOffGrid = {},
        .objects = 156,
        .forms = {{"A", 94}, {"B", 53}, {"E", 9}},
        .classes = {{"Ludora::Sprite", 109}, {"PlayerClass", 1}, {"Crate", 1}, {"Star", 1}, {"TempPlatform", 2},
                    {"Portal", 1}, {"DisplayText", 18}, {"Arrow", 7}, {"Cap", 1}, {"Cloud", 1}, {"ShoeClass", 5},
                    {"CrateDestroyParticleSystemClass", 3}, {"DeathParticleSystemClass", 1},
                    {"FeatherParticleSystemClass", 1}, {"JetstreamParticleSystemClass", 1},
                    {"StarParticleSystemClass2", 1}, {"FireworksParticleSystemClass", 1},
                    {"PortalParticleSystemClass", 1}},
        .typeIds = {{"-1", 9}, {"0", 7},  {"37", 1}, {"38", 1}, {"39", 9}, {"40", 1}, {"41", 1}, {"42", 55},
                    {"43", 2}, {"44", 1}, {"45", 24}, {"46", 1}, {"47", 1}, {"48", 1}, {"49", 1}, {"50", 1},
                    {"51", 1}, {"52", 1}, {"53", 4}, {"54", 7}, {"55", 4}, {"56", 7}, {"57", 7}, {"58", 1},
                    {"59", 1}, {"60", 1}, {"61", 1}, {"62", 1}, {"63", 1}, {"64", 1}, {"65", 1}, {"66", 1}},
        .names = {{"BlockWall", 55}, {"LargePlatform", 23}, {"SmallPlatform", 9}},
        .everyName = false,
        .stretches = {},
        .builders = kHubBuilders,
        .player = 2,
        .thickness = {{{2}, 8.0f}},
        .massive = {2, 16, 62},
        .rectangles = Join({{1, 67, 76, 84, 91}, Span(99, 101), Span(103, 147)}),
        .rectangleBodies = {4},  // the crate
        .idleUpdated = {2},
        .bodyCentreOnce = {},
        .playing = {63, 139},
        .looping = Join({{2, 63, 139}, Span(143, 147)}),
        .scaled = {{{1}, {5.0f, 5.0f}},
                   {Join({Span(103, 105), Span(113, 116), {124}}), {0.5f, 0.5f}},
                   {Span(125, 131), {0.3f, 0.3f}},
                   {Join({Span(132, 137), {142}}), {16.5f, 8.2f}},
                   {{139}, {0.15f, 0.15f}},
                   {{141}, {1.0f, 0.5f}}},
        .translucent = Join({Span(132, 137), {142}}),  // the lights
        .depths = kHubDepths,
        .checkpoints = {},
        .samples = {},
        .effects = kHubEffects,
        .greyFireworks = true,
        .paused = {"Cloud", "Portal", "TempPlatform1"},
        .applies = {.cloudSigns = 1},  // nothing but the cloud's one sign
    };
    return level;
}

// ---- Level1

// The first 152 objects taken as one stretch, then the stretches the layer is built in from 153 on.
const Stretch kLevel1Stretches[] = {
    {1, 152, {{"BG", 3}, {"Player", 1}, {"Star", 42}, {"BlockWall", 62}, {"Crate", 13}, {"TempPlatform", 1},
              {"TempPlatform1", 15}, {"TempPlatform2", 4}, {"TempPlatform3", 3}, {"HMP1", 1}, {"PressSwitch1", 1},
              {"PressSwitch3", 1}, {"PressGate1", 1}, {"PressGate2", 1}, {"PressGate3", 1}, {"Portal", 1},
              {"TeleportPlatform1", 1}}},
    {153, 172, {{"Star", 15}, {"BlockWall", 4}, {"Crate", 1}}},
    {173, 192, {{"BlockWall", 4}, {"Checkpoint", 6}, {"SmallPlatform", 2}, {"LargePlatform", 8}}},
    {193, 212, {{"LargePlatform", 12}, {"SmallPlatform", 8}}},
    {213, 231, {{"LargePlatform", 14}, {"SmallPlatform", 5}}},
    {232, 251, {{"LargePlatform", 16}, {"SmallPlatform", 4}}},
    {252, 271, {{"LargePlatform", 12}, {"SmallPlatform", 4}, {"Spring1", 2}, {"Spring2", 2}}},
    {272, 291, {{"LargePlatform", 6}, {"Cloud", 1}, {"Cap", 1}, {"ShoePoof", 1}, {"SwitchPerma2", 1},
                {"SwitchPerma1", 1}, {"Sign3", 1}, {"Sign4", 1}, {"Sign5", 1}, {"Sign6", 1}, {"Sign7", 1},
                {"Sign8", 1}, {"Sign9", 1}, {"Sign10", 1}, {"Sign11", 1}}},
    {292, 301, {{"SwitchPerma2", 1}, {"Sign1", 1}, {"Sign2", 1}, {"PressSwitchBase", 2}, {"JetstreamShoes", 1},
                {"HeavyShoes", 1}, {"IceSkates", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}}},
};

// Where the layer starts, where it builds its first stretch and its effects, and the last of each
// numbered run, as the tables close them.
constexpr Builder kLevel1Builders[] = {
    {1, "CreateLevel1_BG_1"},              {34, "CreateLevel1_TempPlatform2_4"},
    {49, "CreateLevel1_TempPlatform3_3"},  {80, "CreateLevel1_TempPlatform1_15"},
    {152, "CreateLevel1_Star_42"},         {153, "CreateLevel1_Star_43"},
    {167, "CreateLevel1_Star_57"},         {171, "CreateLevel1_Crate_14"},
    {176, "CreateLevel1_BlockWall_70"},    {182, "CreateLevel1_Checkpoint_6"},
    {261, "CreateLevel1_Spring2_2"},       {271, "CreateLevel1_SmallPlatform_23"},
    {277, "CreateLevel1_LargePlatform_68"}, {292, "CreateLevel1_SwitchPerma2_2"},
    {296, "CreateLevel1_PressSwitchBase_2"}, {301, "CreateLevel1_RunningShoes"},
    {302, "CreateLevel1_CrateDestroyParticleSystem_1"}, {310, "CreateLevel1_PortalParticleSystem"},
};

constexpr DepthRun kLevel1Depths[] = {{3, -1000.0f}, {8, -0.4f}, {182, -0.3f}, {277, -0.2f},
                                      {294, 0.0f},   {296, 0.1f}, {301, 0.2f}, {310, 0.0f}};

constexpr Checkpoint kLevel1Checkpoints[] = {{177, 3670, -75},  {178, 5369, 152},  {179, 7649, 286},
                                             {180, 9840, 413},  {181, 12137, 396}, {182, 15002, 668}};

constexpr Sample kLevel1Samples[] = {
    {1, "CreateLevel1_BG_1", "Ludora::Sprite", 83, F::B, 1500, 610, -1000, false, false, 0},
    {3, "CreateLevel1_BG_3", "Ludora::Sprite", 83, F::B, 21492, 610, -1000, false, false, 0},
    {4, "CreateLevel1_TempPlatform1_1", "TempPlatform", 43, F::A, -1880, 692, -0.4f, false, false, 0},
    {5, "CreateLevel1_Crate_1", "Crate", 40, F::A, -1730, 709, -0.4f, false, false, 0},
    {6, "CreateLevel1_Player", "PlayerClass", 38, F::A, -921, -158, -0.4f, false, false, 0},
    {7, "CreateLevel1_Star_1", "Star", 41, F::A, -1789, 707, -0.4f, false, false, 0},
    {8, "CreateLevel1_TempPlatform", "TempPlatform", 43, F::A, -1880, 734, -0.4f, false, false, 0},
    {19, "CreateLevel1_HMP1", "HMP", 84, F::A, 13131, 533, -0.3f, false, false, 0},
    {21, "CreateLevel1_PressGate1", "Gates", 86, F::A, 10665, 425, -0.3f, false, false, 0},
    {29, "CreateLevel1_Portal", "Portal", 44, F::A, 17590, 1302, -0.3f, false, false, 0},
    {57, "CreateLevel1_PressGate3", "Gates", 86, F::A, 16048, 1025, -0.3f, false, true, 0},
    {113, "CreateLevel1_Star_39", "Star", 41, F::A, 17012, 956, -0.3f, false, false, 0},
    {144, "CreateLevel1_BlockWall_58", "Ludora::Sprite", 42, F::A, 74, 498, -0.3f, false, false, 0},
    {145, "CreateLevel1_TeleportPlatform1", "TeleportPlatform", 87, F::A, -198, 524, -0.3f, false, false, 0},
    {152, "CreateLevel1_Star_42", "Star", 41, F::A, 269, -41, -0.3f, false, false, 0},
    {153, "CreateLevel1_Star_43", "Star", 41, F::A, 791, -40, -0.3f, false, false, 0},
    {172, "CreateLevel1_BlockWall_66", "Ludora::Sprite", 42, F::A, 9810, 314, -0.3f, false, false, 0},
    {182, "CreateLevel1_Checkpoint_6", "Checkpoint", 88, F::B, 15002, 668, -0.3f, false, false, 0},
    {197, "CreateLevel1_LargePlatform_13", "Ludora::Sprite", 45, F::A, 16500, 853, -0.2f, false, false, 0},
    {212, "CreateLevel1_SmallPlatform_10", "Ludora::Sprite", 39, F::A, 13127, 396, -0.2f, false, false, 0},
    {236, "CreateLevel1_LargePlatform_39", "Ludora::Sprite", 45, F::A, -28, 525, -0.2f, false, false, 0},
    {255, "CreateLevel1_Spring1_1", "Spring", 89, F::A, 11240, 319, -0.2f, false, false, 0},
    {261, "CreateLevel1_Spring2_2", "Spring", 89, F::A, 17197, 866, -0.2f, false, false, 0},
    {270, "CreateLevel1_LargePlatform_62", "Ludora::Sprite", 45, F::A, -13, -94, -0.2f, false, false, 0},
    {286, "CreateLevel1_Sign11", "Ludora::Sprite", 90, F::B, 15056, 903, 0, false, false, 10},
    {290, "CreateLevel1_SwitchPerma2_1", "SwitchPerma", 91, F::A, 13053, 422, 0, false, false, 0},
    {293, "CreateLevel1_Sign1", "Ludora::Sprite", 90, F::B, -767, 71, 0, false, false, 0},
    {296, "CreateLevel1_PressSwitchBase_2", "Ludora::Sprite", 92, F::B, 15589, 879, 0.1f, false, false, 0},
    {301, "CreateLevel1_RunningShoes", "ShoeClass", 66, F::B, -1293, -40, 0.2f, false, false, 0},
};

constexpr Effect kLevel1Effects[] = {
    {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_13200.png", 2, -1547, 887},
    {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_33200.png", 3, -1546, 977},
    {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_43200.png", 3, -1549, 930},
    {"DeathParticleSystem", "DeathParticleSystemClass", "Star3200.png", 6, -1688, 844},
    {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov3200.png", 10, -1818, 888},
    {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -1939, 843},
    {"StarParticleSystem2", "StarParticleSystemClass2", "Star000.png", 6, -1791, 844},
    {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -1734, 844},
    {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -1736, 885},
};

constexpr V::Spring kLevel1Springs[] = {{"Spring1", 50, 0}, {"Spring2", 50, 0}};
constexpr V::PermanentLever kLevel1PermanentLevers[] = {{"SwitchPerma1", true, 2}, {"SwitchPerma2", false, 3}};
constexpr V::CrumblingGroup kLevel1Crumbling[] = {
    {"TempPlatform1", 0, 0.45f, false}, {"TempPlatform2", 2, 0.4f, true}, {"TempPlatform3", 3, 0.4f, false}};
constexpr V::PressSwitch kLevel1PressSwitches[] = {{"PressSwitch1", 3}, {"PressSwitch3", 3}};
constexpr V::Gate kLevel1Gates[] = {{"PressGate1", {0, 3}, 130, "PressSwitch1"},
                                    {"PressGate2", {0, -3.5f}, -150, "PressSwitch3"},
                                    {"PressGate3", {0, 3.5f}, 150, "PressSwitch3"}};
constexpr V::MovingPlatform kLevel1Lifts[] = {{"HMP1", 510, 0, {4, 0}, false}};
constexpr V::Teleport kLevel1Teleports[] = {{"TeleportPlatform1", {3700, -100}, 1, 8, false}};
constexpr V::ResetPass kLevel1Resets[] = {
    {R::TempPlatforms, 0}, {R::TempPlatforms, 3}, {R::Crates}, {R::MovingPlatform, 0, "HMP1"}};

const Level& Level1() {
    static const Level level = {
        .name = "Level1",
        .index = 3,
        .levelClass = "Level1",
        .sequence = SpriteSequence::Levels,
        .hudLayer = kScreenHud,
        .layer1 = {0.2f, {{-3500.0f, -1794.0f}, 30000, 4204, 100}},
        .layer2 = kSmallLayer2,
        .values = LevelValues::kLevel1,
        .levelNumber = 1,
        .hud = Level1Hud(),
        .hudOffGrid = {},
        .objects = 310,
        .forms = {{"A", 271}, {"B", 30}, {"E", 9}},
        .classes = {{"Ludora::Sprite", 3 + 70 + 23 + 68 + 11 + 1 + 2},
                    {"Star", 57},
                    {"Crate", 14},
                    {"TempPlatform", 23},
                    {"PlayerClass", 1},
                    {"HMP", 1},
                    {"PressSwitch", 2},
                    {"Gates", 3},
                    {"Portal", 1},
                    {"TeleportPlatform", 1},
                    {"Checkpoint", 6},
                    {"Spring", 4},
                    {"Cloud", 1},
                    {"Cap", 1},
                    {"SwitchPerma", 3},
                    {"ShoeClass", 5},
                    {"CrateDestroyParticleSystemClass", 3},
                    {"DeathParticleSystemClass", 1},
                    {"FeatherParticleSystemClass", 1},
                    {"JetstreamParticleSystemClass", 1},
                    {"StarParticleSystemClass2", 1},
                    {"FireworksParticleSystemClass", 1},
                    {"PortalParticleSystemClass", 1}},
        .typeIds = {{"-1", 9}, {"38", 1}, {"39", 23}, {"40", 14}, {"41", 57}, {"42", 70}, {"43", 23},
                    {"44", 1}, {"45", 68}, {"58", 1}, {"59", 1},  {"61", 1},  {"62", 1},  {"63", 1},
                    {"64", 1}, {"65", 1}, {"66", 1}, {"83", 3},  {"84", 1},  {"85", 2},  {"86", 3},
                    {"87", 1}, {"88", 6}, {"89", 4}, {"90", 11}, {"91", 3},  {"92", 2}},
        .names = {{"BG", 3}, {"Player", 1}, {"Star", 57}, {"BlockWall", 70}, {"Crate", 14}, {"TempPlatform", 1},
                  {"TempPlatform1", 15}, {"TempPlatform2", 4}, {"TempPlatform3", 3}, {"HMP1", 1}, {"PressSwitch1", 1},
                  {"PressSwitch3", 1}, {"PressGate1", 1}, {"PressGate2", 1}, {"PressGate3", 1}, {"Portal", 1},
                  {"TeleportPlatform1", 1}, {"Checkpoint", 6}, {"SmallPlatform", 23}, {"LargePlatform", 68},
                  {"Spring1", 2}, {"Spring2", 2}, {"Cloud", 1}, {"Cap", 1}, {"ShoePoof", 1}, {"SwitchPerma1", 1},
                  {"SwitchPerma2", 2}, {"PressSwitchBase", 2}, {"JetstreamShoes", 1}, {"HeavyShoes", 1},
                  {"IceSkates", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"Sign1", 1}, {"Sign2", 1}, {"Sign3", 1},
                  {"Sign4", 1}, {"Sign5", 1}, {"Sign6", 1}, {"Sign7", 1}, {"Sign8", 1}, {"Sign9", 1}, {"Sign10", 1},
                  {"Sign11", 1}, {"CrateDestroyParticleSystem_1", 1}, {"CrateDestroyParticleSystem_2", 1},
                  {"CrateDestroyParticleSystem_3", 1}, {"DeathParticleSystem", 1}, {"FeatherParticleSystem", 1},
                  {"JetstreamParticleSystem", 1}, {"StarParticleSystem2", 1}, {"FireworksParticleSystem", 1},
                  {"PortalParticleSystem", 1}},
        .everyName = true,
        .stretches = kLevel1Stretches,
        .builders = kLevel1Builders,
        .player = 6,
        // The player 8, the moving platform 2, the levers 16.
        .thickness = {{{6}, 8.0f}, {{19}, 2.0f}, {Span(290, 292), 16.0f}},
        // The player, the moving platform and the 23 crumbling platforms.
        .massive = Join({{4, 6, 8, 19, 23, 24}, Span(31, 34), Span(39, 41), Span(47, 49), Span(72, 80)}),
        .rectangles = Join({Span(1, 3), Span(177, 182), Span(278, 289), Span(293, 301)}),
        .rectangleBodies = {},
        .idleUpdated = {6, 10, 11, 81, 150, 151, 153, 154},  // the player and eight stars
        .bodyCentreOnce = {},
        .playing = {29},
        .looping = Join({{6, 29}, Span(297, 301)}),
        .scaled = {{Span(1, 3), {5.0f, 6.0f}}, {{287}, {1.0f, 0.5f}}},
        .translucent = {},
        .depths = kLevel1Depths,
        .checkpoints = kLevel1Checkpoints,
        .samples = kLevel1Samples,
        .effects = kLevel1Effects,
        .greyFireworks = true,
        .paused = {"Cloud", "Portal", "TempPlatform1", "TempPlatform2", "TempPlatform3", "TeleportPlatform1", "HMP1",
                   "PressSwitch1", "PressSwitch3", "PressGate1", "PressGate2", "PressGate3", "SwitchPerma1",
                   "SwitchPerma2"},
        .applies = {.springs = kLevel1Springs, .permanentLevers = kLevel1PermanentLevers, .cloudSigns = 11,
                    .crumblingGroups = kLevel1Crumbling, .pressSwitches = kLevel1PressSwitches, .gates = kLevel1Gates,
                    .movingPlatforms = kLevel1Lifts, .teleports = kLevel1Teleports, .resets = kLevel1Resets},
    };
    return level;
}

// ---- Level2

const Stretch kLevel2Stretches[] = {
    {1, 16, {{"BG", 2}, {"TempPlatform", 1}, {"TempPlatform1", 1}, {"Crate", 1}, {"Player", 1}, {"Star", 1},
             {"BlockWall", 4}, {"Portal", 1}, {"PressSwitch1", 1}, {"PressGate1", 1}, {"PressGate2", 1},
             {"VerticalPlatform", 1}}},
    {17, 44, {{"VerticalPlatform", 20}, {"BlockWall", 8}}},
    {45, 71, {{"VerticalPlatform", 23}, {"BlockWall", 2}, {"PressSwitch2", 1}, {"PressGate3", 1}}},
    {72, 99, {{"TeleportPlatform1", 1}, {"TempPlatform1", 8}, {"Crate", 3}, {"VerticalPlatform", 8},
              {"BlockWall", 8}}},
    {100, 127, {{"VerticalPlatform", 16}, {"BlockWall", 5}, {"TempPlatform1", 3}, {"TempPlatform2", 4}}},
    {128, 154, {{"TempPlatform2", 8}, {"TempPlatform1", 1}, {"VMP1", 1}, {"VerticalPlatform", 9},
                {"BlockWall", 1}, {"Star", 7}}},
    {155, 174, {{"Star", 20}}},
    {175, 194, {{"Star", 16}, {"BlockWall", 4}}},
    {195, 214, {{"TempPlatform1", 6}, {"BlockWall", 4}, {"Checkpoint", 7}, {"VSpikes", 1}, {"LargePlatform", 1},
                {"SmallPlatform", 1}}},
    {215, 234, {{"LargePlatform", 14}, {"VSpikes", 6}}},
    {235, 254, {{"LargePlatform", 12}, {"VSpikes", 6}, {"SmallPlatform", 1}, {"Spikes", 1}}},
    {255, 274, {{"SmallPlatform", 3}, {"LargePlatform", 12}, {"VSpikes", 4}, {"Spikes", 1}}},
    {275, 294, {{"LargePlatform", 9}, {"Spring1", 2}, {"VSpikes", 1}, {"Sign6", 1}, {"Sign7", 1}, {"Sign8", 1},
                {"Cap", 1}, {"ShoePoof", 1}, {"SwitchPerma1", 1}, {"PressSwitchBase", 2}}},
    {295, 306, {{"Cloud", 1}, {"SwitchPerma1", 1}, {"Sign1", 1}, {"Sign2", 1}, {"Sign3", 1}, {"Sign4", 1},
                {"Sign5", 1}, {"IceSkates", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1},
                {"HeavyShoes", 1}}},
    {307, 315, {{"CrateDestroyParticleSystem_1", 1}, {"CrateDestroyParticleSystem_2", 1},
                {"CrateDestroyParticleSystem_3", 1}, {"DeathParticleSystem", 1}, {"FeatherParticleSystem", 1},
                {"JetstreamParticleSystem", 1}, {"StarParticleSystem2", 1}, {"FireworksParticleSystem", 1},
                {"PortalParticleSystem", 1}}},
};

constexpr DepthRun kLevel2Depths[] = {{2, -1000.0f}, {7, -0.4f}, {211, -0.3f}, {286, -0.2f},
                                      {301, 0.0f},   {306, 0.2f}, {315, 0.0f}};

constexpr Checkpoint kLevel2Checkpoints[] = {{205, -1016, 61}, {206, 747, 622},   {207, 1902, 582}, {208, 3405, -108},
                                             {209, 5573, 240}, {210, 7098, 755}, {211, 7957, 840}};

constexpr Sample kLevel2Samples[] = {
    {1, "CreateLevel2_BG_1", "Ludora::Sprite", 93, F::B, 2340, 396, -1000, false, false, 0},
    {2, "CreateLevel2_BG_2", "Ludora::Sprite", 93, F::B, 12340, 396, -1000, true, false, 0},
    {3, "CreateLevel2_TempPlatform", "TempPlatform", 43, F::A, -1588, 929, -0.4f, false, false, 0},
    {5, "CreateLevel2_Crate_1", "Crate", 40, F::A, -1780, 897, -0.4f, false, false, 0},
    {6, "CreateLevel2_Player", "PlayerClass", 38, F::A, -977, 76, -0.4f, false, false, 0},
    {10, "CreateLevel2_Portal", "Portal", 44, F::A, 10302, 893, -0.3f, false, false, 0},
    {13, "CreateLevel2_PressGate2", "Gates", 86, F::A, 3192, -255, -0.3f, false, true, 0},
    {34, "CreateLevel2_VerticalPlatform_13", "Ludora::Sprite", 94, F::A, 1868, 334, -0.3f, false, false, 1},
    {72, "CreateLevel2_TeleportPlatform1", "TeleportPlatform", 87, F::A, 3447, -396, -0.3f, false, false, 0},
    {82, "CreateLevel2_Crate_3", "Crate", 40, F::A, 5018, -31, -0.3f, false, false, 2},
    {83, "CreateLevel2_Crate_4", "Crate", 40, F::A, 5018, -61, -0.3f, false, false, 1},
    {104, "CreateLevel2_BlockWall_23", "Ludora::Sprite", 42, F::A, 7675, 871, -0.3f, true, false, 0},
    {137, "CreateLevel2_VMP1", "VMP", 84, F::A, 10517, 569, -0.3f, false, false, 0},
    {154, "CreateLevel2_Star_8", "Star", 41, F::A, 2327, 276, -0.3f, false, false, 0},
    {205, "CreateLevel2_Checkpoint_1", "Checkpoint", 88, F::B, -1016, 61, -0.3f, false, false, 0},
    {212, "CreateLevel2_VSpikes_1", "Spike", 95, F::A, 2409, -219, -0.2f, true, false, 0},
    {287, "CreateLevel2_Sign6", "Ludora::Sprite", 97, F::B, 5777, 462, 0, false, false, 5},
    {292, "CreateLevel2_SwitchPerma1_1", "SwitchPerma", 91, F::A, 8016, 255, 0, false, false, 0},
    {295, "CreateLevel2_Cloud", "Cloud", 61, F::B, -1195, 550, 0, false, false, 0},
    {302, "CreateLevel2_IceSkates", "ShoeClass", 64, F::B, -1368, -82, 0.2f, false, false, 0},
    {306, "CreateLevel2_HeavyShoes", "ShoeClass", 63, F::B, -1366, 38, 0.2f, false, false, 0},
};

constexpr Effect kLevel2Effects[] = {
    {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_1320.png", 2, -1280, 1060},
    {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_3320.png", 3, -1279, 1150},
    {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_4320.png", 3, -1282, 1103},
    {"DeathParticleSystem", "DeathParticleSystemClass", "Star320.png", 6, -1421, 1017},
    {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov320.png", 10, -1551, 1061},
    {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -1551, 1016},
    {"StarParticleSystem2", "StarParticleSystemClass2", "Star00.png", 6, -1282, 1017},
    {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -1225, 1017},
    {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -1227, 1058},
};

constexpr V::PermanentLever kLevel2PermanentLevers[] = {{"SwitchPerma1", false, 2}};
constexpr V::CrumblingGroup kLevel2Crumbling[] = {{"TempPlatform1", 0, 0.45f, false}, {"TempPlatform2", 2, 0.5f, true}};
constexpr V::PressSwitch kLevel2PressSwitches[] = {{"PressSwitch1", 3}, {"PressSwitch2", 3}};
constexpr V::Gate kLevel2Gates[] = {{"PressGate1", {0, -3.8f}, -130, "PressSwitch1"},
                                    {"PressGate2", {0, 3.8f}, 130, "PressSwitch1"},
                                    {"PressGate3", {0, 3}, 130, "PressSwitch2"}};
constexpr V::MovingPlatform kLevel2Lifts[] = {{"VMP1", 0, 230, {0, 1.5f}, false}};
constexpr V::Teleport kLevel2Teleports[] = {{"TeleportPlatform1", {3610, -100}, 0.6f, 8, false}};
// A respawn rebuilds the first group, clears the second and puts the crates back.
constexpr V::ResetPass kLevel2Resets[] = {{R::TempPlatforms, 0}, {R::DestroyAll, 0, "TempPlatform2"}, {R::Crates}};

const Level& Level2() {
    static const Level level = {
        .name = "Level2",
        .index = 4,
        .levelClass = "Level1",
        .sequence = SpriteSequence::Levels,
        .hudLayer = {0.0f, {{-1634.0f, -1118.0f}, 2284, 2179, 100}},
        .layer1 = {0.2f, {{-2660.0f, -1254.0f}, 24751, 3300, 100}},
        .layer2 = kWindowLayer2,
        .values = LevelValues::kLevel2,
        .levelNumber = 2,
        .hud = Level2Hud(),
        .hudOffGrid = {},
        .objects = 315,
        .forms = {{"A", 279}, {"B", 27}, {"E", 9}},
        .classes = {{"Ludora::Sprite", 179}, {"TempPlatform", 32}, {"Crate", 4}, {"PlayerClass", 1}, {"Star", 44},
                    {"Portal", 1}, {"PressSwitch", 2}, {"Gates", 3}, {"TeleportPlatform", 1}, {"VMP", 1}, {"Cap", 1},
                    {"Cloud", 1}, {"ShoeClass", 5}, {"Checkpoint", 7}, {"Spring", 2}, {"SwitchPerma", 2}, {"Spike", 20},
                    {"CrateDestroyParticleSystemClass", 3}, {"DeathParticleSystemClass", 1},
                    {"FeatherParticleSystemClass", 1}, {"JetstreamParticleSystemClass", 1},
                    {"StarParticleSystemClass2", 1}, {"FireworksParticleSystemClass", 1},
                    {"PortalParticleSystemClass", 1}},
        .typeIds = {{"-1", 9}, {"38", 1}, {"39", 5},  {"40", 4},  {"41", 44}, {"42", 36}, {"43", 32}, {"44", 1},
                    {"45", 48}, {"58", 1}, {"59", 1},  {"61", 1},  {"62", 1},  {"63", 1},  {"64", 1},  {"65", 1},
                    {"66", 1}, {"84", 1}, {"85", 2},  {"86", 3},  {"87", 1},  {"88", 7},  {"89", 2},  {"91", 2},
                    {"92", 2}, {"93", 2}, {"94", 77}, {"95", 18}, {"96", 2},  {"97", 8}},
        // The counters of the names the layer numbers, where the tables close them.
        .names = {{"Star", 44},        {"VerticalPlatform", 77}, {"BlockWall", 36}, {"TempPlatform1", 19},
                  {"TempPlatform2", 12}, {"LargePlatform", 48},  {"VSpikes", 18},   {"Checkpoint", 7},
                  {"SmallPlatform", 5}, {"Crate", 4},            {"Spring1", 2},    {"SwitchPerma1", 2},
                  {"PressSwitchBase", 2}, {"Spikes", 2},         {"BG", 2}},
        .everyName = false,
        .stretches = kLevel2Stretches,
        .builders = {},
        .player = 6,
        // The player 8, the lift 2, the levers 16.
        .thickness = {{{6}, 8.0f}, {{137}, 2.0f}, {{292, 296}, 16.0f}},
        // The crumbling platforms, the player and the lift.
        .massive = Join({{3, 4, 6}, Span(73, 80), {107, 112, 119}, Span(124, 137), Span(195, 200)}),
        .rectangles = Join({{1, 2}, Span(205, 211), Span(287, 291), Span(293, 295), Span(297, 306)}),
        .rectangleBodies = {},
        .idleUpdated = {6},
        // The first 154 builders set the centre once more before the body; the later ones go straight on.
        .bodyCentreOnce = Join({Span(155, 204), Span(212, 286), {292, 296}}),
        .playing = {10},
        .looping = Join({{6, 10}, Span(302, 306)}),
        .scaled = {{{1, 2}, {5.0f, 5.5f}}, {{295}, {1.0f, 0.5f}}},
        .translucent = {},
        .depths = kLevel2Depths,
        .checkpoints = kLevel2Checkpoints,
        .samples = kLevel2Samples,
        .effects = kLevel2Effects,
        .greyFireworks = true,
        .paused = {"Cloud", "Portal", "TempPlatform1", "TempPlatform2", "TeleportPlatform1", "VMP1", "PressSwitch1",
                   "PressSwitch2", "PressGate1", "PressGate2", "PressGate3", "SwitchPerma1"},
        .applies = {.springs = kSpring50, .permanentLevers = kLevel2PermanentLevers, .cloudSigns = 8,
                    .crumblingGroups = kLevel2Crumbling, .pressSwitches = kLevel2PressSwitches, .gates = kLevel2Gates,
                    .movingPlatforms = kLevel2Lifts, .teleports = kLevel2Teleports, .resets = kLevel2Resets},
    };
    return level;
}

// ---- Level3

const Stretch kLevel3Stretches[] = {
    {1, 7, {{"BG", 2}, {"TempPlatform1", 1}, {"Crate", 1}, {"Star", 1}, {"Player", 1}, {"TempPlatform", 1}}},
    {8, 33, {{"BlockWall", 8}, {"VerticalPlatform", 9}, {"TempPlatform1", 9}}},
    {34, 59, {{"TempPlatform1", 11}, {"VerticalPlatform", 13}, {"BlockWall", 2}}},
    {60, 85, {{"VerticalPlatform", 10}, {"BlockWall", 16}}},
    {86, 111, {{"VerticalPlatform", 12}, {"BlockWall", 5}, {"Crate", 4}, {"TempPlatform1", 3}, {"BlockWall1", 2}}},
    {112, 135, {{"BlockWall1", 1}, {"SwitchG1", 1}, {"BlockWall", 9}, {"Star", 13}}},
    {136, 164, {{"Star", 29}}},
    {165, 193, {{"Star", 9}, {"VerticalPlatform", 1}, {"Portal", 1}, {"BlockWall", 9}, {"BlockWall1", 3},
                {"Checkpoint", 6}}},
    {194, 222, {{"BlockWall", 6}, {"Spikes", 8}, {"LargePlatform", 2}, {"SmallPlatform", 13}}},
    {223, 251, {{"VSpikes", 3}, {"Spikes", 10}, {"SmallPlatform", 4}, {"LargePlatform", 12}}},
    {252, 281, {{"SmallPlatform", 15}, {"LargePlatform", 3}, {"Spikes", 12}}},
    {282, 313, {{"LargePlatform", 6}, {"SmallPlatform", 4}, {"LargePlatform1", 1}, {"LargePlatform2", 1},
                {"LargePlatform3", 1}, {"SmallPlatform1", 5}, {"Spikes1", 5}, {"Spikes", 7}, {"Spring1", 2}}},
    {314, 345, {{"SmallPlatform", 12}, {"Spikes", 14}, {"LargePlatform", 6}}},
    {346, 377, {{"SmallPlatform", 8}, {"LargePlatform", 14}, {"Spikes", 9}, {"VSpikes", 1}}},
    {378, 399, {{"SmallPlatform", 5}, {"LargePlatform", 8}, {"Spikes", 4}, {"SmallPlatform1", 5}}},
    {400, 412, {{"Sign5", 1}, {"Cap", 1}, {"ShoePoof", 1}, {"Cloud", 1}, {"Sign1", 1}, {"Sign2", 1}, {"Sign3", 1},
                {"Sign4", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1}, {"HeavyShoes", 1},
                {"IceSkates", 1}}},
    {413, 421, {{"FeatherParticleSystem", 1}, {"JetstreamParticleSystem", 1}, {"StarParticleSystem2", 1},
                {"FireworksParticleSystem", 1}, {"PortalParticleSystem", 1}, {"CrateDestroyParticleSystem_1", 1},
                {"CrateDestroyParticleSystem_2", 1}, {"CrateDestroyParticleSystem_3", 1},
                {"DeathParticleSystem", 1}}},
};

constexpr DepthRun kLevel3Depths[] = {{2, -1000.0f}, {7, -0.4f}, {199, -0.3f}, {399, -0.2f},
                                      {407, 0.0f},   {412, 0.2f}, {421, 0.0f}};

constexpr Checkpoint kLevel3Checkpoints[] = {{188, -859, -70}, {189, 335, -200},  {190, 2332, 143},
                                             {191, 3961, 725}, {192, 6290, -185}, {193, 8261, -239}};

constexpr Sample kLevel3Samples[] = {
    {1, "CreateLevel3_BG_1", "Ludora::Sprite", 98, F::B, 1463, 65, -1000, false, false, 0},
    {7, "CreateLevel3_TempPlatform", "TempPlatform", 43, F::A, -1079, 856, -0.4f, false, false, 0},
    {58, "CreateLevel3_VerticalPlatform_21", "Ludora::Sprite", 94, F::A, 4653, 108, -0.3f, false, false, 1},
    {110, "CreateLevel3_BlockWall1_1", "ObjectClass", 42, F::A, 8853, -180, -0.3f, false, false, 0},
    {113, "CreateLevel3_SwitchG1", "SwitchGeneric", 91, F::A, 8504, -286, -0.3f, false, false, 0},
    {135, "CreateLevel3_Star_14", "Star", 41, F::A, 2747, 100, -0.3f, false, false, 0},
    {174, "CreateLevel3_VerticalPlatform_45", "Ludora::Sprite", 94, F::A, 6255, 637, -0.3f, false, false, 1},
    {175, "CreateLevel3_Portal", "Portal", 44, F::A, 10236, 112, -0.3f, false, false, 0},
    {188, "CreateLevel3_Checkpoint_1", "Checkpoint", 88, F::B, -859, -70, -0.3f, false, false, 0},
    {193, "CreateLevel3_Checkpoint_6", "Checkpoint", 88, F::B, 8261, -239, -0.3f, false, false, 0},
    {285, "CreateLevel3_LargePlatform1", "ObjectClass", 45, F::A, 8570, -312, -0.2f, false, false, 0},
    {302, "CreateLevel3_Spring1_1", "Spring", 89, F::A, 9820, -286, -0.2f, false, false, 0},
    {399, "CreateLevel3_SmallPlatform1_10", "ObjectClass", 39, F::A, 9123, -5, -0.2f, false, false, 0},
    {400, "CreateLevel3_Sign5", "Ludora::Sprite", 99, F::B, 8510, -50, 0, false, false, 4},
    {403, "CreateLevel3_Cloud", "Cloud", 61, F::B, -604, -248, 0, false, false, 0},
    {408, "CreateLevel3_WingedShoes", "ShoeClass", 65, F::B, -1287, -466, 0.2f, false, false, 0},
    {412, "CreateLevel3_IceSkates", "ShoeClass", 64, F::B, -1291, -317, 0.2f, false, false, 0},
};

constexpr Effect kLevel3Effects[] = {
    {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov3201.png", 10, -1689, 869},
    {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -1689, 824},
    {"StarParticleSystem2", "StarParticleSystemClass2", "Star001.png", 6, -1420, 825},
    {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -1363, 825},
    {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -1365, 866},
    {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_13201.png", 2, -1418, 868},
    {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_33201.png", 3, -1417, 958},
    {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_43201.png", 3, -1420, 911},
    {"DeathParticleSystem", "DeathParticleSystemClass", "Star3201.png", 6, -1559, 825},
};

// The lever's six targets: three platforms slid aside, a wall, its platforms and spikes lowered.
constexpr Target kLevel3Targets[] = {
    {"SwitchG1", "LargePlatform1", {223, 0}, {11, 0}},     {"SwitchG1", "LargePlatform2", {446, 0}, {11, 0}},
    {"SwitchG1", "LargePlatform3", {669, 0}, {11, 0}},     {"SwitchG1", "BlockWall1", {0, -70}, {0, -0.55f}},
    {"SwitchG1", "SmallPlatform1", {0, -70}, {0, -0.55f}}, {"SwitchG1", "Spikes1", {0, -70}, {0, -0.55f}}};
constexpr V::ResetPass kLevel3Resets[] = {{R::TempPlatforms, 0}, {R::Crates}, {R::LeverTargets, 0, "SwitchG1"}};

const Level& Level3() {
    static const Level level = {
        .name = "Level3",
        .index = 5,
        .levelClass = "Level1",
        .sequence = SpriteSequence::Levels,
        .hudLayer = kScreenHud,
        .layer1 = {0.2f, {{-2700.0f, -1300.0f}, 24200, 3300, 100}},
        .layer2 = kWindowLayer2,
        .values = LevelValues::kLevel3,
        .levelNumber = 3,
        .hud = Level3Hud(),
        .hudOffGrid = {},
        .objects = 421,
        // The backgrounds, the checkpoints and the thirteen closing objects have no body.
        .forms = {{"A", 391}, {"B", 21}, {"E", 9}},
        .classes = {{"Ludora::Sprite", 220}, {"TempPlatform", 25}, {"Crate", 5}, {"Star", 52}, {"PlayerClass", 1},
                    {"ObjectClass", 19}, {"SwitchGeneric", 1}, {"Portal", 1}, {"Checkpoint", 6}, {"Spike", 73},
                    {"Spring", 2}, {"Cap", 1}, {"Cloud", 1}, {"ShoeClass", 5}, {"FeatherParticleSystemClass", 1},
                    {"JetstreamParticleSystemClass", 1}, {"StarParticleSystemClass2", 1},
                    {"FireworksParticleSystemClass", 1}, {"PortalParticleSystemClass", 1},
                    {"CrateDestroyParticleSystemClass", 3}, {"DeathParticleSystemClass", 1}},
        .typeIds = {{"-1", 9},  {"38", 1}, {"39", 71}, {"40", 5},  {"41", 52}, {"42", 61}, {"43", 25},
                    {"44", 1},  {"45", 54}, {"58", 1}, {"59", 1},  {"61", 1},  {"62", 1},  {"63", 1},
                    {"64", 1},  {"65", 1}, {"66", 1},  {"88", 6},  {"89", 2},  {"91", 1},  {"94", 45},
                    {"95", 4},  {"96", 69}, {"98", 2}, {"99", 5}},
        // The level's 52 stars, 6 checkpoints and the last number of each repeated name.
        .names = {{"Star", 52},          {"VerticalPlatform", 45}, {"BlockWall", 55}, {"BlockWall1", 6},
                  {"TempPlatform1", 24}, {"Crate", 5},             {"Checkpoint", 6}, {"Spikes", 64},
                  {"Spikes1", 5},        {"VSpikes", 4},           {"SmallPlatform", 61},
                  {"SmallPlatform1", 10}, {"LargePlatform", 51},   {"Spring1", 2}},
        .everyName = false,
        .stretches = kLevel3Stretches,
        .builders = {},
        .player = 6,
        .thickness = {{{6}, 8.0f}, {{113}, 16.0f}},  // the player and the lever
        // The crumbling platforms and the player.
        .massive = Join({{3, 6, 7}, Span(25, 40), Span(47, 50), Span(107, 109)}),
        .rectangles = Join({{1, 2}, Span(188, 193), Span(400, 412)}),
        .rectangleBodies = {},
        .idleUpdated = {6},
        .bodyCentreOnce = {},  // every builder of the level sets the centre once more before its body
        .playing = {175},
        .looping = Join({{6, 175}, Span(408, 412)}),
        .scaled = {{{1, 2}, {5.0f, 5.0f}}, {{403}, {1.0f, 0.5f}}},
        .translucent = {},
        .depths = kLevel3Depths,
        .checkpoints = kLevel3Checkpoints,
        .samples = kLevel3Samples,
        .effects = kLevel3Effects,
        .greyFireworks = true,
        .paused = {"Cloud", "Portal", "TempPlatform1", "SwitchG1"},
        .applies = {.springs = kSpring50, .cloudSigns = 5, .crumblingGroups = kCourseCrumbling,
                    .levers = {"SwitchG1"}, .leverTargets = kLevel3Targets, .resets = kLevel3Resets},
    };
    return level;
}

// ---- Level4

const Stretch kLevel4Stretches[] = {
    {1, 23, {{"BG", 2}, {"TempPlatform", 1}, {"TempPlatform1", 3}, {"Crate", 3}, {"Player", 1}, {"Star", 1},
             {"BlockWall", 12}}},
    {24, 55, {{"BlockWall", 16}, {"Crate", 8}, {"VerticalPlatform", 7}, {"TempPlatform1", 1}}},
    {56, 86, {{"TempPlatform1", 11}, {"VerticalPlatform", 20}}},
    {87, 116, {{"VerticalPlatform", 7}, {"ProxySpikesL1", 1}, {"ProxySpikesR1", 1}, {"Crate", 7}, {"BlockWall", 14}}},
    {117, 137, {{"BlockWall", 13}, {"VerticalPlatform", 5}, {"SwitchG1", 1}, {"SwitchG2", 1}, {"Crate", 1}}},
    {138, 158, {{"Crate", 2}, {"BlockWall", 2}, {"ProxySpikesL3", 1}, {"ProxySpikesR3", 1}, {"VerticalPlatform", 15}}},
    {159, 187, {{"VerticalPlatform", 6}, {"ProxySpikesL2", 1}, {"ProxySpikesR2", 1}, {"Crate", 2},
                {"TeleportPlatform1", 1}, {"TeleportPlatform2", 1}, {"TeleportPlatform3", 1},
                {"TeleportPlatform4", 1}, {"BlockWall", 9}, {"BlockWall2", 6}}},
    {188, 216, {{"BlockWall2", 1}, {"SwitchG3", 1}, {"Portal", 1}, {"BlockWall", 2}, {"Star", 24}}},
    {217, 245, {{"Star", 11}, {"BlockWall", 13}, {"VerticalPlatform", 5}}},
    {246, 274, {{"VerticalPlatform", 2}, {"Star", 26}, {"BlockWall", 1}}},
    {275, 302, {{"BlockWall", 6}, {"BlockWall1", 2}, {"Star", 11}, {"VerticalPlatform", 4}, {"Checkpoint", 5}}},
    {303, 329, {{"BlockWall", 14}, {"BlockWall2", 6}, {"LargePlatform", 7}}},
    // Platforms, spikes and springs interleave.
    {330, 471, {{"LargePlatform", 76}, {"LargePlatform1", 3}, {"LargePlatform2", 1}, {"SmallPlatform", 6},
                {"Spikes", 25}, {"Spikes1", 8}, {"Spring1", 2}, {"VSpikes", 11}, {"VSpikes1", 2}, {"VSpikes2", 8}}},
    {472, 479, {{"Cloud", 1}, {"Sign1", 1}, {"Sign2", 1}, {"Sign3", 1}, {"Sign4", 1}, {"Sign5", 1}, {"Cap", 1},
                {"ShoePoof", 1}}},
    {480, 484, {{"IceSkates", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1},
                {"HeavyShoes", 1}}},
};

// The layer's first and last builders before its effects; the last "BlockWall" and "BlockWall2".
constexpr Builder kLevel4Builders[] = {
    {1, "CreateLevel4_BG_1"},
    {316, "CreateLevel4_BlockWall_102"},
    {322, "CreateLevel4_BlockWall2_13"},
    {484, "CreateLevel4_HeavyShoes"},
};

constexpr DepthRun kLevel4Depths[] = {{2, -1000.0f}, {7, -0.4f}, {322, -0.3f}, {471, -0.2f},
                                      {479, 0.0f},   {484, 0.2f}, {493, 0.0f}};

constexpr Checkpoint kLevel4Checkpoints[] = {
    {295, -964, 140}, {296, 849, -326}, {297, 3373, -89}, {298, 5164, 183}, {299, 6667, -6}};

// A sample of rows; the cloud, the signs (sign n shows frame n - 1), the shoe puff and the shoes.
constexpr Sample kLevel4Samples[] = {
    {1, "CreateLevel4_BG_1", "Ludora::Sprite", 100, F::B, 1237, -150, -1000, false, false, 0},
    {2, "CreateLevel4_BG_2", "Ludora::Sprite", 100, F::B, 11236, -150, -1000, true, false, 0},
    {3, "CreateLevel4_TempPlatform", "TempPlatform", 43, F::A, -1466, 1009, -0.4f, false, false, 0},
    {6, "CreateLevel4_Player", "PlayerClass", 38, F::A, -915, 162, -0.4f, false, false, 0},
    {12, "CreateLevel4_Crate_2", "Crate", 40, F::A, -298, 58, -0.3f, false, false, 5},
    {49, "CreateLevel4_VerticalPlatform_2", "Ludora::Sprite", 94, F::A, 1900, -312, -0.3f, false, false, 1},
    {72, "CreateLevel4_TempPlatform1_15", "TempPlatform", 43, F::A, 2232, -584, -0.3f, false, false, 0},
    {95, "CreateLevel4_ProxySpikesR1", "ProximitySpikesRight", 101, F::A, 3134, 331, -0.3f, true, false, 0},
    {105, "CreateLevel4_Crate_16", "Crate", 40, F::A, 4438, -169, -0.3f, false, false, 4},
    {124, "CreateLevel4_SwitchG1", "SwitchGeneric", 91, F::A, 5148, -383, -0.3f, false, false, 0},
    {137, "CreateLevel4_Crate_19", "Crate", 40, F::A, 5982, 120, -0.3f, false, false, 4},
    {142, "CreateLevel4_ProxySpikesL3", "ProximitySpikesLeft", 101, F::A, 6476, 203, -0.3f, false, false, 0},
    {172, "CreateLevel4_TeleportPlatform4", "TeleportPlatform", 87, F::A, 8871, 65, -0.3f, false, false, 0},
    {177, "CreateLevel4_BlockWall2_1", "ObjectClass", 42, F::A, 9608, 72, -0.3f, true, false, 0},
    {190, "CreateLevel4_Portal", "Portal", 44, F::A, 9714, -471, -0.3f, false, false, 0},
    {240, "CreateLevel4_VerticalPlatform_65", "Ludora::Sprite", 94, F::A, 6599, 508, -0.3f, false, false, 1},
    {291, "CreateLevel4_Star_73", "Star", 41, F::A, 6239, 358, -0.3f, false, false, 0},
    {292, "CreateLevel4_BlockWall1_1", "ObjectClass", 42, F::A, 6044, 353, -0.3f, true, false, 0},
    {295, "CreateLevel4_Checkpoint_1", "Checkpoint", 88, F::B, -964, 140, -0.3f, false, false, 0},
    {299, "CreateLevel4_Checkpoint_5", "Checkpoint", 88, F::B, 6667, -6, -0.3f, false, false, 0},
    {329, "CreateLevel4_LargePlatform_7", "Ludora::Sprite", 45, F::A, 4581, -410, -0.2f, false, false, 0},
    {330, "CreateLevel4_LargePlatform_8", "Ludora::Sprite", 45, F::A, 4599, -234, -0.2f, false, false, 0},
    {341, "CreateLevel4_LargePlatform1_1", "ObjectClass", 45, F::A, 5230, -268, -0.2f, false, false, 0},
    {348, "CreateLevel4_SmallPlatform_1", "Ludora::Sprite", 39, F::A, 2725, -545, -0.2f, false, false, 0},
    {382, "CreateLevel4_VSpikes_3", "Spike", 95, F::A, 3330, 125, -0.2f, true, false, 0},
    {444, "CreateLevel4_LargePlatform_76", "Ludora::Sprite", 45, F::A, 499, -400, -0.2f, false, false, 3},
    {470, "CreateLevel4_Spikes_25", "Spike", 96, F::A, 1843, -539, -0.2f, false, true, 0},
    {471, "CreateLevel4_LargePlatform2", "ObjectClass", 45, F::A, 9505, 118, -0.2f, false, false, 0},
    {472, "CreateLevel4_Cloud", "Cloud", 61, F::B, -773, -111, 0, false, false, 0},
    {473, "CreateLevel4_Sign1", "Ludora::Sprite", 102, F::B, -784, 329, 0, false, false, 0},
    {474, "CreateLevel4_Sign2", "Ludora::Sprite", 102, F::B, 756, -97, 0, false, false, 1},
    {475, "CreateLevel4_Sign3", "Ludora::Sprite", 102, F::B, 3953, 78, 0, false, false, 2},
    {476, "CreateLevel4_Sign4", "Ludora::Sprite", 102, F::B, 5311, 376, 0, false, false, 3},
    {477, "CreateLevel4_Sign5", "Ludora::Sprite", 102, F::B, 6879, 188, 0, false, false, 4},
    {479, "CreateLevel4_ShoePoof", "Ludora::Sprite", 59, F::B, -1120, 997, 0, false, false, 0},
    {480, "CreateLevel4_IceSkates", "ShoeClass", 64, F::B, -1291, -317, 0.2f, false, false, 0},
    {481, "CreateLevel4_WingedShoes", "ShoeClass", 65, F::B, -1287, -466, 0.2f, false, false, 0},
    {482, "CreateLevel4_RunningShoes", "ShoeClass", 66, F::B, -1293, -40, 0.2f, false, false, 0},
    {483, "CreateLevel4_JetstreamShoes", "ShoeClass", 62, F::B, -1306, 120, 0.2f, false, false, 0},
    {484, "CreateLevel4_HeavyShoes", "ShoeClass", 63, F::B, -1289, -197, 0.2f, false, false, 0},
};

constexpr Effect kLevel4Effects[] = {
    {"StarParticleSystem2", "StarParticleSystemClass2", "Star002.png", 6, -978, 920},
    {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -921, 920},
    {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -923, 961},
    {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_13202.png", 2, -976, 963},
    {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_33202.png", 3, -975, 1053},
    {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_43202.png", 3, -978, 1006},
    {"DeathParticleSystem", "DeathParticleSystemClass", "Star3202.png", 6, -1117, 920},
    {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov3202.png", 10, -1247, 964},
    {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -1247, 919},
};

// Every pad sends the player to one place.
constexpr V::Teleport kLevel4Teleports[] = {
    {"TeleportPlatform1", {6688, 24}, 1, 8, false}, {"TeleportPlatform2", {6688, 24}, 1, 8, false},
    {"TeleportPlatform3", {6688, 24}, 1, 8, false}, {"TeleportPlatform4", {6688, 24}, 1, 8, false}};
constexpr Target kLevel4Targets[] = {
    {"SwitchG1", "LargePlatform1", {223, 0}, {10.5f, 0}}, {"SwitchG1", "Spikes1", {0, -165}, {0, -5}},
    {"SwitchG2", "BlockWall1", {0, -165}, {0, -5}},       {"SwitchG2", "VSpikes1", {0, -165}, {0, -5}},
    {"SwitchG3", "LargePlatform2", {223, 0}, {10.5f, 0}}, {"SwitchG3", "VSpikes2", {0, -165}, {0, -5}},
    {"SwitchG3", "BlockWall2", {0, -165}, {0, -5}}};
constexpr V::ResetPass kLevel4Resets[] = {{R::TempPlatforms, 0},           {R::Crates},
                                          {R::LeverTargets, 0, "SwitchG1"}, {R::LeverTargets, 0, "SwitchG2"},
                                          {R::LeverTargets, 0, "SwitchG3"}};

const Level& Level4() {
    static const Level level = {
        .name = "Level4",
        .index = 6,
        .levelClass = "Level1",
        .sequence = SpriteSequence::Levels,
        .hudLayer = kCourseHud,
        .layer1 = {0.2f, {{-5629.0f, -1650.0f}, 24000, 3000, 100}},
        .layer2 = kWindowLayer2,
        .values = LevelValues::kLevel4,
        .levelNumber = 4,
        .hud = Level4To6Hud(),
        .hudOffGrid = {},
        .objects = 493,
        .forms = {{"A", 464}, {"B", 20}, {"E", 9}},
        // Plain sprites: backdrops and walls (1-23), walls and platform pieces (24-116), walls, large
        // platforms and platform pieces (117-329), platforms (330-471), the signs and the shoe puff.
        .classes = {{"Ludora::Sprite", 14 + 23 + 20 + 21 + (60 + 7 + 37) + (76 + 6) + 6},
                    {"PlayerClass", 1},
                    {"TempPlatform", 16},
                    {"Crate", 23},
                    {"Star", 73},
                    {"ProximitySpikesLeft", 3},
                    {"ProximitySpikesRight", 3},
                    {"ObjectClass", 15 + 4},
                    {"Portal", 1},
                    {"TeleportPlatform", 4},
                    {"Checkpoint", 5},
                    {"SwitchGeneric", 3},
                    {"Spike", 54},
                    {"Spring", 2},
                    {"Cloud", 1},
                    {"Cap", 1},
                    {"ShoeClass", 5},
                    {"StarParticleSystemClass2", 1},
                    {"FireworksParticleSystemClass", 1},
                    {"PortalParticleSystemClass", 1},
                    {"CrateDestroyParticleSystemClass", 3},
                    {"DeathParticleSystemClass", 1},
                    {"FeatherParticleSystemClass", 1},
                    {"JetstreamParticleSystemClass", 1}},
        .typeIds = {{"-1", 9},  {"38", 1}, {"39", 6},   {"40", 23}, {"41", 73}, {"42", 117}, {"43", 16},
                    {"44", 1},  {"45", 87}, {"58", 1},  {"59", 1},  {"61", 1},  {"62", 1},   {"63", 1},
                    {"64", 1},  {"65", 1}, {"66", 1},   {"87", 4},  {"88", 5},  {"89", 2},   {"91", 3},
                    {"94", 71}, {"95", 21}, {"96", 33}, {"100", 2}, {"101", 6}, {"102", 5}},
        .names = {{"BG", 2}, {"TempPlatform", 1}, {"TempPlatform1", 15}, {"Crate", 23}, {"Player", 1}, {"Star", 73},
                  {"BlockWall", 102}, {"BlockWall1", 2}, {"BlockWall2", 13}, {"VerticalPlatform", 71},
                  {"ProxySpikesL1", 1}, {"ProxySpikesR1", 1}, {"ProxySpikesL2", 1}, {"ProxySpikesR2", 1},
                  {"ProxySpikesL3", 1}, {"ProxySpikesR3", 1}, {"SwitchG1", 1}, {"SwitchG2", 1}, {"SwitchG3", 1},
                  {"TeleportPlatform1", 1}, {"TeleportPlatform2", 1}, {"TeleportPlatform3", 1},
                  {"TeleportPlatform4", 1}, {"Portal", 1}, {"Checkpoint", 5}, {"LargePlatform", 83},
                  {"LargePlatform1", 3}, {"LargePlatform2", 1}, {"SmallPlatform", 6}, {"Spikes", 25}, {"Spikes1", 8},
                  {"VSpikes", 11}, {"VSpikes1", 2}, {"VSpikes2", 8}, {"Spring1", 2}, {"Cloud", 1}, {"Sign1", 1},
                  {"Sign2", 1}, {"Sign3", 1}, {"Sign4", 1}, {"Sign5", 1}, {"Cap", 1}, {"ShoePoof", 1},
                  {"IceSkates", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1}, {"HeavyShoes", 1},
                  {"StarParticleSystem2", 1}, {"FireworksParticleSystem", 1}, {"PortalParticleSystem", 1},
                  {"CrateDestroyParticleSystem_1", 1}, {"CrateDestroyParticleSystem_2", 1},
                  {"CrateDestroyParticleSystem_3", 1}, {"DeathParticleSystem", 1}, {"FeatherParticleSystem", 1},
                  {"JetstreamParticleSystem", 1}},
        .everyName = true,
        .stretches = kLevel4Stretches,
        .builders = kLevel4Builders,
        .player = 6,
        .thickness = {{{6}, 8.0f}, {{124, 136, 189}, 16.0f}},  // the player and the levers
        // The player, "TempPlatform" and the fifteen "TempPlatform1".
        .massive = Join({{3, 4, 6, 10, 11}, Span(55, 60), Span(67, 72)}),
        // The backdrops, the checkpoints and the props and shoes of the closing stretch.
        .rectangles = Join({{1, 2}, Span(295, 299), Span(472, 484)}),
        .rectangleBodies = {},
        .idleUpdated = {6},
        // The closing stretch's platforms, spikes and springs add their body without a second centre.
        .bodyCentreOnce = Span(330, 471),
        .playing = {190},
        .looping = Join({{6, 190}, Span(480, 484)}),  // the player, the portal and the shoes
        .scaled = {{{1, 2}, {5.0f, 5.0f}}},
        .translucent = {},
        .depths = kLevel4Depths,
        .checkpoints = kLevel4Checkpoints,
        .samples = kLevel4Samples,
        .effects = kLevel4Effects,
        .greyFireworks = true,
        .paused = {"Cloud", "Portal", "TempPlatform1", "TeleportPlatform1", "TeleportPlatform2", "TeleportPlatform3",
                   "TeleportPlatform4", "SwitchG1", "SwitchG2", "SwitchG3", "ProxySpikesL1", "ProxySpikesL2",
                   "ProxySpikesL3", "ProxySpikesR1", "ProxySpikesR2", "ProxySpikesR3"},
        .applies = {.springs = kSpring50, .cloudSigns = 5, .crumblingGroups = kCourseCrumbling,
                    .teleports = kLevel4Teleports, .levers = {"SwitchG1", "SwitchG2", "SwitchG3"},
                    .leverTargets = kLevel4Targets, .closingSpikes = std::span(kClosingPairs).first(3),
                    .resets = kLevel4Resets},
    };
    return level;
}

// ---- Level5

const Stretch kLevel5Stretches[] = {
    {1, 36, {{"BG", 2}, {"TempPlatform1", 1}, {"Crate", 1}, {"Star", 10}, {"Player", 1}, {"TempPlatform", 1},
             {"BlockWall", 18}, {"Portal", 1}, {"Checkpoint", 1}}},
    {37, 71, {{"BlockWall", 29}, {"VerticalPlatform", 4}, {"Crate", 2}}},
    {72, 106, {{"BlockWall", 31}, {"Crate", 4}}},
    {107, 137, {{"BlockWall", 17}, {"VerticalPlatform", 10}, {"ProxySpikesL1", 1}, {"ProxySpikesR1", 1},
                {"ProxySpikesL2", 1}, {"ProxySpikesR2", 1}}},
    {138, 162, {{"BlockWall", 20}, {"TempPlatform1", 3}, {"Checkpoint", 2}}},
    {163, 187, {{"Checkpoint", 3}, {"Star", 22}}},
    {188, 218, {{"Star", 23}, {"BlockWall", 6}, {"Checkpoint", 2}}},
    {219, 249, {{"BlockWall", 10}, {"LargePlatform", 19}, {"SmallPlatform", 1}, {"Spikes", 1}}},
    {250, 280, {{"Spikes", 11}, {"LargePlatform", 14}, {"SmallPlatform", 6}}},
    {281, 311, {{"Spikes", 12}, {"LargePlatform", 14}, {"SmallPlatform", 2}, {"Spring1", 1}, {"VSpikes", 2}}},
    {312, 342, {{"LargePlatform", 14}, {"SmallPlatform", 2}, {"Spikes", 14}, {"VSpikes", 1}}},
    {343, 370, {{"LargePlatform", 7}, {"Spring1", 3}, {"Spikes", 2}, {"SmallPlatform", 1}, {"Sign1", 1},
                {"Sign2", 1}, {"Sign3", 1}, {"Sign4", 1}, {"Sign5", 1}, {"Sign6", 1}, {"Sign7", 1}, {"Cloud", 1},
                {"Cap", 1}, {"ShoePoof", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1},
                {"HeavyShoes", 1}, {"IceSkates", 1}}},
};

// The first builder, the boundaries of the creator's runs and the last builder before the effects.
constexpr Builder kLevel5Builders[] = {
    {1, "CreateLevel5_BG_1"},               {137, "CreateLevel5_BlockWall_95"},
    {138, "CreateLevel5_BlockWall_96"},     {162, "CreateLevel5_Checkpoint_3"},
    {163, "CreateLevel5_Checkpoint_4"},     {187, "CreateLevel5_Star_32"},
    {188, "CreateLevel5_Star_33"},          {218, "CreateLevel5_BlockWall_121"},
    {219, "CreateLevel5_BlockWall_122"},    {249, "CreateLevel5_LargePlatform_19"},
    {250, "CreateLevel5_Spikes_2"},         {280, "CreateLevel5_LargePlatform_33"},
    {281, "CreateLevel5_Spikes_13"},        {311, "CreateLevel5_VSpikes_2"},
    {312, "CreateLevel5_LargePlatform_48"}, {342, "CreateLevel5_Spikes_38"},
    {343, "CreateLevel5_Spring1_2"},        {370, "CreateLevel5_IceSkates"},
};

constexpr DepthRun kLevel5Depths[] = {{2, -1000.0f}, {7, -0.4f}, {228, -0.3f}, {355, -0.2f},
                                      {365, 0.0f},   {370, 0.2f}, {379, 0.0f}};

constexpr Checkpoint kLevel5Checkpoints[] = {{26, -969, -173},  {161, 1773, -437}, {162, 3632, -98},
                                             {163, 4327, -421}, {164, 5469, -422}, {165, 6342, -424},
                                             {210, 8101, 165},  {211, 8974, -327}};

constexpr Sample kLevel5Samples[] = {
    {1, "CreateLevel5_BG_1", "Ludora::Sprite", 103, F::B, 1629, -33, -1000, false, false, 0},
    {2, "CreateLevel5_BG_2", "Ludora::Sprite", 103, F::B, 11628, -33, -1000, true, false, 0},
    {3, "CreateLevel5_TempPlatform1_1", "TempPlatform", 43, F::A, -1576, 651, -0.4f, false, false, 0},
    {6, "CreateLevel5_Player", "PlayerClass", 38, F::A, -917, -152, -0.4f, false, false, 0},
    {7, "CreateLevel5_TempPlatform", "TempPlatform", 43, F::A, -1573, 693, -0.4f, false, false, 0},
    {16, "CreateLevel5_Portal", "Portal", 44, F::A, 10523, -130, -0.3f, false, false, 0},
    {26, "CreateLevel5_Checkpoint_1", "Checkpoint", 88, F::B, -969, -173, -0.3f, false, false, 0},
    {61, "CreateLevel5_VerticalPlatform_1", "Ludora::Sprite", 94, F::A, 2347, -479, -0.3f, false, false, 1},
    {66, "CreateLevel5_Crate_2", "Crate", 40, F::A, 2799, -201, -0.3f, false, false, 5},
    {74, "CreateLevel5_Crate_4", "Crate", 40, F::A, 3095, -201, -0.3f, false, false, 5},
    {106, "CreateLevel5_BlockWall_78", "Ludora::Sprite", 42, F::A, 3955, -206, -0.3f, true, false, 0},
    {108, "CreateLevel5_ProxySpikesL1", "ProximitySpikesLeft", 101, F::A, 4553, -467, -0.3f, false, false, 0},
    {109, "CreateLevel5_ProxySpikesR1", "ProximitySpikesRight", 101, F::A, 4873, -467, -0.3f, true, false, 0},
    {112, "CreateLevel5_VerticalPlatform_5", "Ludora::Sprite", 94, F::A, 5735, -464, -0.3f, false, false, 1},
    {137, "CreateLevel5_BlockWall_95", "Ludora::Sprite", 42, F::A, 6144, -395, -0.3f, true, false, 0},
    {138, "CreateLevel5_BlockWall_96", "Ludora::Sprite", 42, F::A, 6144, -466, -0.3f, true, false, 0},
    {141, "CreateLevel5_TempPlatform1_2", "TempPlatform", 43, F::A, 7143, -295, -0.3f, false, false, 0},
    {187, "CreateLevel5_Star_32", "Star", 41, F::A, 5631, -123, -0.3f, false, false, 0},
    {188, "CreateLevel5_Star_33", "Star", 41, F::A, 5629, -1, -0.3f, false, false, 0},
    {211, "CreateLevel5_Checkpoint_8", "Checkpoint", 88, F::B, 8974, -327, -0.3f, false, false, 0},
    {228, "CreateLevel5_BlockWall_131", "Ludora::Sprite", 42, F::A, 10614, 108, -0.3f, false, false, 0},
    {249, "CreateLevel5_LargePlatform_19", "Ludora::Sprite", 45, F::A, 8525, 91, -0.2f, false, false, 0},
    {250, "CreateLevel5_Spikes_2", "Spike", 96, F::A, 4130, -154, -0.2f, false, false, 0},
    {302, "CreateLevel5_Spikes_21", "Spike", 96, F::A, 4622, -334, -0.2f, false, true, 0},
    {307, "CreateLevel5_Spring1_1", "Spring", 89, F::A, 731, -547, -0.2f, false, false, 0},
    {342, "CreateLevel5_Spikes_38", "Spike", 96, F::A, 1691, -581, -0.2f, false, false, 0},
    {353, "CreateLevel5_SmallPlatform_12", "Ludora::Sprite", 39, F::A, -554, -62, -0.2f, false, false, 0},
    {362, "CreateLevel5_Sign7", "Ludora::Sprite", 104, F::B, 9169, -119, 0, false, false, 6},
    {363, "CreateLevel5_Cloud", "Cloud", 61, F::B, -1001, 214, 0, false, false, 0},
    {365, "CreateLevel5_ShoePoof", "Ludora::Sprite", 59, F::B, -1191, 801, 0, false, false, 0},
    {370, "CreateLevel5_IceSkates", "ShoeClass", 64, F::B, -1291, -317, 0.2f, false, false, 0},
};

constexpr Effect kLevel5Effects[] = {
    {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -932, 699},
    {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -934, 740},
    {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_132020.png", 2, -987, 742},
    {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_332020.png", 3, -986, 832},
    {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_432020.png", 3, -989, 785},
    {"DeathParticleSystem", "DeathParticleSystemClass", "Star32020.png", 6, -1128, 699},
    {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov32020.png", 10, -1258, 743},
    {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -1258, 698},
    {"StarParticleSystem2", "StarParticleSystemClass2", "Star0020.png", 6, -989, 699},
};

constexpr V::Spring kLevel5Springs[] = {{"Spring1", 45, 0}};
constexpr V::ResetPass kLevel5Resets[] = {{R::TempPlatforms, 0}, {R::Crates}};

const Level& Level5() {
    static const Level level = {
        .name = "Level5",
        .index = 7,
        .levelClass = "Level1",
        .sequence = SpriteSequence::Levels,
        .hudLayer = kCourseHud,
        .layer1 = {0.2f, {{-5629.0f, -1650.0f}, 24000, 3000, 100}},
        .layer2 = kWindowLayer2,
        .values = LevelValues::kLevel5,
        .levelNumber = 5,
        .hud = Level4To6Hud(),
        .hudOffGrid = {},
        .objects = 379,
        .forms = {{"A", 134 + 211}, {"B", 3 + 22}, {"E", 9}},  // up to position 137, the rest, the effects
        .classes = {{"Ludora::Sprite", 2 + 131 + 14 + 12 + 68 + 7 + 1},
                    {"TempPlatform", 5},
                    {"Crate", 7},
                    {"Star", 55},
                    {"PlayerClass", 1},
                    {"Portal", 1},
                    {"Checkpoint", 8},
                    {"ProximitySpikesLeft", 2},
                    {"ProximitySpikesRight", 2},
                    {"Spike", 43},
                    {"Spring", 4},
                    {"Cloud", 1},
                    {"Cap", 1},
                    {"ShoeClass", 5},
                    {"FireworksParticleSystemClass", 1},
                    {"PortalParticleSystemClass", 1},
                    {"CrateDestroyParticleSystemClass", 3},
                    {"DeathParticleSystemClass", 1},
                    {"FeatherParticleSystemClass", 1},
                    {"JetstreamParticleSystemClass", 1},
                    {"StarParticleSystemClass2", 1}},
        .typeIds = {{"-1", 9},  {"38", 1}, {"39", 12}, {"40", 7},  {"41", 55}, {"42", 131}, {"43", 5},
                    {"44", 1},  {"45", 68}, {"58", 1}, {"59", 1},  {"61", 1},  {"62", 1},   {"63", 1},
                    {"64", 1},  {"65", 1}, {"66", 1},  {"88", 8},  {"89", 4},  {"94", 14},  {"95", 3},
                    {"96", 40}, {"101", 4}, {"103", 2}, {"104", 7}},
        .names = {{"BG", 2}, {"TempPlatform1", 4}, {"TempPlatform", 1}, {"Crate", 7}, {"Star", 55}, {"Player", 1},
                  {"BlockWall", 131}, {"Portal", 1}, {"Checkpoint", 8}, {"VerticalPlatform", 14}, {"ProxySpikesL1", 1},
                  {"ProxySpikesR1", 1}, {"ProxySpikesL2", 1}, {"ProxySpikesR2", 1}, {"SmallPlatform", 12},
                  {"LargePlatform", 68}, {"Spikes", 40}, {"VSpikes", 3}, {"Spring1", 4}, {"Sign1", 1}, {"Sign2", 1},
                  {"Sign3", 1}, {"Sign4", 1}, {"Sign5", 1}, {"Sign6", 1}, {"Sign7", 1}, {"Cloud", 1}, {"Cap", 1},
                  {"ShoePoof", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1}, {"HeavyShoes", 1},
                  {"IceSkates", 1}, {"FireworksParticleSystem", 1}, {"PortalParticleSystem", 1},
                  {"CrateDestroyParticleSystem_1", 1}, {"CrateDestroyParticleSystem_2", 1},
                  {"CrateDestroyParticleSystem_3", 1}, {"DeathParticleSystem", 1}, {"FeatherParticleSystem", 1},
                  {"JetstreamParticleSystem", 1}, {"StarParticleSystem2", 1}},
        .everyName = true,
        .stretches = kLevel5Stretches,
        .builders = kLevel5Builders,
        .player = 6,
        .thickness = {{{6}, 8.0f}},
        .massive = {3, 6, 7, 141, 142, 143},
        // The backdrops, the checkpoints, the signs, the cloud, the cap, the puff, the shoes.
        .rectangles = Join({{1, 2, 26}, Span(161, 165), {210, 211}, Span(356, 370)}),
        .rectangleBodies = {},
        .idleUpdated = {6},
        .bodyCentreOnce = {},
        .playing = {16},
        .looping = Join({{6, 16}, Span(366, 370)}),
        .scaled = {{{1, 2}, {5.0f, 5.0f}}},
        .translucent = {},
        .depths = kLevel5Depths,
        .checkpoints = kLevel5Checkpoints,
        .samples = kLevel5Samples,
        .effects = kLevel5Effects,
        .greyFireworks = false,  // every effect of the level shares the rest of its values, the fireworks' too
        .paused = {"Cloud", "Portal", "TempPlatform1", "ProxySpikesL1", "ProxySpikesL2", "ProxySpikesR1",
                   "ProxySpikesR2"},
        .applies = {.springs = kLevel5Springs, .cloudSigns = 7, .crumblingGroups = kCourseCrumbling,
                    .closingSpikes = std::span(kClosingPairs).first(2), .resets = kLevel5Resets},
    };
    return level;
}

// ---- Level6

const Stretch kLevel6Stretches[] = {
    {1, 15, {{"BG", 2}, {"TempPlatform1", 1}, {"Crate", 1}, {"Star", 1}, {"Player", 1}, {"TempPlatform", 1},
             {"BlockWall", 2}, {"Portal", 1}, {"Checkpoint", 1}, {"VerticalPlatform1", 3}, {"SwitchG1", 1}}},
    {16, 45, {{"SwitchG2", 1}, {"VerticalPlatform2", 3}, {"BlockWall", 22}, {"SwitchG3", 1}, {"BlockWall1", 3}}},
    {46, 70, {{"ProxySpikesL1", 1}, {"ProxySpikesR1", 1}, {"VerticalPlatform", 13}, {"TempPlatform1", 1},
              {"BlockWall", 3}, {"ProxySpikesL2", 1}, {"ProxySpikesR2", 1}, {"ProxySpikesL3", 1},
              {"ProxySpikesR3", 1}, {"ProxySpikesL4", 1}, {"ProxySpikesR4", 1}}},
    {71, 92, {{"VerticalPlatform", 13}, {"BlockWall", 9}}},
    {93, 112, {{"HMP1", 1}, {"TempPlatform1", 19}}},
    {113, 140, {{"BlockWall", 23}, {"TempPlatform1", 5}}},
    {141, 165, {{"BlockWall", 6}, {"Checkpoint", 5}, {"Star", 14}}},
    {166, 191, {{"Star", 26}}},
    {192, 216, {{"Star", 14}, {"VerticalPlatform1", 1}, {"BlockWall", 10}}},
    {217, 241, {{"BlockWall", 11}, {"VSpikes", 5}, {"SmallPlatform", 2}, {"Spikes", 3}, {"LargePlatform", 2},
                {"VSpikes1", 2}}},
    {242, 266, {{"LargePlatform", 12}, {"SmallPlatform", 2}, {"Spikes", 6}, {"VSpikes", 4}, {"VSpikes1", 1}}},
    {267, 292, {{"Spikes", 20}, {"LargePlatform", 6}}},
    {293, 317, {{"Spikes", 9}, {"VSpikes", 9}, {"LargePlatform", 6}, {"LargePlatform1", 1}}},
    {318, 342, {{"LargePlatform", 11}, {"LargePlatform2", 1}, {"SmallPlatform", 2}, {"VSpikes", 2}, {"Spikes", 9}}},
    {343, 369, {{"LargePlatform", 15}, {"Spikes", 10}, {"VSpikes", 2}}},
    {370, 378, {{"Cloud", 1}, {"Cap", 1}, {"ShoePoof", 1}, {"Sign1", 1}, {"HeavyShoes", 1}, {"IceSkates", 1},
                {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1}}},
};

// Where the counters of the tables' runs end.
constexpr Builder kLevel6Builders[] = {
    {14, "CreateLevel6_VerticalPlatform1_3"}, {45, "CreateLevel6_BlockWall_24"},
    {61, "CreateLevel6_VerticalPlatform_13"}, {112, "CreateLevel6_TempPlatform1_21"},
    {140, "CreateLevel6_BlockWall_59"},       {151, "CreateLevel6_Checkpoint_6"},
    {191, "CreateLevel6_Star_41"},            {205, "CreateLevel6_Star_55"},
    {342, "CreateLevel6_LargePlatform_37"},   {367, "CreateLevel6_LargePlatform_52"},
    {364, "CreateLevel6_Spikes_57"},          {369, "CreateLevel6_VSpikes_22"},
    {378, "CreateLevel6_JetstreamShoes"},     {387, "CreateLevel6_FeatherParticleSystem"},
};

// Far back, the start area, the walls and blocks, the platforms and spikes, props, shoes, effects.
constexpr DepthRun kLevel6Depths[] = {{2, -1000.0f}, {7, -0.4f}, {227, -0.3f}, {369, -0.2f},
                                      {373, 0.0f},   {378, 0.2f}, {387, 0.0f}};

// The first beside the player's start.
constexpr Checkpoint kLevel6Checkpoints[] = {{10, -982, -462},  {147, 767, -68},  {148, 2898, -526},
                                             {149, 4007, 27},   {150, 6474, 476}, {151, 9200, 824}};

// One or more rows from every table of the layer; the props and the shoes.
constexpr Sample kLevel6Samples[] = {
    {1, "CreateLevel6_BG_1", "Ludora::Sprite", 105, F::B, 1850, 200, -1000, false, false, 0},
    {2, "CreateLevel6_BG_2", "Ludora::Sprite", 105, F::B, 11849, 200, -1000, true, false, 0},
    {4, "CreateLevel6_Crate", "Crate", 40, F::A, -1394, 872, -0.4f, false, false, 0},
    {6, "CreateLevel6_Player", "PlayerClass", 38, F::A, -930, -441, -0.4f, false, false, 0},
    {7, "CreateLevel6_TempPlatform", "TempPlatform", 43, F::A, -1403, 830, -0.4f, false, false, 0},
    {9, "CreateLevel6_Portal", "Portal", 44, F::A, 9935, 467, -0.3f, false, false, 0},
    {10, "CreateLevel6_Checkpoint_1", "Checkpoint", 88, F::B, -982, -462, -0.3f, false, false, 0},
    {12, "CreateLevel6_VerticalPlatform1_1", "ObjectClass", 94, F::A, 716, -516, -0.3f, false, false, 1},
    {17, "CreateLevel6_VerticalPlatform2_1", "ObjectClass", 94, F::A, 498, -116, -0.3f, false, false, 0},
    {25, "CreateLevel6_BlockWall1_3", "ObjectClass", 42, F::A, 2430, -95, -0.3f, true, false, 0},
    {45, "CreateLevel6_BlockWall_24", "Ludora::Sprite", 42, F::A, 3183, -371, -0.3f, true, false, 0},
    {56, "CreateLevel6_TempPlatform1_2", "TempPlatform", 43, F::A, 3764, -236, -0.3f, false, false, 0},
    {61, "CreateLevel6_VerticalPlatform_13", "Ludora::Sprite", 94, F::A, 3955, -73, -0.3f, false, false, 1},
    {89, "CreateLevel6_VerticalPlatform_26", "Ludora::Sprite", 94, F::A, 5346, 282, -0.3f, false, false, 1},
    {93, "CreateLevel6_HMP1", "HMP", 84, F::A, 5854, 342, -0.3f, false, false, 0},
    {112, "CreateLevel6_TempPlatform1_21", "TempPlatform", 43, F::A, 8923, 546, -0.3f, false, false, 0},
    {131, "CreateLevel6_BlockWall_55", "Ludora::Sprite", 42, F::A, 9408, 800, -0.3f, true, false, 0},
    {137, "CreateLevel6_TempPlatform1_26", "TempPlatform", 43, F::A, 9833, 167, -0.3f, false, false, 0},
    {146, "CreateLevel6_BlockWall_65", "Ludora::Sprite", 42, F::A, -1023, -434, -0.3f, false, false, 0},
    {151, "CreateLevel6_Checkpoint_6", "Checkpoint", 88, F::B, 9200, 824, -0.3f, false, false, 0},
    {177, "CreateLevel6_Star_27", "Star", 41, F::A, 3864, -37, -0.3f, false, false, 0},
    {205, "CreateLevel6_Star_55", "Star", 41, F::A, 10143, 402, -0.3f, false, false, 0},
    {206, "CreateLevel6_VerticalPlatform1_4", "ObjectClass", 94, F::A, 716, -590, -0.3f, false, false, 1},
    {232, "CreateLevel6_VSpikes_5", "Spike", 95, F::A, 9218, 584, -0.2f, true, false, 0},
    {240, "CreateLevel6_VSpikes1_2", "Spike", 95, F::A, 2412, 21, -0.2f, true, false, 0},
    {253, "CreateLevel6_VSpikes1_3", "Spike", 95, F::A, 2412, -100, -0.2f, true, false, 0},
    {258, "CreateLevel6_SmallPlatform_4", "Ludora::Sprite", 39, F::A, 9269, 412, -0.2f, false, false, 0},
    {273, "CreateLevel6_LargePlatform_15", "Ludora::Sprite", 45, F::A, 8725, 611, -0.2f, false, false, 0},
    {292, "CreateLevel6_Spikes_29", "Spike", 96, F::A, -220, -476, -0.2f, false, true, 0},
    {308, "CreateLevel6_LargePlatform1", "ObjectClass", 45, F::A, -474, -536, -0.2f, false, false, 0},
    {335, "CreateLevel6_LargePlatform2", "ObjectClass", 45, F::A, -474, -536, -0.2f, false, false, 0},
    {340, "CreateLevel6_Spikes_47", "Spike", 96, F::A, 2606, -415, -0.2f, false, false, 0},
    {343, "CreateLevel6_LargePlatform_38", "Ludora::Sprite", 45, F::A, 3201, -600, -0.2f, false, false, 0},
    {355, "CreateLevel6_Spikes_53", "Spike", 96, F::A, 3509, -543, -0.2f, false, true, 0},
    {369, "CreateLevel6_VSpikes_22", "Spike", 95, F::A, 9218, 521, -0.2f, true, false, 0},
    {370, "CreateLevel6_Cloud", "Cloud", 61, F::B, -763, -52, 0, false, false, 0},
    {371, "CreateLevel6_Cap", "Cap", 58, F::B, -1192, 87, 0, false, false, 0},
    {372, "CreateLevel6_ShoePoof", "Ludora::Sprite", 59, F::B, -1489, 786, 0, false, false, 0},
    {373, "CreateLevel6_Sign1", "Ludora::Sprite", 106, F::B, -832, -269, 0, false, false, 0},
    {374, "CreateLevel6_HeavyShoes", "ShoeClass", 63, F::B, -1289, -197, 0.2f, false, false, 0},
    {375, "CreateLevel6_IceSkates", "ShoeClass", 64, F::B, -1291, -317, 0.2f, false, false, 0},
    {376, "CreateLevel6_WingedShoes", "ShoeClass", 65, F::B, -1287, -466, 0.2f, false, false, 0},
    {377, "CreateLevel6_RunningShoes", "ShoeClass", 66, F::B, -1293, -40, 0.2f, false, false, 0},
    {378, "CreateLevel6_JetstreamShoes", "ShoeClass", 62, F::B, -1306, 120, 0.2f, false, false, 0},
};

constexpr Effect kLevel6Effects[] = {
    {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -1258, 698},
    {"StarParticleSystem2", "StarParticleSystemClass2", "Star00200.png", 6, -989, 699},
    {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -932, 699},
    {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -934, 740},
    {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_1320200.png", 2, -987, 742},
    {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_3320200.png", 3, -986, 832},
    {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_4320200.png", 3, -989, 785},
    {"DeathParticleSystem", "DeathParticleSystemClass", "Star320200.png", 6, -1128, 699},
    {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov320200.png", 10, -1258, 743},
};

constexpr Target kLevel6Targets[] = {
    {"SwitchG1", "LargePlatform1", {223, 0}, {10.5f, 0}}, {"SwitchG1", "LargePlatform2", {446, 0}, {10.5f, 0}},
    {"SwitchG2", "VerticalPlatform1", {0, 200}, {0, 5}},  {"SwitchG2", "VerticalPlatform2", {0, -170}, {0, -5}},
    {"SwitchG3", "VSpikes1", {0, -165}, {0, -5}},         {"SwitchG3", "BlockWall1", {0, -165}, {0, -5}}};
constexpr V::ResetPass kLevel6Resets[] = {{R::TempPlatforms, 0},           {R::Crates},
                                          {R::LeverTargets, 0, "SwitchG1"}, {R::LeverTargets, 0, "SwitchG2"},
                                          {R::LeverTargets, 0, "SwitchG3"}, {R::MovingPlatform, 0, "HMP1"}};

const Level& Level6() {
    static const Level level = {
        .name = "Level6",
        .index = 8,
        .levelClass = "Level1",
        .sequence = SpriteSequence::Levels,
        .hudLayer = kScreenHud,
        .layer1 = {0.2f, {{-3150.0f, -1300.0f}, 19999, 3000, 100}},
        .layer2 = kWindowLayer2,
        .values = LevelValues::kLevel6,
        .levelNumber = 6,
        .hud = Level4To6Hud(),
        .hudOffGrid = {70},  // the star effect, on the top edge of the screens' grid; it collides with nothing
        .objects = 387,
        .forms = {{"A", 361}, {"B", 17}, {"E", 9}},
        .classes = {{"Ludora::Sprite", 174}, {"Spike", 82}, {"Star", 55}, {"TempPlatform", 27}, {"ObjectClass", 12},
                    {"Checkpoint", 6}, {"ShoeClass", 5}, {"ProximitySpikesLeft", 4}, {"ProximitySpikesRight", 4},
                    {"SwitchGeneric", 3}, {"Crate", 1}, {"PlayerClass", 1}, {"Portal", 1}, {"HMP", 1},
                    {"Cloud", 1}, {"Cap", 1}, {"JetstreamParticleSystemClass", 1},
                    {"StarParticleSystemClass2", 1}, {"FireworksParticleSystemClass", 1},
                    {"PortalParticleSystemClass", 1}, {"CrateDestroyParticleSystemClass", 3},
                    {"DeathParticleSystemClass", 1}, {"FeatherParticleSystemClass", 1}},
        // Every builder of the start area's archetypes uses their sets: 55 stars, 89 walls, 27 crumbling
        // platforms, 33 vertical-platform blocks, 6 checkpoints and 3 levers.
        .typeIds = {{"41", 55}, {"42", 89}, {"43", 27}, {"94", 33}, {"88", 6},  {"91", 3},  {"45", 54},
                    {"96", 57}, {"95", 25}, {"39", 6},  {"105", 2}, {"38", 1},  {"40", 1},  {"44", 1},
                    {"84", 1},  {"101", 8}, {"58", 1},  {"59", 1},  {"61", 1},  {"106", 1}, {"62", 1},
                    {"63", 1},  {"64", 1},  {"65", 1},  {"66", 1},  {"-1", 9}},
        .names = {{"BG", 2}, {"Player", 1}, {"Crate", 1}, {"Portal", 1}, {"Checkpoint", 6}, {"Star", 55},
                  {"TempPlatform", 1}, {"TempPlatform1", 26}, {"HMP1", 1},
                  {"BlockWall", 86}, {"BlockWall1", 3},
                  {"VerticalPlatform", 26}, {"VerticalPlatform1", 4}, {"VerticalPlatform2", 3},
                  {"LargePlatform", 52}, {"LargePlatform1", 1}, {"LargePlatform2", 1}, {"SmallPlatform", 6},
                  {"Spikes", 57}, {"VSpikes", 22}, {"VSpikes1", 3},
                  {"SwitchG1", 1}, {"SwitchG2", 1}, {"SwitchG3", 1},
                  {"ProxySpikesL1", 1}, {"ProxySpikesL2", 1}, {"ProxySpikesL3", 1}, {"ProxySpikesL4", 1},
                  {"ProxySpikesR1", 1}, {"ProxySpikesR2", 1}, {"ProxySpikesR3", 1}, {"ProxySpikesR4", 1},
                  {"Cloud", 1}, {"Cap", 1}, {"ShoePoof", 1}, {"Sign1", 1},
                  {"HeavyShoes", 1}, {"IceSkates", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1},
                  {"JetstreamParticleSystem", 1}, {"StarParticleSystem2", 1}, {"FireworksParticleSystem", 1},
                  {"PortalParticleSystem", 1}, {"CrateDestroyParticleSystem_1", 1}, {"CrateDestroyParticleSystem_2", 1},
                  {"CrateDestroyParticleSystem_3", 1}, {"DeathParticleSystem", 1}, {"FeatherParticleSystem", 1}},
        .everyName = true,
        .stretches = kLevel6Stretches,
        .builders = kLevel6Builders,
        .player = 6,
        .thickness = {{{6}, 8.0f}, {{15, 16, 22}, 16.0f}, {{93}, 2.0f}},  // the player, the levers, the moving platform
        // The player, the moving platform and every crumbling platform.
        .massive = Join({{3, 6, 7, 56}, Span(93, 112), Span(133, 137)}),
        // The backgrounds, the checkpoints, the props and the shoes.
        .rectangles = Join({{1, 2, 10}, Span(147, 151), Span(370, 378)}),
        .rectangleBodies = {},
        .idleUpdated = {6},
        .bodyCentreOnce = {},  // every builder of the level sets the centre again before the body
        .playing = {9},
        .looping = Join({{6, 9}, Span(374, 378)}),  // the player, the portal and the shoes
        .scaled = {{{1, 2}, {5.0f, 5.0f}}},
        .translucent = {},
        .depths = kLevel6Depths,
        .checkpoints = kLevel6Checkpoints,
        .samples = kLevel6Samples,
        .effects = kLevel6Effects,
        .greyFireworks = true,
        .paused = {"Cloud", "Portal", "TempPlatform1", "HMP1", "SwitchG1", "SwitchG2", "SwitchG3", "ProxySpikesL1",
                   "ProxySpikesL2", "ProxySpikesL3", "ProxySpikesL4", "ProxySpikesR1", "ProxySpikesR2",
                   "ProxySpikesR3", "ProxySpikesR4"},
        .applies = {.cloudSigns = 1, .crumblingGroups = kCourseCrumbling,
                    .movingPlatforms = std::span(kCourseLifts).first(1),
                    .levers = {"SwitchG1", "SwitchG2", "SwitchG3"}, .leverTargets = kLevel6Targets,
                    .closingSpikes = kClosingPairs, .resets = kLevel6Resets},
    };
    return level;
}

// ---- Level7

const Stretch kLevel7Stretches[] = {
    {1, 19, {{"BG", 2}, {"TempPlatform1", 1}, {"Crate", 1}, {"Star", 1}, {"Player", 1}, {"TempPlatform", 1},
             {"BlockWall", 6}, {"Portal", 1}, {"Checkpoint", 1}, {"VerticalPlatform2", 3}, {"VerticalPlatform", 1}}},
    {20, 49, {{"VerticalPlatform", 13}, {"BlockWall", 8}, {"Star", 4}, {"VerticalPlatform2", 3}, {"HMP1", 1},
              {"HMP2", 1}}},
    {50, 79, {{"BlockWall", 6}, {"VerticalPlatform", 12}, {"Crate", 12}}},
    {80, 111, {{"VerticalPlatform", 14}, {"BlockWall", 15}, {"Crate", 3}}},
    {112, 132, {{"BlockWall", 17}, {"Crate", 4}}},
    {133, 152, {{"BlockWall", 9}, {"Crate", 11}}},
    {153, 179, {{"Crate", 1}, {"VerticalPlatform", 19}, {"Star", 7}}},
    {180, 206, {{"Star", 4}, {"BlockWall", 12}, {"VerticalPlatform", 11}}},
    {207, 233, {{"VerticalPlatform", 12}, {"Star", 2}, {"BlockWall", 13}}},
    {234, 260, {{"BlockWall", 13}, {"VerticalPlatform", 14}}},
    {261, 288, {{"BlockWall", 14}, {"VerticalPlatform", 13}, {"TeleportPlatform1", 1}}},
    {289, 316, {{"BlockWall", 9}, {"Checkpoint", 5}, {"Star", 14}}},
    {317, 336, {{"Star", 20}}},
    {337, 357, {{"Star", 21}}},
    {358, 378, {{"Star", 21}}},
    {379, 399, {{"Star", 19}, {"PressSwitch1", 1}, {"PressGate1", 1}}},
    {400, 420, {{"BlockWall", 2}, {"VerticalPlatform", 9}, {"Star", 3}, {"Crate", 2}, {"Checkpoint", 1},
                {"BlockWall1", 4}}},
    {421, 441, {{"BlockWall1", 21}}},
    {442, 461, {{"BlockWall1", 10}, {"VerticalPlatform", 1}, {"Star", 2}, {"BlockWall", 3}, {"Spikes", 4}}},
    {462, 481, {{"LargePlatform", 9}, {"Spikes", 10}, {"VSpikes", 1}}},
    {482, 495, {{"LargePlatform", 3}, {"VSpikes", 6}, {"Spikes", 3}, {"SmallPlatform", 2}}},
    {496, 513, {{"Spikes", 6}, {"SmallPlatform", 5}, {"LargePlatform", 4}, {"VSpikes", 3}}},
    {514, 535, {{"VSpikes", 9}, {"Spikes", 8}, {"SmallPlatform", 3}, {"LargePlatform", 2}}},
    {536, 557, {{"LargePlatform", 10}, {"SmallPlatform", 7}, {"Spikes", 4}, {"VSpikes", 1}}},
    {558, 579, {{"SmallPlatform", 4}, {"LargePlatform", 6}, {"Spikes", 12}}},
    {580, 601, {{"LargePlatform", 9}, {"SmallPlatform", 1}, {"Spikes", 12}}},
    {602, 623, {{"Spikes", 14}, {"LargePlatform", 8}}},
    {624, 645, {{"LargePlatform", 12}, {"SmallPlatform", 5}, {"Spikes", 5}}},
    {646, 783, {{"SmallPlatform", 17}, {"LargePlatform", 28}, {"Spring1", 10}, {"VSpikes1", 40}, {"VSpikes", 7},
                {"Spikes", 36}}},
    {784, 794, {{"Cloud", 1}, {"ShoePoof", 1}, {"Cap", 1}, {"Sign1", 1}, {"SignCake", 1}, {"PressSwitchBase", 1},
                {"RunningShoes", 1}, {"JetstreamShoes", 1}, {"HeavyShoes", 1}, {"IceSkates", 1}, {"WingedShoes", 1}}},
};

// The first builder, the counters the tables name where the runs of the late stretches begin and end, the
// last builder before the effects and the last of all.
constexpr Builder kLevel7Builders[] = {
    {1, "CreateLevel7_BG_1"},
    {646, "CreateLevel7_SmallPlatform_28"}, {647, "CreateLevel7_Spikes_79"},
    {660, "CreateLevel7_LargePlatform_64"}, {664, "CreateLevel7_Spring1_1"},
    {700, "CreateLevel7_Spring1_9"},        {706, "CreateLevel7_VSpikes1_1"},
    {740, "CreateLevel7_VSpikes1_21"},      {773, "CreateLevel7_VSpikes1_40"},
    {783, "CreateLevel7_Spikes_114"},       {784, "CreateLevel7_Cloud"},
    {794, "CreateLevel7_WingedShoes"},      {803, "CreateLevel7_CrateDestroyParticleSystem_1"},
};

// Backdrops far behind, the start area at -0.4, the course at -0.3 and -0.2, the start area's props at 0
// but the pressure plate's base (0.1) and the shoes (0.2).
constexpr DepthRun kLevel7Depths[] = {{2, -1200.0f}, {7, -0.4f},  {457, -0.3f}, {783, -0.2f},
                                      {788, 0.0f},   {789, 0.1f}, {794, 0.2f},  {803, 0.0f}};

// Seven, from beside the player's start.
constexpr Checkpoint kLevel7Checkpoints[] = {{10, -1036, -547}, {298, 927, 57},   {299, 3933, 384},
                                             {300, 4837, 133},  {301, 5998, 162}, {302, 9465, 999},
                                             {413, 11380, 438}};

constexpr Sample kLevel7Samples[] = {
    {1, "CreateLevel7_BG_1", "Ludora::Sprite", 107, F::B, 3313, 703, -1200, false, false, 0},
    {2, "CreateLevel7_BG_2", "Ludora::Sprite", 107, F::B, 17311, 703, -1200, true, false, 0},
    {3, "CreateLevel7_TempPlatform1", "TempPlatform", 43, F::A, -1549, 551, -0.4f, false, false, 0},
    {6, "CreateLevel7_Player", "PlayerClass", 38, F::A, -1019, -572, -0.4f, false, false, 0},
    {9, "CreateLevel7_Portal", "Portal", 44, F::A, 14517, 1969, -0.3f, false, false, 0},
    {10, "CreateLevel7_Checkpoint_1", "Checkpoint", 88, F::B, -1036, -547, -0.3f, false, false, 0},
    {12, "CreateLevel7_VerticalPlatform2_1", "ObjectClass", 94, F::A, 690, -264, -0.3f, false, false, 0},
    {21, "CreateLevel7_VerticalPlatform_3", "Ludora::Sprite", 94, F::A, 4547, 88, -0.3f, false, false, 1},
    {38, "CreateLevel7_HMP1", "HMP", 84, F::A, -541, -621, -0.3f, false, false, 0},
    {39, "CreateLevel7_HMP2", "HMP", 84, F::A, 225, -424, -0.3f, false, false, 0},
    {62, "CreateLevel7_Crate_2", "Crate", 40, F::A, 4519, 204, -0.3f, false, false, 5},
    {111, "CreateLevel7_BlockWall_35", "Ludora::Sprite", 42, F::A, 5398, 108, -0.3f, true, false, 0},
    {112, "CreateLevel7_BlockWall_36", "Ludora::Sprite", 42, F::A, 5398, 316, -0.3f, true, false, 0},
    {152, "CreateLevel7_Crate_31", "Crate", 40, F::A, 6661, 175, -0.3f, false, false, 1},
    {206, "CreateLevel7_VerticalPlatform_70", "Ludora::Sprite", 94, F::A, 11045, 810, -0.3f, false, false, 1},
    {275, "CreateLevel7_VerticalPlatform_107", "Ludora::Sprite", 94, F::A, 13835, -68, -0.3f, false, false, 0},
    {300, "CreateLevel7_Checkpoint_4", "Checkpoint", 88, F::B, 4837, 133, -0.3f, false, false, 0},
    {316, "CreateLevel7_Star_32", "Star", 41, F::A, 2276, 137, -0.3f, false, false, 0},
    {317, "CreateLevel7_Star_33", "Star", 41, F::A, 2691, 184, -0.3f, false, false, 0},
    {398, "CreateLevel7_PressSwitch1", "PressSwitch", 85, F::A, -736, -594, -0.3f, false, false, 0},
    {399, "CreateLevel7_PressGate1", "Gates", 86, F::A, -652, -483, -0.3f, false, false, 0},
    {400, "CreateLevel7_BlockWall_123", "Ludora::Sprite", 42, F::A, -1077, -593, -0.3f, false, false, 0},
    {410, "CreateLevel7_Crate_33", "Crate", 40, F::A, 6441, 237, -0.3f, false, false, 2},
    {413, "CreateLevel7_Checkpoint_7", "Checkpoint", 88, F::B, 11380, 438, -0.3f, false, false, 0},
    {423, "CreateLevel7_BlockWall1_7", "Spike", 42, F::A, -1172, -851, -0.3f, false, false, 0},
    {455, "CreateLevel7_BlockWall_125", "Ludora::Sprite", 42, F::A, 13057, 945, -0.3f, true, false, 0},
    {461, "CreateLevel7_Spikes_4", "Spike", 96, F::A, 3453, 173, -0.2f, false, true, 0},
    {481, "CreateLevel7_VSpikes_1", "Spike", 95, F::A, 4743, -145, -0.2f, true, false, 0},
    {482, "CreateLevel7_LargePlatform_10", "Ludora::Sprite", 45, F::A, 6242, 88, -0.2f, false, false, 0},
    {495, "CreateLevel7_SmallPlatform_2", "Ludora::Sprite", 39, F::A, 14055, 535, -0.2f, false, false, 0},
    {579, "CreateLevel7_LargePlatform_34", "Ludora::Sprite", 45, F::A, -751, -621, -0.2f, false, false, 0},
    {645, "CreateLevel7_Spikes_78", "Spike", 96, F::A, 10841, 1064, -0.2f, false, false, 0},
    {646, "CreateLevel7_SmallPlatform_28", "Ludora::Sprite", 39, F::A, 10825, 1047, -0.2f, false, false, 0},
    {700, "CreateLevel7_Spring1_9", "Spring", 89, F::A, 13028, 450, -0.2f, false, false, 0},
    {740, "CreateLevel7_VSpikes1_21", "Spike", 95, F::A, -1154, 315, -0.2f, false, false, 0},
    {783, "CreateLevel7_Spikes_114", "Spike", 96, F::A, 13215, 522, -0.2f, false, false, 0},
    {784, "CreateLevel7_Cloud", "Cloud", 61, F::B, -1844, -264, 0, false, false, 0},
    {788, "CreateLevel7_SignCake", "Ludora::Sprite", 108, F::B, 14505, 1526, 0, false, false, 1},
    {789, "CreateLevel7_PressSwitchBase", "Ludora::Sprite", 92, F::B, -736, -595, 0.1f, false, false, 0},
};

constexpr Effect kLevel7Effects[] = {
    {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_33202000.png", 3, -1877, 703},
    {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_43202000.png", 3, -1880, 656},
    {"DeathParticleSystem", "DeathParticleSystemClass", "Star3202000.png", 6, -2019, 570},
    {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov3202000.png", 10, -2149, 614},
    {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -2149, 569},
    {"StarParticleSystem2", "StarParticleSystemClass2", "Star002000.png", 6, -1880, 570},
    {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -1823, 570},
    {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -1825, 611},
    {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_13202000.png", 2, -1878, 613},
};

constexpr V::PressSwitch kLevel7PressSwitches[] = {{"PressSwitch1", 0.7f}};
constexpr V::Gate kLevel7Gates[] = {{"PressGate1", {0, 5.5f}, 150, "PressSwitch1"}};
// The pad keeps its own x and sends the player up to y 1730.
constexpr V::Teleport kLevel7Teleports[] = {{"TeleportPlatform1", {0, 1730}, 1.4f, 8, true}};
constexpr V::ResetPass kLevel7Resets[] = {{R::Crates}, {R::WallColumn}};

const Level& Level7() {
    static const Level level = {
        .name = "Level7",
        .index = 9,
        .levelClass = "Level7",
        .sequence = SpriteSequence::Levels,
        .hudLayer = {0.0f, {{-1583.0f, -1118.0f}, 2233, 1920, 100}},
        .layer1 = {0.2f, {{-3687.0f, -1397.0f}, 27998, 4200, 100}},
        .layer2 = kWindowLayer2,
        .values = LevelValues::kLevel7,
        .levelNumber = 7,
        .hud = Level7Hud(),
        .hudOffGrid = {},
        .objects = 803,
        .forms = {{"A", 774}, {"B", 20}, {"E", 9}},
        .classes = {{"Ludora::Sprite", 417},
                    {"Spike", 186},
                    {"Star", 118},
                    {"Crate", 34},
                    {"Spring", 10},
                    {"Checkpoint", 7},
                    {"ObjectClass", 6},
                    {"ShoeClass", 5},
                    {"TempPlatform", 2},
                    {"HMP", 2},
                    {"PlayerClass", 1},
                    {"Portal", 1},
                    {"TeleportPlatform", 1},
                    {"PressSwitch", 1},
                    {"Gates", 1},
                    {"Cloud", 1},
                    {"Cap", 1},
                    {"CrateDestroyParticleSystemClass", 3},
                    {"DeathParticleSystemClass", 1},
                    {"FeatherParticleSystemClass", 1},
                    {"JetstreamParticleSystemClass", 1},
                    {"StarParticleSystemClass2", 1},
                    {"FireworksParticleSystemClass", 1},
                    {"PortalParticleSystemClass", 1}},
        .typeIds = {{"-1", 9},  {"38", 1},  {"39", 44},  {"40", 34},  {"41", 118}, {"42", 162}, {"43", 2},
                    {"44", 1},  {"45", 91}, {"58", 1},   {"59", 1},   {"61", 1},   {"62", 1},   {"63", 1},
                    {"64", 1},  {"65", 1},  {"66", 1},   {"84", 2},   {"85", 1},   {"86", 1},   {"87", 1},
                    {"88", 7},  {"89", 10}, {"92", 1},   {"94", 125}, {"95", 67},  {"96", 114}, {"107", 2},
                    {"108", 2}},
        // The platforms and spikes of the stretches up to 645 and of the last one.
        .names = {{"BG", 2}, {"TempPlatform1", 1}, {"TempPlatform", 1}, {"Player", 1}, {"Portal", 1}, {"Checkpoint", 7},
                  {"Crate", 34}, {"Star", 118}, {"BlockWall", 127}, {"BlockWall1", 35}, {"VerticalPlatform", 119},
                  {"VerticalPlatform2", 6}, {"HMP1", 1}, {"HMP2", 1}, {"TeleportPlatform1", 1}, {"PressSwitch1", 1},
                  {"PressGate1", 1}, {"SmallPlatform", 27 + 17}, {"LargePlatform", 9 + 54 + 28},
                  {"Spikes", 14 + 64 + 36}, {"VSpikes", 1 + 19 + 7}, {"VSpikes1", 40}, {"Spring1", 10}, {"Cloud", 1},
                  {"ShoePoof", 1}, {"Cap", 1}, {"Sign1", 1}, {"SignCake", 1}, {"PressSwitchBase", 1},
                  {"RunningShoes", 1}, {"JetstreamShoes", 1}, {"HeavyShoes", 1}, {"IceSkates", 1}, {"WingedShoes", 1},
                  {"CrateDestroyParticleSystem_1", 1}, {"CrateDestroyParticleSystem_2", 1},
                  {"CrateDestroyParticleSystem_3", 1}, {"DeathParticleSystem", 1}, {"FeatherParticleSystem", 1},
                  {"JetstreamParticleSystem", 1}, {"StarParticleSystem2", 1}, {"FireworksParticleSystem", 1},
                  {"PortalParticleSystem", 1}},
        .everyName = true,
        .stretches = kLevel7Stretches,
        .builders = kLevel7Builders,
        .player = 6,
        .thickness = {{{6}, 8.0f}, {{38, 39}, 2.0f}},  // the player and the two moving platforms
        // The crumbling platform and its reserve, the player, the two moving platforms.
        .massive = {3, 6, 7, 38, 39},
        // The backdrops, the checkpoints and the start area's props and shoes.
        .rectangles = Join({{1, 2, 10}, Span(298, 302), {413}, Span(784, 794)}),
        .rectangleBodies = {},
        .idleUpdated = {6},
        // The builders of 112 to 316 add the body straight after the z-order; every other body gets its second
        // centre first.
        .bodyCentreOnce = Join({Span(112, 297), Span(303, 316)}),
        .playing = {9},
        .looping = Join({{6, 9}, Span(790, 794)}),  // the player, the portal and the shoes
        .scaled = {{{1, 2}, {7.0f, 7.0f}}},
        .translucent = {},
        .depths = kLevel7Depths,
        .checkpoints = kLevel7Checkpoints,
        .samples = kLevel7Samples,
        .effects = kLevel7Effects,
        .greyFireworks = true,
        .paused = {"Cloud", "Portal", "TempPlatform1", "TeleportPlatform1", "HMP1", "HMP2", "PressSwitch1",
                   "PressGate1"},
        // The crumbling platform and its reserve are left as built: no group.
        .applies = {.springs = kSpring50, .cloudSigns = 1, .pressSwitches = kLevel7PressSwitches,
                    .gates = kLevel7Gates, .movingPlatforms = kCourseLifts, .teleports = kLevel7Teleports,
                    .resets = kLevel7Resets},
    };
    return level;
}

// ---- The table, in the factory's order

const Level* const kTable[] = {&Hub(), &Level1(), &Level2(), &Level3(), &Level4(), &Level5(), &Level6(), &Level7()};

INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, testing::ValuesIn(kTable),
                         [](const testing::TestParamInfo<const Level*>& info) {
                             return std::string(info.param->name);
                         });

}  // namespace
