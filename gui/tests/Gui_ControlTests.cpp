// Controls in the heads-up display: the tree and its geometry, hit tests, the per-frame input
// (enter, leave, press, release, click and double-click timing), focus and tab order, and the
// HUD's own bookkeeping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/tests/Gui_TestSupport.h"

using namespace GUI;

namespace {

// Records the events a control raises, in order.
struct EventLog {
    std::vector<std::string> events;
    void Click(Control*) { events.push_back("Click"); }
    void DoubleClick(Control*) { events.push_back("DoubleClick"); }
    void MouseClick(Control*) { events.push_back("MouseClick"); }
    void MouseDoubleClick(Control*) { events.push_back("MouseDoubleClick"); }
    void Enter(Control*) { events.push_back("Enter"); }
    void Leave(Control*) { events.push_back("Leave"); }
    void Down(Control*) { events.push_back("Down"); }
    void Up(Control*) { events.push_back("Up"); }
    void Hover(Control*) { events.push_back("Hover"); }
    void Move(Control*) { events.push_back("Move"); }

    void Attach(Control& c) {
        c.AddEventHandler(kClickEvent, this, &EventLog::Click);
        c.AddEventHandler(kDoubleClickEvent, this, &EventLog::DoubleClick);
        c.AddEventHandler(kMouseClickEvent, this, &EventLog::MouseClick);
        c.AddEventHandler(kMouseDoubleClickEvent, this, &EventLog::MouseDoubleClick);
        c.AddEventHandler(kMouseEnterEvent, this, &EventLog::Enter);
        c.AddEventHandler(kMouseLeaveEvent, this, &EventLog::Leave);
        c.AddEventHandler(kMouseDownEvent, this, &EventLog::Down);
        c.AddEventHandler(kMouseUpEvent, this, &EventLog::Up);
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& e : events) n += e == name;
        return n;
    }
    std::vector<std::string> Only(std::initializer_list<const char*> names) const {
        std::vector<std::string> out;
        for (const std::string& e : events)
            for (const char* n : names)
                if (e == n) out.push_back(e);
        return out;
    }
};

class ControlTest : public GuiTest::GuiFixture {
protected:
    // A form at (100, 100), 400 by 300, holding a plain control at (50, 50) of 100 by 40 in its
    // client area: the control covers (158, 158) to (258, 198) on screen.
    void SetUp() override {
        form = LUD_NEW Form();
        form->SetControlSize(Math::Vector2D(400, 300));
        form->SetPosition(100, 100);
        child = LUD_NEW Control(Math::Vector2D(50, 50), Math::Vector2D(100, 40));
        form->AddControl(child);
        hud->AddForm(form);
        Step();
    }
    // Press and release over the control; the mouse rests there first.
    void ClickChild(float pressSeconds = 0.01f, float releaseSeconds = 0.01f) {
        mouse->Press(0);
        Step(pressSeconds);
        mouse->Release(0);
        Step(releaseSeconds);
    }

    FormPtr form;
    ControlPtr child;
    EventLog log;
};

}  // namespace

TEST_F(ControlTest, ChildPositionIsRelativeToTheParentsClientOrigin) {
    EXPECT_EQ(child->GetAbsolutePosition(), Math::Vector2D(158, 158));
    ControlPtr root(LUD_NEW Control(Math::Vector2D(100, 200), Math::Vector2D(300, 300)));
    ControlPtr inner(LUD_NEW Control(Math::Vector2D(10, 10), Math::Vector2D(20, 20)));
    root->AddControl(inner);
    EXPECT_EQ(inner->GetAbsolutePosition(), Math::Vector2D(110, 210));
    root->SetPosition(0, 0);
    EXPECT_EQ(inner->GetRectangle().GetPosition(), Math::Vector2D(10, 10));
    EXPECT_EQ(inner->GetPosition(), Math::Vector2D(10, 10));
    inner->UpdatePosition();
    EXPECT_EQ(inner->GetRectangle().GetPosition(), Math::Vector2D(10, 10));
}

