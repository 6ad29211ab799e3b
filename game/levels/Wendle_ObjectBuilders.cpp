/*
 * Turns one ObjectRow into a finished object inside its layer. BuildObject picks a path by form:
 * sprites, text or particle systems. Each path looks up the class's maker first, prepares what the
 * maker needs, creates the object under a smart pointer, writes the handle, applies the row's
 * values in a fixed order and adds the object to the layer last. Sprites may also get a collision
 * object and a rigid body, depending on the form and on the network role.
 */
#include "game/levels/Wendle_ObjectBuilders.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_ParticleEmitter.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_SpriteAnimation.h"
#include "engine/Ludora_Text.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/levels/Wendle_Archetypes.h"
#include "physics/Physics_MassProperties.h"

namespace {

constexpr int kEulerIntegrator = 0;

Core::String Directory() {
    return Ludora::Game::GetInstance()->GetDirectory();
}

// What a sprite form is made from, before any of its values: the archetype's animations in build
// order, each cut from its picture.
BuilderClasses::Animations BuildAnimations(const ObjectRow& row, const AllocationTag& tag) {
    // Looked up before anything is allocated, so a type id without an archetype fails with nothing
    // to undo.
    const Archetype& archetype = GetArchetype(row.typeId);
    const Core::String directory = Directory();
    BuilderClasses::Animations animations;
    std::vector<float> delays;
    for (const ArchetypeAnimation& plan : archetype.animations) {
        // Every frame of an animation gets the same delay: 3 frames with a delay of 0.5 give {0.5,
        // 0.5, 0.5}. Assigning replaces the previous animation's list, so no entries carry over.
        delays.assign(plan.frames, plan.delay);
        const Core::String path = AnimationImagePath(directory, plan.image);
        Ludora::SpriteAnimationPtr animation(
            new (tag.file, tag.line) Ludora::SpriteAnimation(path, plan.columns, plan.rows, delays));
        animation->SetName(plan.name);
        animations.push_back(animation);
    }
    return animations;
}

void AddCollisionObject(const BuildContext& context, const ObjectRow& row, Ludora::Sprite& sprite,
                        const AllocationTag& tag) {
    // A negative type id turns into a huge size_t and fails the same comparison as one past the
    // end: -1 gives null here, not a read before the array. An empty slot also gives null, so the
    // actors must be loaded before forms A and B are built.
    Collision2D::CollisionActor* actor =
        static_cast<size_t>(row.typeId) < context.actors.size() ? context.actors[static_cast<size_t>(row.typeId)]
                                                                 : nullptr;
    if (!actor) throw std::out_of_range(std::string(row.builder) + ": no collision actor of its type id");
    auto* collision = new (tag.file, tag.line) Collision2D::DynamicObject();
    collision->AddCollisionData(actor, 0, 0);
    collision->SetCollisionType(row.collisionType);
    collision->SetCollisionThickness(row.thickness);
    collision->SetBoundingRectangleCheckingTileMap(row.tileMapByRectangle);
    collision->SetZCollision(row.zCollision);
    // Bounded by both the stated count and the array's size, so a count larger than the array
    // reads only what is there. Only the listed values are switched on; the rest stay as
    // DynamicObject set them.
    for (uint8_t i = 0; i < row.canCollide.count && i < row.canCollide.z.size(); ++i)
        collision->SetCanCollid(row.canCollide.z[i], true);
    collision->SetUpdateOnIdle(row.updateOnIdle);
    sprite.AddCollision(collision, context.layer.GetCollisionId());
}

// omit is a set of step bits, and a set bit means the call is skipped. Zero keeps all steps. A
// skipped setter leaves the value the sprite was made with, which need not equal the row's field.
bool Keeps(const ObjectRow& row, BuilderStep step) {
    return (row.omit & step) == 0;
}

// In the Levels sequence the centre goes back to (0, 0) before the mass is added, replacing the
// row's centre that BuildSprite has just set. A row with centre (5, 2) thus ends at (0, 0), unless
// it omits kStepBodyCentre. In the other sequence the row's centre stays.
void AddRigidBody(const BuildContext& context, const ObjectRow& row, Ludora::Sprite& sprite) {
    if (context.sequence == SpriteSequence::Levels && Keeps(row, kStepBodyCentre))
        sprite.SetCenter(Math::Point2D(0.0f, 0.0f));
    const Physics2D::MassProperties mass(row.mass, row.inertia, Math::Point2D(0.0f, 0.0f));
    sprite.AddPhysicalProperties(mass, kEulerIntegrator);
    sprite.SetVelocity(Math::Vector2D(0.0f, 0.0f));
    sprite.SetAngularVelocity(0.0f);
}

// Forms A, B and C.
void BuildSprite(const BuildContext& context, const ObjectRow& row, const AllocationTag& tag,
                 Ludora::GameObject*& handle) {
    // An unknown class is refused here, before any animation is made.
    const BuilderClasses::SpriteMaker make = BuilderClasses::RequireSprite(row.className, row.builder);
    const BuilderClasses::Animations animations = BuildAnimations(row, tag);
    Ludora::Sprite* sprite = make(animations, tag);
    // Held until its layer holds it, so that an exception on the way does not leak it.
    const Ludora::SpritePtr held(sprite);
    // The handle holds no reference. If a later step throws, the sprite goes with the smart
    // pointer and the handle is stale, which is why BuildLevel clears all handles on failure.
    handle = sprite;
    // Form C has no collision object at all. Forms A and B have one except on a network client.
    const bool withCollision = row.form != BuilderForm::C && MakesCollisionAndBody();
    if (withCollision) AddCollisionObject(context, row, *sprite, tag);
    sprite->SetName(row.name);
    // Set for all three forms, even when no collision object was made.
    sprite->SetCollisionActorIndex(row.typeId);
    sprite->SetOpacity(row.opacity);
    // Stopping goes back to frame 0, so the start frame below is the one shown.
    sprite->Play(row.play);
    sprite->SetPosition(Math::Point2D(row.x, row.y));
    sprite->SetCurrentAnimationIndex(row.animation, false);
    sprite->SetCurrentFrameIndex(row.startFrame, false);
    if (Keeps(row, kStepLoop)) sprite->SetLoop(row.loop);
    if (Keeps(row, kStepAnimationSpeed)) sprite->SetAnimationSpeed(row.speed);
    if (Keeps(row, kStepFlips)) {
        sprite->SetFlipHorizontal(row.flipH);
        sprite->SetFlipVertical(row.flipV);
    }
    if (Keeps(row, kStepLifeTime)) sprite->SetLifeTime(row.lifeTime);
    sprite->SetVisible(row.visible);
    if (Keeps(row, kStepRotation)) sprite->SetRotationAngle(row.rotation);
    if (Keeps(row, kStepScale)) sprite->SetScale(row.scale.x, row.scale.y);
    if (Keeps(row, kStepCentre)) sprite->SetCenter(row.centre);
    sprite->SetZOrder(row.z);
    // Only form A gets a rigid body; form B collides without one.
    const bool withBody = row.form == BuilderForm::A && MakesCollisionAndBody();
    // The two sequences differ in whether the body or the display flag comes first, and in the
    // centre reset inside AddRigidBody. Keep both branches when adding a step here.
    if (context.sequence == SpriteSequence::Levels) {
        if (withBody) AddRigidBody(context, row, *sprite);
        if (context.hud) sprite->SetHUDObject(true);
    } else {
        if (context.hud) sprite->SetHUDObject(true);
        if (withBody) AddRigidBody(context, row, *sprite);
    }
    // The layer receives the sprite only when all its values are set. After this call the local
    // smart pointer may let go.
    context.layer.AddGameObject(sprite, false, nullptr);
}

// Form D.
void BuildText(const BuildContext& context, const ObjectRow& row, const AllocationTag& tag,
               Ludora::GameObject*& handle) {
    const BuilderClasses::TextMaker make = BuilderClasses::RequireText(row.className, row.builder);
    const Core::String font(row.font);
    // The font name is used twice, as folder and as file: "BigGothic" gives
    // "\Resources\Fonts\BigGothic\BigGothic", with no extension. Unlike sprites, text rows ignore
    // omit, so all the values below are applied.
    const Core::String fontPath = Directory() + (Core::String("\\Resources\\Fonts\\") + font + "\\" + font);
    Ludora::Text* text = make(row.text, fontPath, tag);
    const Ludora::TextPtr held(text);
    handle = text;
    text->SetName(row.name);
    text->SetPosition(Math::Point2D(row.x, row.y));
    text->SetLifeTime(row.lifeTime);
    text->SetVisible(row.visible);
    text->SetRotationAngle(row.rotation);
    text->SetScale(row.scale.x, row.scale.y);
    text->SetCenter(row.centre);
    text->SetOpacity(row.opacity);
    text->SetZOrder(row.z);
    if (context.hud) text->SetHUDObject(true);
    context.layer.AddGameObject(text, false, nullptr);
}

// Form E.
void BuildParticleSystem(const BuildContext& context, const ObjectRow& row, const AllocationTag& tag,
                         Ludora::GameObject*& handle) {
    const BuilderClasses::ParticleMaker make = BuilderClasses::RequireParticleSystem(row.className, row.builder);
    const ParticleValues& p = row.particle;
    // Made before the system and held by its own pointer, so it is released if the maker throws.
    const Ludora::ParticleEmitterPtr emitter(new (tag.file, tag.line) Ludora::PointEmitter(
        Math::Point2D(0.0f, 0.0f), p.emitterAngles.first, p.emitterAngles.second));
    const Core::String texture = ParticleTexturePath(Directory(), p.texture);
    Ludora::ParticleSystem* system = make(texture, p.count, p.size, p.gravity, tag);
    const Ludora::ParticleSystemPtr held(system);
    handle = system;
    system->SetEmitter(emitter.Get());
    system->SetName(row.name);
    system->SetLifeTime(row.lifeTime);
    system->SetZOrder(row.z);
    system->SetPosition(row.x, row.y);
    system->SetRotationAngle(row.rotation);
    system->SetScale(row.scale.x, row.scale.y);
    system->SetCenter(row.centre);
    system->SetVisible(row.visible);
    system->SetRecycleParticles(p.recycle);
    system->SetEmissionRate(p.emissionRate.first, p.emissionRate.second);
    system->SetSrcBlendFactor(p.sourceBlend);
    system->SetDstBlendFactor(p.destinationBlend);
    system->SetParticleStartingColor(p.startColour1, p.startColour2);
    system->SetParticleEndingColor(p.endColour1, p.endColour2);
    system->SetParticleLifeTime(p.lifeTime.first, p.lifeTime.second);
    system->SetParticleSpeed(p.speed.first, p.speed.second);
    // Without the row's flag the system keeps the rotation speed it was constructed with.
    if (p.setsRotationSpeed) system->SetParticleRotationSpeed(p.rotationSpeed.first, p.rotationSpeed.second);
    system->SetParticleDirection(p.direction);
    system->SetParticleStartingScale(p.startScale1, p.startScale2);
    system->SetParticleEndingScale(p.endScale1, p.endScale2);
    if (context.hud) system->SetHUDObject(true);
    system->SetUseLocalCoordinates(p.localCoordinates);
    // Comes after all the particle settings, so that warming up works with the row's values and
    // not the constructor's. Put new settings above this line.
    system->WarmUp(p.warmUp);
    context.layer.AddGameObject(system, false, nullptr);
}

}  // namespace

Core::String AnimationImagePath(const Core::String& directory, const char* image) {
    return directory + (Core::String("\\Resources\\Animations\\") + image);
}

Core::String ParticleTexturePath(const Core::String& directory, const char* texture) {
    return directory + (Core::String("\\Resources\\ParticleSystems\\") + texture);
}

// Gives true for a local game and for a network server, false for a network client. The game and
// its network engine must exist, since neither pointer is checked.
bool MakesCollisionAndBody() {
    const Ludora::LudNet* network = Ludora::GetGame()->GetNetworkEngine();
    return !network->IsNetworkGame() || network->IsServer();
}

void BuildObject(const BuildContext& context, const ObjectRow& row, size_t position, Ludora::GameObject*& handle) {
    const AllocationTag tag{context.file, static_cast<int>(position) + 1};
    switch (row.form) {
        case BuilderForm::A:
        case BuilderForm::B:
        case BuilderForm::C: BuildSprite(context, row, tag, handle); break;
        case BuilderForm::D: BuildText(context, row, tag, handle); break;
        case BuilderForm::E: BuildParticleSystem(context, row, tag, handle); break;
    }
}
