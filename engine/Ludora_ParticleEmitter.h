#pragma once
// Particle emitters: where a newly spawned particle of a particle system starts and which way it
// leaves. The base class asks an attached script for both; the shape classes compute them from a
// point, a segment, a circle, a disk, a rectangle outline or a filled rectangle.

#include <tuple>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Ludora_LoadedForm.h"
#include "engine/Ludora_StoredCodec.h"
#include "math/Math_Vector2D.h"

class LuaScript;

namespace Ludora {

class ParticleEmitter : public Core::Object {
    LUD_CLASS(ParticleEmitter)
public:
    ParticleEmitter() = default;
    // Same class, shape and script name; the clone's script (when the source has one) reuses the
    // source's compiled chunk and gets clones of the managed objects.
    ParticleEmitter(const ParticleEmitter& other);
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    ~ParticleEmitter() override;

    LuaScript* GetScript() override { return m_script; }
    void PushToLua(lua_State* state) override;
    ParticleEmitter* Clone() const override;
    void Save(Core::File& file) override;
    // The script a stored form names starts only through the open LoadedForm.
    void Load(Core::File& file) override;

    // Spawn position and unit direction of a new particle; dt is the particle system's tick (0 from
    // its constructor and Reset). The base asks its script and leaves both untouched without one.
    virtual void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction);
    // Once per particle-system tick before any spawn; only a scripted emitter does anything.
    virtual void Update(float dt);

    void SetScriptName(const Core::String& name) { m_scriptName = name; }
    const Core::String& GetScriptName() const { return m_scriptName; }
    bool HasScript() const { return m_hasScript; }
    bool IsScriptCloned() const { return m_scriptCloned; }
    void SetRunScriptOnLoad(bool run) { m_runScriptOnLoad = run; }
    bool GetRunScriptOnLoad() const { return m_runScriptOnLoad; }
    // Creates the script when there is none and starts the named file under the scripts folder with
    // this emitter as "self", then calls its "Constructor". False when no script could start.
    bool RunScript();
    // The emitter holds a count on the object from here on; the name is its global in the emitter's
    // script.
    void AddManagedObject(Core::Object* object, const Core::String& name);
    size_t GetManagedObjectsCount() const { return m_managedObjects.size(); }

    // The script methods shared by every emitter class (arguments from stack position 1 on).
    int ScriptObjectFunction(lua_State* state);
    int ScriptGetPositionAndDirection(lua_State* state);
    int ScriptClone(lua_State* state);
    int ScriptSetScript(lua_State* state);
    int ScriptRunScript(lua_State* state);
    int ScriptAddManagedObject(lua_State* state);

protected:
    using Writer = Core::FieldWriter<StoredCodec>;
    using Stager = Core::FieldStager<StoredCodec>;
    // The stored fields of the shape classes, after the base's (core/Core_StoredFields.h).
    virtual bool WalkShape(Writer& walk) {
        (void)walk;
        return true;
    }
    virtual bool WalkShape(Stager& walk) {
        (void)walk;
        return true;
    }
    // Finishes a clone made by a copy constructor: the script part.
    void CloneScriptInto(ParticleEmitter& clone) const;
    // The class name without its namespace: the script class of the shape classes.
    const char* ScriptClassName() const;
    bool HasActiveScript() const;

private:
    void DeleteManagedObjects();
    // True when the stored form carries the managed objects: the script restarts on load (the
    // fields the reader sees decide).
    bool StoresManagedObjects() const;
    static bool StoresManagedObjects(bool hasScript, const Core::String& scriptName, bool runScriptOnLoad);
    // The deferred part of Load: the script with its "Constructor", the stored managed objects,
    // then its "Load".
    void StartLoadedScript(StoredManagedObjects& stored);
    // The base's stored fields in stream order, walked by Save, Load and the copy constructor; the
    // copy leaves the uncopied ones. The managed objects and the shape's fields follow them.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.m_hasScript) && walk(o.m_scriptName) && walk(Core::NotCopied(o.m_scriptCloned)) &&
               walk(o.m_runScriptOnLoad);
    }

    std::vector<Core::Object*> m_managedObjects;
    std::vector<Core::String> m_managedObjectNames;
    bool m_scriptCloned = false;
    bool m_runScriptOnLoad = false;
    const LuaScript* m_sourceScript = nullptr;
    LuaScript* m_script = nullptr;
    Core::String m_scriptName;
    bool m_hasScript = false;
};

using ParticleEmitterPtr = Core::SmartPointer<ParticleEmitter>;