TEST_F(ControlTest, HitTestIsClippedByTheParentAndIncludesTheFarEdges) {
    ControlPtr half(LUD_NEW Control(Math::Vector2D(350, 100), Math::Vector2D(100, 20)));  // sticks out right
    ControlPtr outside(LUD_NEW Control(Math::Vector2D(900, 100), Math::Vector2D(10, 10)));
    form->AddControl(half);
    form->AddControl(outside);
    Step();
    EXPECT_FALSE(outside->GetClippedRectangle().IsValid());
    struct Case {
        int x, y;
        Control* expected;
    } cases[] = {
        {258, 198, child.Get()},   // right and top edges of the child
        {158, 158, child.Get()},   // its lower-left corner
        {259, 198, form.Get()},    // just right of it: the form
        {480, 220, half.Get()},    // inside the client area
        {495, 220, form.Get()},    // the half outside the client area belongs to nobody but the form frame
        {1016, 216, nullptr},      // the child entirely outside
    };
    for (const Case& c : cases) {
        MoveAndStep(c.x, c.y);
        EXPECT_EQ(hud->GetControlUnderMouse(), c.expected) << c.x << "," << c.y;
    }
}

// A child is clipped by its parent's client area (clip mode 2), by the parent's whole area (1) or not
// at all (0): one a unit inside an edge keeps that unit, one on the edge keeps nothing. The
// rectangle it draws in is the same area of the parent's.
TEST_F(ControlTest, ChildrenAreClippedAtTheirParentsEdgesByTheirClipMode) {
    // The form covers (100, 100) to (500, 400), its client area (108, 108) to (492, 368).
    struct Case {
        const char* name;
        int32_t mode;
        Math::Vector2D position;  // in the client area, 10 by 10
        NRectangle clipped;
        NRectangle drawClip;
    } cases[] = {
        {"a unit inside the client area's right edge", 2, {383, 0}, {491, 108, 1, 10}, {108, 108, 384, 260}},
        {"on the client area's right edge", 2, {384, 0}, {}, {108, 108, 384, 260}},
        {"a unit inside the client area's top edge", 2, {0, 259}, {108, 367, 10, 1}, {108, 108, 384, 260}},
        {"on the client area's top edge", 2, {0, 260}, {}, {108, 108, 384, 260}},
        {"past the client area, inside the form", 1, {384, 0}, {492, 108, 8, 10}, {100, 100, 400, 300}},
        {"a unit inside the form's right edge", 1, {391, 0}, {499, 108, 1, 10}, {100, 100, 400, 300}},
        {"on the form's right edge", 1, {392, 0}, {}, {100, 100, 400, 300}},
        {"unclipped past the form", 0, {392, 0}, {500, 108, 10, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlPtr clipped(LUD_NEW Control(c.position, Math::Vector2D(10, 10)));
        clipped->SetClipMode(c.mode);
        form->AddControl(clipped);
        Step();
        EXPECT_TRUE(clipped->GetClippedRectangle().SameArea(c.clipped))
            << clipped->GetClippedRectangle().GetLeft() << ", " << clipped->GetClippedRectangle().GetBottom() << " "
            << clipped->GetClippedRectangle().GetWidth() << " x " << clipped->GetClippedRectangle().GetHeight();
        if (c.mode != 0) {
            EXPECT_TRUE(clipped->GetDrawClipRectangle().SameArea(c.drawClip));
        }
        clipped->DestroyNow();
        Step();
    }
    // A form, which has no parent, draws in the whole screen.
    EXPECT_TRUE(form->GetDrawClipRectangle().SameArea(NRectangle(0, 0, 1280, 720)));
}

// A tab stop is selected by an index among the stops, never past either end nor the one selected.
TEST_F(ControlTest, TabStopsAreSelectedByIndicesAmongThem) {
    FormPtr f(LUD_NEW Form());
    for (int i = 0; i < 3; ++i) f->AddControl(ControlPtr(LUD_NEW Control(Math::Vector2D(20.0f * i, 0), Math::Vector2D(10, 10))));
    hud->AddForm(f);
    Step();  // the first stop takes the focus
    ASSERT_EQ(f->GetTabCursor(), 0);
    struct Case {
        int32_t index;
        bool selected;
    } cases[] = {{-1, false}, {3, false}, {0, false}, {2, true}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const int32_t before = f->GetTabCursor();
        EXPECT_EQ(f->SelectTabStop(c.index), c.selected);
        EXPECT_EQ(f->GetTabCursor(), c.selected ? c.index : before);
    }
}

TEST_F(ControlTest, OpacityIsClampedAndMultipliedAlongTheChain) {
    child->SetOpacity(1.5f);
    EXPECT_EQ(child->GetOpacity(), 1.0f);
    child->SetOpacity(-2.0f);
    EXPECT_EQ(child->GetOpacity(), 0.0f);
    child->SetOpacity(1.0f);
    EXPECT_EQ(child->GetOpacity(), 1.0f);
    child->SetOpacity(0.5f);
    form->SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(child->GetEffectiveOpacity(), 0.25f);
    form->SetVisible(false);
    EXPECT_TRUE(child->GetVisible());
    EXPECT_FALSE(child->IsVisibleInChain());
}

TEST_F(ControlTest, ClickTimingMakesDoubleClicksOnlyInsideTheWindow) {
    struct Case {
        float gap;  // seconds between the two clicks' releases, spent in one idle frame and the second click
        std::vector<std::string> expected;
    } cases[] = {
        {0.3f, {"Click", "MouseClick", "DoubleClick", "MouseDoubleClick"}},
        {0.05f, {"Click", "MouseClick", "Click", "MouseClick"}},
        {0.7f, {"Click", "MouseClick", "Click", "MouseClick"}},
    };
    log.Attach(*child);
    MoveAndStep(200, 170);
    for (const Case& c : cases) {
        log.events.clear();
        ClickChild();
        // The second click's two frames take 0.02 s of the gap; an idle frame takes the rest.
        Step(c.gap - 0.02f);
        ClickChild(0.01f, 0.01f);
        EXPECT_EQ(log.Only({"Click", "MouseClick", "DoubleClick", "MouseDoubleClick"}), c.expected) << c.gap;
        Step(1.0f);  // closes any open window before the next case
        Step(0.0f);
    }
}

// A second click is a double click when the time since the first one's release, counted through
// the frames up to its own release, lies within the window, both ends included.
TEST_F(ControlTest, ADoubleClicksWindowHoldsBothItsEnds) {
    constexpr float kFrame = 1.0f / 64;  // each frame of a click
    child->SetDoubleClickWindow(0.125f, 0.5f);
    struct Case {
        float since;  // seconds from the first release to the second
        bool doubled;
    } cases[] = {{0.125f - kFrame, false}, {0.125f, true}, {0.25f, true}, {0.5f, true}, {0.5f + kFrame, false}};
    log.Attach(*child);
    MoveAndStep(200, 170);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since);
        log.events.clear();
        ClickChild(kFrame, kFrame);
        Step(c.since - 2 * kFrame);
        ClickChild(kFrame, kFrame);
        const std::vector<std::string> second =
            c.doubled ? std::vector<std::string>{"DoubleClick", "MouseDoubleClick"} : std::vector<std::string>{"Click", "MouseClick"};
        std::vector<std::string> expected = {"Click", "MouseClick"};
        expected.insert(expected.end(), second.begin(), second.end());
        EXPECT_EQ(log.Only({"Click", "MouseClick", "DoubleClick", "MouseDoubleClick"}), expected);
        Step(1.0f);  // closes any open window before the next case
        Step(0.0f);
    }
}

