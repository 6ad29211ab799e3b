#pragma once
// Particle emitters: where a newly spawned particle of a particle system starts and which way it
// leaves. The base class asks an attached script for both; the shape classes compute them from a
// point, a segment, a circle, a disk, a rectangle outline or a filled rectangle.

#include <vector>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Ludora_LoadedScripts.h"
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
    // The script a stored form names starts only through the open LoadedScripts.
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
    // The stored shape fields of the shape classes, after the base's.
    virtual void SaveShape(Core::File& file) { (void)file; }
    virtual void LoadShape(Core::File& file) { (void)file; }
    // Finishes a clone made by a copy constructor: the script part.
    void CloneScriptInto(ParticleEmitter& clone) const;
    bool HasActiveScript() const;

private:
    void DeleteManagedObjects();
    // True when the stored form carries the managed objects: the script restarts on load.
    bool StoresManagedObjects() const;
    // The deferred part of Load: the script with its "Constructor", the stored managed objects,
    // then its "Load".
    void StartLoadedScript(StoredManagedObjects& stored);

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

// From one point, in a random direction between two angles (degrees).
class PointEmitter : public ParticleEmitter {
    LUD_CLASS(PointEmitter)
public:
    PointEmitter() = default;
    PointEmitter(const Math::Point2D& point, float angleMin, float angleMax)
        : angleMin(angleMin), angleMax(angleMax), point(point) {}
    void PushToLua(lua_State* state) override;
    PointEmitter* Clone() const override;
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

    float angleMin = 0.0f;
    float angleMax = 360.0f;
    Math::Point2D point;

protected:
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

// From a random point of the segment A-B, leaving along its left normal.
class LineEmitter : public ParticleEmitter {
    LUD_CLASS(LineEmitter)
public:
    LineEmitter() = default;
    LineEmitter(const Math::Point2D& a, const Math::Point2D& b) : pointA(a), pointB(b) {}
    void PushToLua(lua_State* state) override;
    LineEmitter* Clone() const override;
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

    Math::Point2D pointA;
    Math::Point2D pointB;

protected:
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

// From a random point of a circle's outline, leaving outward.
class CircleEmitter : public ParticleEmitter {
    LUD_CLASS(CircleEmitter)
public:
    CircleEmitter() = default;
    CircleEmitter(const Math::Point2D& center, float radius) : center(center), radius(radius) {}
    void PushToLua(lua_State* state) override;
    CircleEmitter* Clone() const override;
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

    Math::Point2D center;
    float radius = 100.0f;

protected:
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

// From a random point inside a disk (uniform in radius, so denser at the centre), leaving outward.
class DiskEmitter : public ParticleEmitter {
    LUD_CLASS(DiskEmitter)
public:
    DiskEmitter() = default;
    DiskEmitter(const Math::Point2D& center, float radius) : center(center), radius(radius) {}
    void PushToLua(lua_State* state) override;
    DiskEmitter* Clone() const override;
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

    Math::Point2D center;
    float radius = 100.0f;

protected:
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

// The four corners of an axis-aligned rectangle, counter-clockwise from (x, y).
struct RectangleCorners {
    RectangleCorners(float x, float y, float width, float height)
        : c0(x, y), c1(x + width, y), c2(x + width, y + height), c3(x, y + height) {}
    Math::Point2D c0, c1, c2, c3;
};

// From a random point of a rectangle's outline, leaving straight out of its side.
class RectangleEmitter : public ParticleEmitter {
    LUD_CLASS(RectangleEmitter)
public:
    RectangleEmitter() : RectangleEmitter(0.0f, 0.0f, 100.0f, 100.0f) {}
    RectangleEmitter(float x, float y, float width, float height);
    void PushToLua(lua_State* state) override;
    RectangleEmitter* Clone() const override;
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

    Math::Point2D c0, c1, c2, c3;

protected:
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

// From a random point inside a rectangle, leaving straight out of a random side.
class FilledRectangleEmitter : public ParticleEmitter {
    LUD_CLASS(FilledRectangleEmitter)
public:
    FilledRectangleEmitter() : FilledRectangleEmitter(0.0f, 0.0f, 100.0f, 100.0f) {}
    FilledRectangleEmitter(float x, float y, float width, float height);
    void PushToLua(lua_State* state) override;
    FilledRectangleEmitter* Clone() const override;
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

    Math::Point2D c0, c1, c2, c3;

protected:
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

}  // namespace Ludora