// What every shape class shares: its script class (its class name without the namespace), the
// clone that copies the shape and then the script, and the stored form of the fields that
// Shape::ShapeFields() ties together, in that order, read with the rest of the emitter's form.
template <class Shape>
class EmitterShape : public ParticleEmitter {
public:
    void PushToLua(lua_State* state) override { Core::PushObjectToLua(state, this, ScriptClassName()); }
    ParticleEmitter* Clone() const override {
        auto* clone = LUD_NEW Shape(static_cast<const Shape&>(*this));
        CloneScriptInto(*clone);
        return clone;
    }

protected:
    bool WalkShape(ParticleEmitter::Writer& walk) override { return WalkFields(walk); }
    bool WalkShape(ParticleEmitter::Stager& walk) override { return WalkFields(walk); }

private:
    auto Fields() { return static_cast<Shape&>(*this).ShapeFields(); }
    template <class Walker>
    bool WalkFields(Walker& walk) {
        return std::apply([&walk](auto&... field) { return (walk(field) && ...); }, Fields());
    }
};

// From one point, in a random direction between two angles (degrees).
class PointEmitter : public EmitterShape<PointEmitter> {
    LUD_CLASS(PointEmitter)
public:
    PointEmitter() = default;
    PointEmitter(const Math::Point2D& point, float angleMin, float angleMax)
        : angleMin(angleMin), angleMax(angleMax), point(point) {}
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;
    auto ShapeFields() { return std::tie(point, angleMin, angleMax); }

    float angleMin = 0.0f;
    float angleMax = 360.0f;
    Math::Point2D point;
};

// From a random point of the segment A-B, leaving along its left normal.
class LineEmitter : public EmitterShape<LineEmitter> {
    LUD_CLASS(LineEmitter)
public:
    LineEmitter() = default;
    LineEmitter(const Math::Point2D& a, const Math::Point2D& b) : pointA(a), pointB(b) {}
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;
    auto ShapeFields() { return std::tie(pointA, pointB); }

    Math::Point2D pointA;
    Math::Point2D pointB;
};

// A random point of a circle's outline (or, filled, of its inside: uniform in radius, so denser at
// the centre) and the outward direction through it.
void RoundPositionAndDirection(const Math::Point2D& center, float radius, bool filled, Math::Point2D& position,
                               Math::Vector2D& direction);

// The circle and disk emitters: a centre and a radius, particles leaving outward.
template <class Shape, bool kFilled>
class RoundEmitter : public EmitterShape<Shape> {
public:
    RoundEmitter() = default;
    RoundEmitter(const Math::Point2D& center, float radius) : center(center), radius(radius) {}
    void GetPositionAndDirection(float, Math::Point2D& position, Math::Vector2D& direction) override {
        RoundPositionAndDirection(center, radius, kFilled, position, direction);
    }
    auto ShapeFields() { return std::tie(center, radius); }

    Math::Point2D center;
    float radius = 100.0f;
};

// From a random point of a circle's outline.
class CircleEmitter : public RoundEmitter<CircleEmitter, false> {
    LUD_CLASS(CircleEmitter)
public:
    using RoundEmitter::RoundEmitter;
};

// From a random point inside a disk.
class DiskEmitter : public RoundEmitter<DiskEmitter, true> {
    LUD_CLASS(DiskEmitter)
public:
    using RoundEmitter::RoundEmitter;
};

// The shape of the rectangle emitters: the four corners of an axis-aligned rectangle,
// counter-clockwise from (x, y).
template <class Shape>
class RectangularEmitter : public EmitterShape<Shape> {
public:
    RectangularEmitter() : RectangularEmitter(0.0f, 0.0f, 100.0f, 100.0f) {}
    RectangularEmitter(float x, float y, float width, float height)
        : c0(x, y), c1(x + width, y), c2(x + width, y + height), c3(x, y + height) {}
    auto ShapeFields() { return std::tie(c0, c1, c2, c3); }

    Math::Point2D c0, c1, c2, c3;
};

// From a random point of a rectangle's outline, leaving straight out of its side.
class RectangleEmitter : public RectangularEmitter<RectangleEmitter> {
    LUD_CLASS(RectangleEmitter)
public:
    using RectangularEmitter::RectangularEmitter;
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;
};

// From a random point inside a rectangle, leaving straight out of a random side.
class FilledRectangleEmitter : public RectangularEmitter<FilledRectangleEmitter> {
    LUD_CLASS(FilledRectangleEmitter)
public:
    using RectangularEmitter::RectangularEmitter;
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;
};

}  // namespace Ludora