TEST_F(ControlTest, ReleaseOutsideRaisesMouseUpWithoutClick) {
    log.Attach(*child);
    MoveAndStep(200, 170);
    mouse->Press(0);
    Step();
    EXPECT_EQ(hud->GetPressedControl(), child.Get());
    MoveAndStep(300, 300);  // off the child, button held
    EXPECT_EQ(hud->GetPressedControl(), child.Get());
    mouse->Release(0);
    Step();
    EXPECT_EQ(log.Count("Down"), 1);
    EXPECT_EQ(log.Count("Up"), 1);
    EXPECT_EQ(log.Count("Click"), 0);
    EXPECT_EQ(hud->GetPressedControl(), nullptr);
}

TEST_F(ControlTest, PressOnOneControlAndReleaseOnAnotherClicksNeither) {
    ControlPtr other(LUD_NEW Control(Math::Vector2D(200, 50), Math::Vector2D(100, 40)));
    form->AddControl(other);
    EventLog otherLog;
    otherLog.Attach(*other);
    log.Attach(*child);
    MoveAndStep(200, 170);
    mouse->Press(0);
    Step();
    MoveAndStep(350, 170);
    mouse->Release(0);
    Step();
    EXPECT_EQ(log.Count("Click"), 0);
    EXPECT_EQ(otherLog.Count("Down"), 0);
    EXPECT_EQ(otherLog.Count("Click"), 0);
}

