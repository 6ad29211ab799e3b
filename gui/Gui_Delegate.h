#pragma once
// Event handlers of GUI controls: a delegate is an object and one of its member functions, called
// with the control that raises the event; the mouse events with data also carry a MouseEvent.

#include <cstdint>
#include <memory>
#include <vector>

namespace GUI {

class Control;

struct MouseEvent {
    int32_t button = 3;  // 0 left, 1 middle, 2 right, 3 none
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    float x = 0.0f;  // GUI coordinates, y up
    float y = 0.0f;
};

template <class P>
class MemberFunctionBase1Param {
public:
    virtual ~MemberFunctionBase1Param() = default;
    virtual void Invoke(P parameter, const MouseEvent* event) = 0;
    // Whether this delegate calls `function` (a pointer to a member-function pointer of the same
    // type) on `object`.
    virtual bool Calls(const void* object, const void* function, const void* type) const = 0;
};

template <class C, class P>
class MemberFunction1Param : public MemberFunctionBase1Param<P> {
public:
    using Function = void (C::*)(P);
    MemberFunction1Param(C* object, Function function) : m_object(object), m_function(function) {}

    void Invoke(P parameter, const MouseEvent*) override { (m_object->*m_function)(parameter); }
    bool Calls(const void* object, const void* function, const void* type) const override {
        return type == Type() && object == m_object && *static_cast<const Function*>(function) == m_function;
    }
    static const void* Type() {
        static const char tag = 0;
        return &tag;
    }

private:
    C* m_object;
    Function m_function;
};

using Delegate = MemberFunctionBase1Param<Control*>;
using DelegateList = std::vector<std::unique_ptr<Delegate>>;

// The event lists of a control, in their stored order; a radio button adds CheckedChanged.
enum EventList : int32_t {
    kClickEvent,
    kDoubleClickEvent,
    kSpareEvent,
    kMouseClickEvent,
    kMouseDoubleClickEvent,
    kMouseEnterEvent,
    kMouseHoverEvent,
    kMouseLeaveEvent,
    kMouseMoveEvent,
    kMouseUpEvent,
    kMouseDownEvent,
    kSpareMouseEvent,
    kResizeEvent,
    kControlEventCount,
    kCheckedChangedEvent = kControlEventCount,
};

}  // namespace GUI
