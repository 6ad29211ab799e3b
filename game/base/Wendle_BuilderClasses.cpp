/*
 * Keeps a separate name-to-maker table for each maker function type and looks makers up by class
 * name. Registration objects, made by the macros as statics, fill the tables through Register. The
 * Find functions return null on a miss, while the Require functions run the same lookup and throw
 * instead. The maker's type alone selects the table, so one name can be registered as both a
 * sprite and a text without a clash.
 */
#include "game/base/Wendle_BuilderClasses.h"

#include <map>
#include <string>

namespace BuilderClasses {

namespace {

// One map per kind, made on first use so that registrations in any file's static initialisation
// find it.
template <class Maker>
std::map<std::string, Maker>& Table() {
    static std::map<std::string, Maker> table;
    return table;
}

template <class Maker>
Maker Find(const char* name) {
    if (!name) return nullptr;
    const auto& table = Table<Maker>();
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second;
}

template <class Maker>
Maker Require(const char* name, const char* kind, const char* wantedBy) {
    if (Maker maker = Find<Maker>(name)) return maker;
    // Null arguments are replaced before they reach std::string, where they would be undefined
    // behaviour. RequireCamera("Zoom", nullptr) throws with: ?: no camera class "Zoom" is
    // registered for the level builders.
    throw UnknownClass(std::string(wantedBy ? wantedBy : "?") + ": no " + kind + " class \"" + (name ? name : "") +
                       "\" is registered for the level builders");
}

template <class Maker>
void Register(const char* name, Maker maker) {
    // emplace leaves an existing entry untouched, so a repeated name is ignored silently. Unlike
    // in Find, name must not be null here, because it becomes a std::string key.
    Table<Maker>().emplace(name, maker);
}

}  // namespace

SpriteMaker FindSprite(const char* name) { return Find<SpriteMaker>(name); }
TextMaker FindText(const char* name) { return Find<TextMaker>(name); }
ParticleMaker FindParticleSystem(const char* name) { return Find<ParticleMaker>(name); }
CameraMaker FindCamera(const char* name) { return Find<CameraMaker>(name); }

SpriteMaker RequireSprite(const char* name, const char* wantedBy) {
    return Require<SpriteMaker>(name, "sprite", wantedBy);
}
TextMaker RequireText(const char* name, const char* wantedBy) {
    return Require<TextMaker>(name, "text", wantedBy);
}
ParticleMaker RequireParticleSystem(const char* name, const char* wantedBy) {
    return Require<ParticleMaker>(name, "particle-system", wantedBy);
}
CameraMaker RequireCamera(const char* name, const char* wantedBy) {
    return Require<CameraMaker>(name, "camera", wantedBy);
}

Registration::Registration(const char* name, SpriteMaker maker) { Register(name, maker); }
Registration::Registration(const char* name, TextMaker maker) { Register(name, maker); }
Registration::Registration(const char* name, ParticleMaker maker) { Register(name, maker); }
Registration::Registration(const char* name, CameraMaker maker) { Register(name, maker); }

}  // namespace BuilderClasses

// The engine's own classes that level data builds directly.
WENDLE_SPRITE_CLASS(Ludora::Sprite, "Ludora::Sprite");
WENDLE_TEXT_CLASS(Ludora::Text, "Ludora::Text");
WENDLE_PARTICLE_SYSTEM_CLASS(Ludora::ParticleSystem, "Ludora::ParticleSystem");
WENDLE_CAMERA_CLASS(Ludora::Camera, "Ludora::Camera");
