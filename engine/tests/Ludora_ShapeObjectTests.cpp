// Circle and line objects: outlines placed by the object, stored forms, copies and render state.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"
#include "core/Core_Memory.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Circle.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Line.h"
#include "engine/Ludora_Text.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "math/Math_Matrix4.h"

namespace {

using Ludora::Testing::GameHarness;
using Ludora::Testing::OneLevelFactory;

// Construction already runs one step, so the level and its layer 0 are asked for only after the
// harness has stepped once.
struct ShapeFixture {
    ShapeFixture() : harness(OneLevelFactory("shapes")) { harness.Step(); }
    // The step after adding is what the callers rely on: they read the outline's colour, opacity
    // or world points straight after this returns. Callers keep their own SmartPointer to the
    // object.
    void Add(Ludora::GameObject* object) {
        harness.GetLevel()->GetLayer(0)->AddGameObject(object);
        harness.Step();
    }
    GameHarness harness;
};

// Looks only at the outline's vertices, moved into world space by the node's matrix. A point
// halfway along an edge is not found, and z is ignored. Each of x and y must lie within 0.001 of
// the wanted value.
bool Passes(const Engine::LineNode& node, const Math::Vector3D& point) {
    for (const Math::Vector3D& p : node.GetPoints()) {
        const Math::Vector3D world = node.GetWorldMatrix() * p;
        if (std::abs(world.x - point.x) < 1e-3f && std::abs(world.y - point.y) < 1e-3f) return true;
    }
    return false;
}

// Writes the object to memory and reads it back as a new one. The failure check is an EXPECT
// because gtest's ASSERT macros need a function returning void, so the function carries on after a
// failed read.
template <class T>
Core::SmartPointer<T> RoundTrip(T& object) {
    Core::MemoryFile out;
    out.WriteObject(&object);
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::SmartPointer<Core::Object> loaded(in.ReadObject());
    EXPECT_FALSE(in.Failed());
    // The cast gives null when the object read back is not a T, so callers check the result before
    // using it.
    return Core::SmartPointer<T>(dynamic_cast<T*>(loaded.Get()));
}

TEST(CircleObjectTest, OutlineFollowsPositionAndRadius) {
    ShapeFixture f;
    Core::SmartPointer<Ludora::Circle> circle(LUD_NEW Ludora::Circle(10.0f));
    circle->SetPosition(Math::Point2D(50.0f, 60.0f));
    f.Add(circle.Get());
    // Centre (50, 60) with radius 10 puts vertices at (50 + 10, 60) and (50, 60 + 10).
    EXPECT_TRUE(Passes(*circle->GetOutline(), Math::Vector3D(60.0f, 60.0f, 0.0f)));
    EXPECT_TRUE(Passes(*circle->GetOutline(), Math::Vector3D(50.0f, 70.0f, 0.0f)));

    circle->SetRadius(20.0f);
    f.harness.Step();
    // With radius 20 the rightmost vertex moves to (50 + 20, 60). The old one at (60, 60) now lies
    // inside the circle and must be gone, which shows the outline was replaced and not added to.
    EXPECT_TRUE(Passes(*circle->GetOutline(), Math::Vector3D(70.0f, 60.0f, 0.0f)));
    EXPECT_FALSE(Passes(*circle->GetOutline(), Math::Vector3D(60.0f, 60.0f, 0.0f)));

    Core::SmartPointer<Ludora::Circle> loaded = RoundTrip(*circle);
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_EQ(loaded->GetRadius(), 20.0f);
    ASSERT_NE(loaded->GetOutline().Get(), nullptr);
    // The loaded circle was never added to a layer or stepped, so its points must come from
    // loading alone.
    EXPECT_EQ(loaded->GetOutline()->GetPoints(), circle->GetOutline()->GetPoints());
    EXPECT_EQ(loaded->GetPosition(), Math::Point2D(50.0f, 60.0f));
}

TEST(CircleObjectTest, CopyHasItsOwnOutline) {
    ShapeFixture f;
    Core::SmartPointer<Ludora::Circle> circle(LUD_NEW Ludora::Circle(10.0f));
    Core::SmartPointer<Ludora::Circle> copy(circle->Clone());
    EXPECT_EQ(copy->GetRadius(), 10.0f);
    ASSERT_NE(copy->GetOutline().Get(), circle->GetOutline().Get());
    // Plain auto makes this a snapshot by value, so it can't change along with the outline it is
    // compared to.
    const auto before = circle->GetOutline()->GetPoints();
    copy->SetRadius(30.0f);
    EXPECT_EQ(circle->GetRadius(), 10.0f);
    EXPECT_EQ(circle->GetOutline()->GetPoints(), before);
    EXPECT_NE(copy->GetOutline()->GetPoints(), before);
}

TEST(LineObjectTest, StoredSegmentAndModulationColour) {
    ShapeFixture f;
    Core::SmartPointer<Ludora::Line> line(LUD_NEW Ludora::Line(Math::Point2D(0.0f, 0.0f), Math::Point2D(100.0f, 0.0f)));
    Core::SmartPointer<Ludora::Line> loaded = RoundTrip(*line);
    ASSERT_NE(loaded.Get(), nullptr);
    ASSERT_NE(loaded->GetOutline().Get(), nullptr);
    EXPECT_EQ(loaded->GetPointA(), Math::Point2D(0.0f, 0.0f));
    EXPECT_EQ(loaded->GetPointB(), Math::Point2D(100.0f, 0.0f));
    EXPECT_EQ(loaded->GetOutline()->GetSegmentCount(), 1);

    const Math::Color red(1.0f, 0.0f, 0.0f, 1.0f);
    loaded->SetModulationColor(red);
    loaded->SetOpacity(0.5f);
    // Colour and opacity are set before the line joins the layer; the step inside Add must bring
    // them to the outline.
    f.Add(loaded.Get());
    EXPECT_EQ(loaded->GetOutline()->GetColor(), red);
    EXPECT_EQ(loaded->GetOutline()->GetOpacity(), 0.5f);

    loaded->SetPointB(Math::Point2D(10.0f, 20.0f));
    // Read back with no step in between: a moved end point must be visible at once.
    EXPECT_EQ(loaded->GetPointB(), Math::Point2D(10.0f, 20.0f));
    Core::SmartPointer<Ludora::Line> copy(loaded->Clone());
    copy->SetPointA(Math::Point2D(5.0f, 5.0f));
    EXPECT_EQ(loaded->GetPointA(), Math::Point2D(0.0f, 0.0f));
    EXPECT_EQ(copy->GetPointB(), Math::Point2D(10.0f, 20.0f));
}

// Each shape's outline draws in its object's modulation colour and opacity once the layer ticks it.
TEST(ShapeObjectTest, OutlinesDrawInTheObjectsColourAndOpacity) {
    ShapeFixture f;
    Core::SmartPointer<Ludora::Circle> circle(LUD_NEW Ludora::Circle(10.0f));
    Core::SmartPointer<Ludora::Line> line(LUD_NEW Ludora::Line(Math::Point2D(0.0f, 0.0f), Math::Point2D(5.0f, 0.0f)));
    // The getters are lambdas because GetOutline is called on the concrete Circle or Line, while
    // the loop sees only a GameObject. They capture the pointers by reference and read the outline
    // when called, after the step. The values are exact binary fractions, so plain equality works.
    // The line's alpha 0.5 and opacity 0.625 must arrive separately, not multiplied together.
    const struct {
        const char* what;
        Ludora::GameObject* object;
        std::function<Math::Color()> color;
        std::function<float()> opacity;
        Math::Color given;
        float givenOpacity;
    } shapes[] = {
        {"circle", circle.Get(), [&] { return circle->GetOutline()->GetColor(); },
         [&] { return circle->GetOutline()->GetOpacity(); }, Math::Color(0.25f, 0.5f, 0.75f, 1.0f), 0.375f},
        {"line", line.Get(), [&] { return line->GetOutline()->GetColor(); },
         [&] { return line->GetOutline()->GetOpacity(); }, Math::Color(0.75f, 0.125f, 0.5f, 0.5f), 0.625f},
    };
    for (const auto& shape : shapes) {
        shape.object->SetModulationColor(shape.given);
        shape.object->SetOpacity(shape.givenOpacity);
        f.Add(shape.object);
        EXPECT_EQ(shape.color(), shape.given) << shape.what;
        EXPECT_EQ(shape.opacity(), shape.givenOpacity) << shape.what;
    }
}

// Default-constructed shapes have no outline. A line then drops a point set on it and reports the
// default one, while a circle still keeps its radius and hands it to a clone.
TEST(ShapeObjectTest, RegistryObjectsWithoutOutlineAreSafe) {
    Core::SmartPointer<Ludora::Line> line(LUD_NEW Ludora::Line());
    line->SetPointA(Math::Point2D(1.0f, 2.0f));
    // Called directly, since no harness steps the object here; it must cope with the absent
    // outline.
    line->ApplyRenderState(0.0f);
    EXPECT_EQ(line->GetPointA(), Math::Point2D());
    Core::SmartPointer<Ludora::Circle> circle(LUD_NEW Ludora::Circle());
    circle->SetRadius(3.0f);
    circle->ApplyRenderState(0.0f);
    EXPECT_EQ(circle->GetOutline().Get(), nullptr);
    Core::SmartPointer<Ludora::Circle> copy(circle->Clone());
    EXPECT_EQ(copy->GetRadius(), 3.0f);
}

using CoreTesting::StoredForm;

// A form cut anywhere, in the game object's part or in the class's own, leaves the object as it
// was: its stored form and its node's children (no outline or text node of the form attached).
TEST(ShapeObjectTest, ACutStoredFormLeavesTheObjectAsItWas) {
    ShapeFixture f;
    using Make = std::function<Ludora::GameObject*(bool stored)>;
    // Each maker builds two different objects, for example a circle of radius 4 to store and one
    // of radius 9 to load into. If they were alike, a partly applied load would go unnoticed.
    const struct {
        const char* what;
        Make make;
    } cases[] = {
        {"circle", [](bool stored) { return LUD_NEW Ludora::Circle(stored ? 4.0f : 9.0f); }},
        {"line",
         [](bool stored) {
             return LUD_NEW Ludora::Line(Math::Point2D(stored ? 1.0f : 7.0f, 2.0f), Math::Point2D(3.0f, 4.0f));
         }},
        {"camera", [](bool stored) { return LUD_NEW Ludora::Camera(stored ? 30.0f : 60.0f); }},
        {"text", [](bool stored) { return LUD_NEW Ludora::Text(stored ? "stored" : "running", ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Core::SmartPointer<Ludora::GameObject> source(c.make(true));
        // Name and position make the game object's own part differ from the target too, so a leak
        // from that part shows up as well.
        source->SetName("stored");
        source->SetPosition(5.0f, -6.0f);
        const std::vector<uint8_t> form = StoredForm(*source);
        // Tries every proper prefix, from no bytes up to one byte short of the full form. Each
        // length gets a fresh target, so one failed load can't hide or cause another's result.
        for (size_t length = 0; length < form.size(); ++length) {
            Core::SmartPointer<Ludora::GameObject> target(c.make(false));
            const std::vector<uint8_t> before = StoredForm(*target);
            const int32_t children = target->GetNode()->GetChildCount();
            Core::MemoryFile in(form.data(), static_cast<int32_t>(length));
            target->Load(in);
            ASSERT_TRUE(in.Failed()) << length;
            EXPECT_EQ(target->GetNode()->GetChildCount(), children) << length;
            EXPECT_EQ(StoredForm(*target), before) << length;
        }
        // The uncut form must load and store again byte for byte. This shows that the failures
        // above came from the cut and not from a form that never loads.
        Core::SmartPointer<Ludora::GameObject> target(c.make(false));
        Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
        target->Load(in);
        ASSERT_FALSE(in.Failed());
        EXPECT_EQ(StoredForm(*target), form);
    }
}

}  // namespace