TEST_F(ControlTest, EnterAndLeaveFollowTheMouseAndRestingHovers) {
    child->AddEventHandler(kMouseHoverEvent, &log, &EventLog::Hover);
    child->AddEventHandler(kMouseMoveEvent, &log, &EventLog::Move);
    child->AddEventHandler(kMouseEnterEvent, &log, &EventLog::Enter);
    child->AddEventHandler(kMouseLeaveEvent, &log, &EventLog::Leave);
    child->AddEventHandler(kMouseEnterEvent, &log, &EventLog::Enter);  // the same handler twice: kept once
    MoveAndStep(200, 170);  // the HUD picks the child at the end of this frame
    MoveAndStep(201, 170);  // enter, and a move
    Step();                 // resting: hover
    Step();
    MoveAndStep(20, 20);    // picked away at the end of this frame
    Step();                 // leave
    // The pick of a frame is seen by the next one: the move away is still the child's.
    EXPECT_EQ(log.events, (std::vector<std::string>{"Enter", "Move", "Hover", "Hover", "Move", "Leave"}));
}

TEST_F(ControlTest, TabSkipsAStopThatIsNotAvailableAndWraps) {
    ControlPtr a(LUD_NEW Control(Math::Vector2D(0, 0), Math::Vector2D(10, 10)));
    ControlPtr b(LUD_NEW Control(Math::Vector2D(20, 0), Math::Vector2D(10, 10)));
    ControlPtr c(LUD_NEW Control(Math::Vector2D(40, 0), Math::Vector2D(10, 10)));
    FormPtr f(LUD_NEW Form());
    int index = 0;
    for (const ControlPtr& x : {a, b, c}) {
        x->SetTabIndex(index++);  // a new stop is sorted in by its index
        f->AddControl(x);
    }
    hud->AddForm(f);
    Step();  // first update: the focus goes to the first stop (the close button is none)
    ASSERT_TRUE(a->GetFocused());
    TapKey(Input::Key_Tab);
    TapKey(Input::Key_Tab);
    ASSERT_TRUE(c->GetFocused());
    a->SetEnabled(false);
    TapKey(Input::Key_Tab);  // from C past the disabled A to B
    EXPECT_TRUE(b->GetFocused());
    EXPECT_FALSE(c->GetFocused());
    EXPECT_EQ(hud->GetFocus(), b.Get());
    // Disabling the focused stop moves the focus on at once.
    b->SetEnabled(false);
    EXPECT_TRUE(c->GetFocused());
}

TEST_F(ControlTest, NewStopsWithoutAnIndexAreSortedInAfterTheFirst) {
    FormPtr f(LUD_NEW Form());
    ControlPtr stops[3];
    for (ControlPtr& x : stops) {
        x = LUD_NEW Control(Math::Vector2D(0, 0), Math::Vector2D(10, 10));
        f->AddControl(x);
    }
    // Each arrives with index 0; the stable sort keeps it before the renumbered ones.
    ASSERT_EQ(f->GetTabStops().size(), 3u);
    EXPECT_EQ(f->GetTabStops()[0], stops[0]);
    EXPECT_EQ(f->GetTabStops()[1], stops[2]);
    EXPECT_EQ(f->GetTabStops()[2], stops[1]);
}

