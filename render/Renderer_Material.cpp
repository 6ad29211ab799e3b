/*
 * A material gets its values from one of two constructors, and Reset later overwrites all five.
 * Reset does not restore the default constructor's material: diffuse goes from 0.8 grey to black,
 * while the other four values agree.
 */
#include "render/Renderer_Material.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

Material::Material()
    : ambient(0.2f, 0.2f, 0.2f, 1.0f), diffuse(0.8f, 0.8f, 0.8f, 1.0f),
      specular(0.0f, 0.0f, 0.0f, 1.0f), emission(0.0f, 0.0f, 0.0f, 1.0f), shininess(0.0f) {}

// Each colour takes four arguments, red, green, blue, alpha; no range is checked here.
Material::Material(float ar, float ag, float ab, float aa, float dr, float dg, float db, float da,
                   float sr, float sg, float sb, float sa, float er, float eg, float eb, float ea,
                   float shine)
    : ambient(ar, ag, ab, aa), diffuse(dr, dg, db, da), specular(sr, sg, sb, sa),
      emission(er, eg, eb, ea), shininess(shine) {}

LUD_RENDER_STATE_IMPL(Material, Material)

// Note that the reset diffuse is opaque black, not the OpenGL default.
void Material::Reset() {
    ambient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
    diffuse = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    specular = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    emission = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    shininess = 0.0f;
}

} // namespace Renderer
