/*
 * Builds one level through the factory, reads its objects back and turns each into a line of
 * tab-separated text. DumpLevel walks the plan's layers and rows, asks the factory for the object
 * made at each position and passes both to Row, which takes the builder and level names from the
 * plan and nearly everything else from the live object. The level has to stay alive until the last
 * row is written, and the factory's handles are dropped just before it is freed.
 */
#include "tools/leveldump/LevelDump.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "core/Core_Path.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "physics/Physics_MassProperties.h"

namespace {

// One name for each cell Row pushes, in the same order. A new column needs a change in both
// places, and the tests address cells by their number here.
constexpr const char* kColumns[] = {"level_index", "level_name", "layer", "position", "builder", "name",
                                    "class", "type_id", "x", "y", "z_order", "anim_index", "frame_index",
                                    "flip_h", "flip_v", "scale_x", "scale_y", "visible", "play", "loop",
                                    "opacity", "collision_type", "has_body", "mass", "text", "font"};

std::string Flag(bool value) {
    return value ? "1" : "0";
}

// Tabs and line breaks inside a text would break the row.
std::string Escaped(const Core::String& text) {
    // A line break becomes a backslash and an n, so a two-line text still fills a single cell.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

// The position comes in counted from 0 and is printed from 1. An empty cell means the value does
// not apply to this object, which differs from a printed 0.
std::string Row(unsigned index, const LevelPlan& plan, const Ludora::Layer& layer, size_t position,
                const ObjectRow& row, Ludora::GameObject& object) {
    std::vector<std::string> cells;
    cells.push_back(std::to_string(index));
    cells.push_back(plan.name);
    cells.push_back(layer.GetName().ToStd());
    cells.push_back(std::to_string(position + 1));
    cells.push_back(row.builder);
    cells.push_back(object.GetName().ToStd());
    cells.push_back(object.GetClassName());
    // Null for anything but a sprite. The sprite cells are then pushed empty rather than left out,
    // so later cells keep their columns.
    const auto* sprite = dynamic_cast<const Ludora::Sprite*>(&object);
    cells.push_back(sprite ? std::to_string(sprite->GetCollisionActorIndex()) : "");
    cells.push_back(DumpNumber(object.GetPositionX()));
    cells.push_back(DumpNumber(object.GetPositionY()));
    cells.push_back(DumpNumber(object.GetZOrder()));
    cells.push_back(sprite ? std::to_string(sprite->GetCurrentAnimationIndex()) : "");
    cells.push_back(sprite ? std::to_string(sprite->GetCurrentFrameIndex()) : "");
    cells.push_back(sprite ? Flag(sprite->GetFlipHorizontal()) : "");
    cells.push_back(sprite ? Flag(sprite->GetFlipVertical()) : "");
    cells.push_back(DumpNumber(object.GetScale().x));
    cells.push_back(DumpNumber(object.GetScale().y));
    cells.push_back(Flag(object.GetVisible()));
    cells.push_back(sprite ? Flag(sprite->IsPlaying()) : "");
    cells.push_back(sprite ? Flag(sprite->GetLoop()) : "");
    cells.push_back(DumpNumber(object.GetOpacity()));
    const Collision2D::DynamicObject* collision = object.GetCollisionObject();
    cells.push_back(collision ? std::to_string(collision->GetCollisionType()) : "");
    Physics2D::MassProperties mass;
    // The mass is read only when the call reports a body; otherwise its cell stays empty.
    const bool body = object.GetMassProperties(mass);
    cells.push_back(Flag(body));
    cells.push_back(body ? DumpNumber(mass.GetMass()) : "");
    const auto* text = dynamic_cast<const Ludora::Text*>(&object);
    cells.push_back(text ? Escaped(text->GetText()) : "");
    // Guards the chain below: the object may not be a text, and a text may have no font. Of the
    // font's name only the last path component is printed.
    const bool hasFont = text && text->GetTextNode()->GetFont();
    cells.push_back(hasFont ? Core::LastPathComponent(text->GetTextNode()->GetFont()->GetName().View()).ToStd() : "");
    std::string line;
    // The tab goes before every cell but the first, so empty cells at the end still have their
    // tabs and all rows have the same width.
    for (size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
    return line + "\n";
}

}  // namespace

std::string DumpNumber(float value) {
    // Plain decimals, so positions read and compare by eye; only a value too small for nine decimals
    // falls back to an exponent.
    char text[64];
    // For 0.1f, no decimals gives "0", which reads back as a different value; one decimal gives
    // "0.1", which matches and is returned. Whole numbers match on the first pass, and even the
    // largest float, 39 digits long, fits the buffer.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) return text;
    }
    // Nine significant digits are enough to restore any finite float. 1e-12f gets here because
    // nine decimals print it as zero. NaN also ends here, as it equals nothing.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

namespace {

// Forgets the factory's handles into a level before the level goes: declared after the level's own
// handle, it runs first.
class ForgetHandles {
public:
    // Keeps a reference, so the factory has to outlive this guard.
    explicit ForgetHandles(MyLevelFactory& factory) : m_factory(factory) {}
    ~ForgetHandles() { m_factory.ResetLevelGlobals(); }
    ForgetHandles(const ForgetHandles&) = delete;
    ForgetHandles& operator=(const ForgetHandles&) = delete;

private:
    MyLevelFactory& m_factory;
};

}  // namespace

std::string DumpLevel(MyLevelFactory& factory, unsigned index) {
    // Checked first, because both the build and the plan lookup below use the index.
    if (index >= factory.GetLevelCount()) return std::string();
    const Ludora::LevelPtr level(factory.CreateLevel(index));
    // Locals are destroyed in reverse order, so this has to stay below the level's handle: the
    // factory lets go of its handles, then the level is released.
    const ForgetHandles forget(factory);
    const LevelPlan& plan = factory.GetLevelPlan(index);
    std::string dump;
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        if (i) dump += '\t';
        dump += kColumns[i];
    }
    dump += "\n";
    for (int layer = 0; layer < MyLevelFactory::kLayerCount; ++layer) {
        const LayerContent* content = plan.content[static_cast<size_t>(layer)];
        // A layer the plan gives no content adds no rows.
        if (!content) continue;
        for (size_t position = 0; position < content->rows.size(); ++position) {
            Ludora::GameObject* object = factory.GetObjectHandle(index, layer, position);
            // A row without an object is left out, but the printed positions still count it, so
            // they keep matching the plan.
            if (object) dump += Row(index, plan, *level->GetLayer(layer), position, content->rows[position], *object);
        }
    }
    return dump;
}