TEST_F(ControlTest, ReturnClicksTheFocusedControlOnlyWithItsFlag) {
    log.Attach(*child);
    ASSERT_TRUE(child->GetFocused());  // the form's only tab stop
    TapKey(Input::Key_Return);
    EXPECT_EQ(log.Count("Click"), 1);
    child->SetReturnClicks(false);
    TapKey(Input::Key_Return);
    EXPECT_EQ(log.Count("Click"), 1);
}

TEST_F(ControlTest, TheControlUpdatedLaterWinsTheOverlap) {
    ControlPtr over(LUD_NEW Control(Math::Vector2D(60, 60), Math::Vector2D(100, 40)));
    form->AddControl(over);
    MoveAndStep(200, 180);
    EXPECT_EQ(hud->GetControlUnderMouse(), over.Get());
    EXPECT_GT(over->GetDepth(), child->GetDepth());
    form->BringToFront(child);  // the child is updated last from the next frame on
    Step();
    Step();
    EXPECT_EQ(hud->GetControlUnderMouse(), child.Get());
}

TEST_F(ControlTest, SystemCursorShowsOnceOutsideAndHidesOnceInside) {
    const int before = mouse->showCalls;
    mouse->inWindow = false;
    Step();
    Step();
    EXPECT_TRUE(mouse->cursorShown);
    EXPECT_EQ(mouse->showCalls, before + 1);
    mouse->inWindow = true;
    Step();
    Step();
    EXPECT_FALSE(mouse->cursorShown);
    EXPECT_EQ(mouse->showCalls, before + 2);
}

TEST_F(ControlTest, HiddenGuiCursorIsNotDrawn) {
    MoveAndStep(5, 5);  // nothing under the mouse
    EXPECT_EQ(hud->GetCursorManager()->GetCursor(), hud->GetDefaultCursor());
    hud->ShowCursor(false);
    Step();
    EXPECT_EQ(hud->GetCursorManager()->GetCursor(), nullptr);
    queue->ClearScreenObjects();
    Step();
    for (const auto& object : queue->GetScreenObjects()) EXPECT_LT(object->GetDepth(), 1e30f);
    hud->Clear();
    EXPECT_FALSE(hud->IsCursorVisible());  // Clear keeps the GUI cursor flag
    EXPECT_NE(hud->GetDefaultCursor(), nullptr);
}

TEST_F(ControlTest, ControlUnderTheMouseShowsItsOwnCursor) {
    CursorPtr own(LUD_NEW Cursor(Core::String()));
    child->SetCursor(own);
    MoveAndStep(200, 170);
    Step();
    EXPECT_EQ(hud->GetCursorManager()->GetCursor(), own);
}

TEST_F(ControlTest, RemovedFormLeavesTheListAtTheNextUpdate) {
    hud->RemoveForm(form.Get());
    EXPECT_EQ(hud->GetForms().size(), 1u);
    EXPECT_EQ(hud->GetActiveForm(), nullptr);
    Step();
    EXPECT_TRUE(hud->GetForms().empty());
}

TEST_F(ControlTest, DestroyedChildStaysUntilItsParentsNextUpdate) {
    child->Destroy();
    EXPECT_EQ(form->GetControlsCount(), 2);
    Step();  // destroyed at the end of this update: handed to the parent's pending removals
    EXPECT_EQ(form->GetControlsCount(), 2);
    Step();
    EXPECT_EQ(form->GetControlsCount(), 1);
    for (Control* c : hud->GetControls()) EXPECT_NE(c, child.Get());
}

TEST_F(ControlTest, DestroyingAParentAndItsChildInOneFrameIsSafe) {
    Control* inner = child.Get();
    child = nullptr;  // the tree owns it alone now
    form->Destroy();
    inner->Destroy();
    Step();
    Step();
    EXPECT_TRUE(hud->GetForms().empty());
    EXPECT_TRUE(hud->GetDestroyQueue().empty());
}

TEST(GuiHud, InstanceIsClearedWhenTheHudDies) {
    GuiTest::EnsureResources();
    {
        HUD hud;
        EXPECT_EQ(HUD::Get(), &hud);
    }
    EXPECT_EQ(HUD::Get(), nullptr);
}
