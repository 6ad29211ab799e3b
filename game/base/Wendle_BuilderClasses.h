#pragma once
// The classes a level's data can name: class name -> how the object builders construct it. Sprites
// are built from their animation list, texts from (text, font path), particle systems from (texture
// path, particle count, bounding size, gravity), cameras from a field of view. A class enters the
// table with one line in its own source file:
//
//   WENDLE_SPRITE_CLASS(PlayerClass, "PlayerClass");
//
// Every allocation carries the tag of the data it was built from (the table's file and row).

#include <stdexcept>
#include <vector>

#include "core/Core_String.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_SpriteAnimation.h"
#include "engine/Ludora_Text.h"
#include "math/Math_Vector2D.h"

// Where an allocation comes from: the name of the table's file and the row's place in it.
struct AllocationTag {
    const char* file;
    int line;
};

namespace BuilderClasses {

using Animations = std::vector<Ludora::SpriteAnimationPtr>;
using SpriteMaker = Ludora::Sprite* (*)(const Animations& animations, const AllocationTag& tag);
using TextMaker = Ludora::Text* (*)(const Core::String& text, const Core::String& fontPath, const AllocationTag& tag);
using ParticleMaker = Ludora::ParticleSystem* (*)(const Core::String& texturePath, uint32_t count, float size,
                                                  const Math::Vector2D& gravity, const AllocationTag& tag);
using CameraMaker = Ludora::Camera* (*)(float fieldOfView, const AllocationTag& tag);

// Thrown when data names a class the table does not hold: a level cannot be built without it.
class UnknownClass : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Null when the name is not registered for that kind.
SpriteMaker FindSprite(const char* name);
TextMaker FindText(const char* name);
ParticleMaker FindParticleSystem(const char* name);
CameraMaker FindCamera(const char* name);

// The maker, or UnknownClass naming the class and what wanted it.
SpriteMaker RequireSprite(const char* name, const char* wantedBy);
TextMaker RequireText(const char* name, const char* wantedBy);
ParticleMaker RequireParticleSystem(const char* name, const char* wantedBy);
CameraMaker RequireCamera(const char* name, const char* wantedBy);

// Used by the registration macros (a name registered twice keeps its first maker).
struct Registration {
    Registration(const char* name, SpriteMaker maker);
    Registration(const char* name, TextMaker maker);
    Registration(const char* name, ParticleMaker maker);
    Registration(const char* name, CameraMaker maker);
};

template <class T>
Ludora::Sprite* MakeSprite(const Animations& animations, const AllocationTag& tag) {
    return new (tag.file, tag.line) T(animations);
}
template <class T>
Ludora::Text* MakeText(const Core::String& text, const Core::String& fontPath, const AllocationTag& tag) {
    return new (tag.file, tag.line) T(text, fontPath);
}
template <class T>
Ludora::ParticleSystem* MakeParticleSystem(const Core::String& texturePath, uint32_t count, float size,
                                           const Math::Vector2D& gravity, const AllocationTag& tag) {
    return new (tag.file, tag.line) T(texturePath, count, size, gravity);
}
template <class T>
Ludora::Camera* MakeCamera(float fieldOfView, const AllocationTag& tag) {
    return new (tag.file, tag.line) T(fieldOfView);
}

}  // namespace BuilderClasses

#define WENDLE_BUILDER_CONCAT2(a, b) a##b
#define WENDLE_BUILDER_CONCAT(a, b) WENDLE_BUILDER_CONCAT2(a, b)
#define WENDLE_BUILDER_CLASS(Maker, Type, Name)                                                  \
    static const BuilderClasses::Registration WENDLE_BUILDER_CONCAT(s_builderClass_, __LINE__)( \
        Name, &BuilderClasses::Maker<Type>)

#define WENDLE_SPRITE_CLASS(Type, Name) WENDLE_BUILDER_CLASS(MakeSprite, Type, Name)
#define WENDLE_TEXT_CLASS(Type, Name) WENDLE_BUILDER_CLASS(MakeText, Type, Name)
#define WENDLE_PARTICLE_SYSTEM_CLASS(Type, Name) WENDLE_BUILDER_CLASS(MakeParticleSystem, Type, Name)
#define WENDLE_CAMERA_CLASS(Type, Name) WENDLE_BUILDER_CLASS(MakeCamera, Type, Name)
