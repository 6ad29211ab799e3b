/*
 * Ties an engine sprite, drawn under the object's node, to a collision object found by id and to
 * optional diagnostic shapes. Each Tick passes the current animation, frame and flips to the
 * collision object and then draws that frame's lines, circles and bounding rectangle as separate
 * objects in the layer. These are reused from frame to frame and destroyed when switched off or
 * when the sprite is removed. Save, Load and the copy constructor share one field list. Loading
 * builds a new engine sprite, leaves collision data to a linked callback, and has the layer's
 * loose rectangle lines matched to their sprites again.
 */
#include "engine/Ludora_Sprite.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_Memory.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Circle.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Line.h"
#include "engine/Ludora_Viewport.h"
#include "math/Math_Box.h"
#include "math/Math_Frustum.h"
#include "platform/PAL_FileSystem.h"

namespace Ludora {

LUD_REGISTER_CLASS(Sprite, "Ludora::Sprite");

namespace {

// Diagnostics draw just above the sprite.
constexpr float kDiagnosticZ = 0.1f;
// Bounds of the stored form.
constexpr int32_t kMaximumStoredAnimations = 1 << 12;
// The limits come to 4096 animations, and to 65536 entries for each of the two diagnostic lists.
constexpr int32_t kMaximumStoredDiagnostics = 1 << 16;
constexpr int kFrustumOutside = 2;

Collision2D::CollisionEngine* Collision() {
    Game* game = Game::GetInstance();
    return game ? game->GetCollisionEngine() : nullptr;
}

// Null entries are left out, so later animations move down: from {a, null, b}, b gets index 1, not
// 2.
std::vector<Engine::SpriteAnimationPtr> EngineAnimations(const std::vector<SpriteAnimationPtr>& animations) {
    std::vector<Engine::SpriteAnimationPtr> out;
    out.reserve(animations.size());
    for (const SpriteAnimationPtr& animation : animations)
        if (animation) out.push_back(animation->GetEngineAnimation());
    return out;
}

// Stored animations find their textures under the program's animation folder while they load.
class AnimationFolderScope {
public:
    AnimationFolderScope() : m_folder(PAL::GetDirectory() + "\\Resources\\Animations") {
        // The engine is given a pointer to the member, not a copy, so this object has to outlive
        // the reading it is made for.
        Engine::SpriteAnimation::SetBasePathSource(&m_folder);
    }
    // Goes back to the running game's base path, or to none, and not to whatever was set before.
    // Scopes therefore do not nest: the end of an inner one would also withdraw the outer one's
    // folder.
    ~AnimationFolderScope() {
        Game* game = Game::GetInstance();
        Engine::SpriteAnimation::SetBasePathSource(game ? &game->GetBasePath() : nullptr);
    }
    // A copy would reset the shared source when it is destroyed, while the first scope is still in
    // use.
    AnimationFolderScope(const AnimationFolderScope&) = delete;
    AnimationFolderScope& operator=(const AnimationFolderScope&) = delete;

private:
    Core::String m_folder;
};

// Stored animations are read under the animation folder.
struct SpriteCodec : StoredCodec {
    using StoredCodec::Read;
    using StoredCodec::Write;
    // This overload would hide the base's other Read functions but for the using declaration
    // above. The scope lasts until the animation has been read, then ends, so the folder is set
    // anew for each animation.
    static bool Read(Core::File& file, Engine::SpriteAnimationPtr& animation) {
        AnimationFolderScope folder;
        return StoredCodec::Read(file, animation);
    }
};

}  // namespace

Sprite::Sprite(const std::vector<SpriteAnimationPtr>& animations) {
    AttachSprite(LUD_NEW Engine::Sprite(EngineAnimations(animations)));
}

// How the stored form says the scene sprite plays.
struct Sprite::StoredPlay {
    std::vector<Engine::SpriteAnimationPtr> animations;
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool loop = true;
    float speed = 1.0f;
    bool paused = false;
    bool playing = false;
    int32_t animation = 0;
    int32_t frame = 0;
    bool hud = false;

    StoredPlay() = default;
    // Takes a snapshot of the engine sprite for writing. The animations are held by pointer, so
    // the list refers to the sprite's own.
    explicit StoredPlay(const Engine::Sprite& s)
        : flipHorizontal(s.GetFlipHorizontal()), flipVertical(s.GetFlipVertical()), loop(s.GetLoop()),
          speed(s.GetAnimationSpeed()), paused(s.IsPaused()), playing(s.IsPlaying()),
          animation(static_cast<int32_t>(s.GetCurrentAnimationIndex())),
          frame(static_cast<int32_t>(s.GetCurrentFrameIndex())), hud(s.IsHUDObject()) {
        for (uint32_t i = 0; i < s.GetAnimationsCount(); ++i) animations.push_back(s.GetAnimation(i));
    }

    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(Core::CountedList(o.animations, kMaximumStoredAnimations, 4)) && walk(o.flipHorizontal) &&
               walk(o.flipVertical) && walk(o.loop) && walk(o.speed) && walk(o.paused) && walk(o.playing) &&
               walk(o.animation) && walk(o.frame) && walk(o.hud);
    }
};

// The stored form after the game object's, in stream order. The diagnostics are references the
// layer's objects resolve: they belong to the layer. The copy clones the scene sprite and draws its
// own diagnostics.
template <class Self, class Walker>
bool Sprite::WalkStored(Self& o, Walker& walk, StoredPlay& play) {
    using Core::CountedList;
    using Core::NotCopied;
    // A new member that should be stored or copied belongs in this chain, and its place fixes its
    // place in the stream. The bounding rectangle's colour and lines are absent: the copy
    // constructor takes over the colour itself, and after a load TakeBackBoundingRectangles
    // recovers both from the layer.
    return walk(NotCopied(play)) && walk(o.m_collisionActorIndex) && walk(o.m_visibleCollisionData) &&
           walk(o.m_visibleBoundingRectangle) && walk(NotCopied(o.m_drawnLineCount)) &&
           walk(NotCopied(o.m_drawnCircleCount)) && walk(o.m_collisionDataColor) &&
           walk(NotCopied(CountedList(o.m_collisionCircles, kMaximumStoredDiagnostics, 4))) &&
           walk(NotCopied(CountedList(o.m_collisionLines, kMaximumStoredDiagnostics, 4)));
}

Sprite::Sprite(const Sprite& other) : GameObject(other), m_boundingRectangleColor(other.m_boundingRectangleColor) {
    // Needed to satisfy the shared walk; the play state is marked as not copied, and the cloned
    // engine sprite brings it instead.
    StoredPlay unused;
    Core::CopyWalkedFields(other, *this, [&unused](auto& o, auto& walk) { return WalkStored(o, walk, unused); });
    if (other.m_sprite) AttachSprite(other.m_sprite->Clone());
    // Called last, so that the hook meets a copy that already has its fields and its drawable. The
    // visibility flags are copied but no shapes are, so the copy's own appear when it ticks in a
    // layer with a collision object.
    CallCloneHook(other);
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

Sprite* Sprite::Clone() const {
    return LUD_NEW Sprite(*this);
}

void Sprite::PushToLua(lua_State* state) {
    Core::PushObjectToLua(state, this, "Sprite");
}

void Sprite::AttachSprite(Engine::Sprite* sprite) {
    // The old sprite leaves the node while m_sprite still refers to it. After the assignment
    // nothing here could name it, and it would go on being drawn beside the new one.
    if (m_sprite) m_node->RemoveChild(Engine::NodePtr(m_sprite.Get()));
    m_sprite = sprite;
    m_node->AddChild(Engine::NodePtr(m_sprite.Get()));
}

// From here to SetFlipVertical the methods use m_sprite unchecked, so they need a sprite made from
// animations, loaded, or copied from one with a drawable. An unknown animation or frame gives a
// delay of 0.
float Sprite::GetFrameDelay(uint32_t animation, uint32_t frame) const {
    Engine::SpriteAnimationPtr a = m_sprite->GetAnimation(animation);
    return a && frame < a->GetFramesCount() ? a->GetFrame(frame).delay : 0.0f;
}

uint32_t Sprite::GetFramesCount(uint32_t animation) const {
    Engine::SpriteAnimationPtr a = m_sprite->GetAnimation(animation);
    return a ? a->GetFramesCount() : 0;
}

int32_t Sprite::GetFrameWidth(uint32_t animation) const {
    Engine::SpriteAnimationPtr a = m_sprite->GetAnimation(animation);
    return a ? a->GetFrameWidth() : 0;
}

int32_t Sprite::GetFrameHeight(uint32_t animation) const {
    Engine::SpriteAnimationPtr a = m_sprite->GetAnimation(animation);
    return a ? a->GetFrameHeight() : 0;
}

// Asking for the current index again does nothing, even with force, so a caller may repeat the
// same request each frame without disturbing the animation. The setters below follow the same
// rule.
void Sprite::SetCurrentAnimationIndex(uint32_t index, bool force) {
    if (index != m_sprite->GetCurrentAnimationIndex()) m_sprite->SetCurrentAnimationIndex(index, force);
}

void Sprite::SetCurrentFrameIndex(uint32_t index, bool force) {
    if (index != m_sprite->GetCurrentFrameIndex()) m_sprite->SetCurrentFrameIndex(index, force);
}

void Sprite::SetCurrentAnimationName(const Core::String& name, bool force) {
    if (name != m_sprite->GetCurrentAnimationName()) m_sprite->SetCurrentAnimationName(name, force);
}

void Sprite::SetFlipHorizontal(bool flip) {
    if (flip != m_sprite->GetFlipHorizontal()) m_sprite->SetFlipHorizontal(flip);
}

void Sprite::SetFlipVertical(bool flip) {
    if (flip != m_sprite->GetFlipVertical()) m_sprite->SetFlipVertical(flip);
}

// Looked up by id on each call instead of keeping a pointer, so an object the engine no longer has
// comes back as null. An id of 0 stands for no collision object.
Collision2D::DynamicObject* Sprite::GetDynamicObject() const {
    Collision2D::CollisionEngine* collision = Collision();
    if (!collision || m_collisionId == 0) return nullptr;
    Collision2D::MainCollisionObject* object = collision->GetObject(static_cast<uint32_t>(m_collisionId));
    // The kind must be checked before the cast below, since the engine returns the common base
    // type.
    if (!object || object->GetKind() != Collision2D::KindDynamicObject) return nullptr;
    return static_cast<Collision2D::DynamicObject*>(object);
}

void Sprite::Tick(float dt) {
    if (m_sprite) {
        if (Collision2D::DynamicObject* object = GetDynamicObject()) {
            // The frame is set before the shapes are drawn, so that they belong to the frame now
            // showing and not to the last one.
            object->SetCurrentCollisionFrame(static_cast<int>(m_sprite->GetCurrentAnimationIndex()),
                                             static_cast<int>(m_sprite->GetCurrentFrameIndex()),
                                             m_sprite->GetFlipHorizontal(), m_sprite->GetFlipVertical());
            DrawCollisionData();
        }
    }
    GameObject::Tick(dt);
}

// Opacity and modulation colour are held by the game object; setting them there reaches the
// drawable here.
void Sprite::ApplyRenderState(float dt) {
    (void)dt;
    if (!m_sprite) return;
    m_sprite->SetOpacity(m_opacity);
    m_sprite->SetModulationColor(m_modulationColor);
}

bool Sprite::IsInViewport(Viewport* viewport) {
    if (!viewport || !m_sprite) return false;
    Camera* camera = viewport->GetCamera();
    if (!camera) return false;
    Math::Frustum frustum;
    camera->ApplyProjection(frustum, viewport->GetWidth(), viewport->GetHeight());
    Math::Box box;
    m_sprite->GetWorldBoundingVolume(box);
    // A box that is partly in view counts as visible, as just the one answer for fully outside is
    // turned down.
    return frustum.Classify(box) != kFrustumOutside;
}

bool Sprite::IsInViewport(int32_t index) {
    Game* game = Game::GetInstance();
    Level* level = game ? game->GetCurrentLevel() : nullptr;
    // With two viewports, indices 0 and 1 are accepted and 2 gives false.
    if (!level || index < 0 || index >= level->GetViewportsCount()) return false;
    return IsInViewport(level->GetViewport(index));
}

// Needs a layer, which DrawCollisionData checks before it draws. The depth is fixed here from the
// sprite's z-order at this moment: 3 gives 3.1. Reused lines keep it when the sprite's z-order
// changes later.
Line* Sprite::MakeLine(const Math::Point2D& a, const Math::Point2D& b, const Math::Color& color) {
    auto* line = LUD_NEW Line(a, b);
    line->SetZOrder(m_zOrder + kDiagnosticZ);
    line->SetVisible(true);
    line->SetModulationColor(color);
    m_layer->AddGameObject(line);
    return line;
}

void Sprite::DrawCollisionData() {
    // An index of -1 means no collision actor. These checks also cover the two helpers below,
    // which use the layer unchecked.
    if (m_collisionActorIndex == -1 || !m_layer) return;
    Collision2D::DynamicObject* object = GetDynamicObject();
    if (!object) return;
    if (m_visibleCollisionData) DrawShapes(*object);
    if (m_visibleBoundingRectangle) DrawBoundingRectangle(*object);
}

void Sprite::DrawShapes(Collision2D::DynamicObject& object) {
    const auto& segments = object.GetCurrentLineSegments();
    for (size_t i = 0; i < segments.size(); ++i) {
        // Lines from earlier frames are moved before new ones are made: with 3 lines at hand and 5
        // segments, the first three are reused and two are added to the layer.
        if (i < m_collisionLines.size()) {
            Line* line = m_collisionLines[i].Get();
            line->SetPointA(segments[i].a);
            line->SetPointB(segments[i].b);
            line->SetVisible(true);
            line->SetModulationColor(m_collisionDataColor);
        } else {
            m_collisionLines.emplace_back(MakeLine(segments[i].a, segments[i].b, m_collisionDataColor));
        }
    }
    // A frame without segments leaves the count at that of the last frame that had some.
    if (!segments.empty()) m_drawnLineCount = static_cast<int32_t>(segments.size());

    const auto& circles = object.GetCurrentCircles();
    for (size_t i = 0; i < circles.size(); ++i) {
        Circle* circle = nullptr;
        if (i < m_collisionCircles.size()) {
            circle = m_collisionCircles[i].Get();
            circle->SetRadius(circles[i].radius);
        } else {
            // A new circle gets its radius and depth here; position, visibility and colour are set
            // below for new and reused circles alike.
            circle = LUD_NEW Circle(circles[i].radius);
            circle->SetZOrder(m_zOrder + kDiagnosticZ);
            m_collisionCircles.emplace_back(circle);
            m_layer->AddGameObject(circle);
        }
        circle->SetPosition(circles[i].centre);
        circle->SetVisible(true);
        circle->SetModulationColor(m_collisionDataColor);
    }
    if (!circles.empty()) m_drawnCircleCount = static_cast<int32_t>(circles.size());
}

void Sprite::DrawBoundingRectangle(Collision2D::DynamicObject& object) {
    const Collision2D::LudRect r = object.GetCurrentBoundingRectangle();
    // Each edge starts where the one before ends, in the order top, right, bottom, left.
    // DrawsARectangle and TakeBackBoundingRectangles depend on this order to recognise the lines
    // after a load, so it must change in all of them together.
    const Math::Point2D corners[4][2] = {
        {{r.left, r.top}, {r.right, r.top}},
        {{r.right, r.top}, {r.right, r.bottom}},
        {{r.right, r.bottom}, {r.left, r.bottom}},
        {{r.left, r.bottom}, {r.left, r.top}},
    };
    for (int edge = 0; edge < 4; ++edge) {
        Core::SmartPointer<Line>& line = m_rectangleLines[edge];
        // Empty slots are filled by making a line. On the first draw all four are made in a row,
        // which gives them the consecutive ids that LooseRectangles looks for.
        if (!line) {
            line = MakeLine(corners[edge][0], corners[edge][1], m_boundingRectangleColor);
            continue;
        }
        line->SetPointA(corners[edge][0]);
        line->SetPointB(corners[edge][1]);
        line->SetVisible(true);
        line->SetModulationColor(m_boundingRectangleColor);
    }
}

// Switching on merely sets the flag, and the shapes appear with the next Tick that draws.
// Switching off removes them at once.
void Sprite::SetVisibleCollisionData(bool visible) {
    m_visibleCollisionData = visible;
    if (!visible) DestroyShapes();
}

void Sprite::DestroyShapes() {
    // Everything drawn goes, also shapes left over from frames with more of them than the last.
    for (const Core::SmartPointer<Circle>& circle : m_collisionCircles) circle->Destroy();
    for (const Core::SmartPointer<Line>& line : m_collisionLines) line->Destroy();
    m_collisionCircles.clear();
    m_collisionLines.clear();
    m_drawnCircleCount = 0;
    m_drawnLineCount = 0;
}

void Sprite::SetVisibleBoundingRectangle(bool visible) {
    m_visibleBoundingRectangle = visible;
    if (!visible) DestroyBoundingRectangle();
}

void Sprite::DestroyBoundingRectangle() {
    for (Core::SmartPointer<Line>& line : m_rectangleLines) {
        if (line) line->Destroy();
        // The empty slot makes the next draw create a new line, and tells
        // TakeBackBoundingRectangles that this sprite has none.
        line = nullptr;
    }
}

// The shapes are objects of the layer in their own right and would stay there after the sprite has
// gone.
void Sprite::OnRemoved() {
    DestroyShapes();
    DestroyBoundingRectangle();
    GameObject::OnRemoved();
}

namespace {

// The lines DrawBoundingRectangle makes together, so with ids one after the other, in its order:
// top, right, bottom and left, each starting where the one before ends.
using RectangleEdges = std::array<Line*, 4>;

bool DrawsARectangle(const RectangleEdges& edges) {
    // The remainder wraps the last edge to the first, so the left line must end where the top one
    // starts. Exact comparison works because both ends come from the same rectangle's values.
    for (size_t e = 0; e < edges.size(); ++e)
        if (edges[e]->GetPointB() != edges[(e + 1) % edges.size()]->GetPointA()) return false;
    const Math::Point2D topLeft = edges[0]->GetPointA(), topRight = edges[1]->GetPointA();
    const Math::Point2D bottomRight = edges[2]->GetPointA(), bottomLeft = edges[3]->GetPointA();
    // Asks for level and upright sides as well: corners (0,0), (10,0), (10,5), (0,5) pass, while a
    // closed but slanted figure does not.
    return topLeft.y == topRight.y && topRight.x == bottomRight.x && bottomRight.y == bottomLeft.y &&
           bottomLeft.x == topLeft.x;
}

// The layer's rectangles of lines that nothing holds, in id order.
std::vector<RectangleEdges> LooseRectangles(const std::vector<GameObject*>& staying,
                                            const std::unordered_set<const GameObject*>& held) {
    auto loose = [&held](GameObject* object) -> Line* {
        // MakeLine gives its lines no name, so a named line cannot be one of them. Held lines
        // already belong to some sprite.
        auto* line = dynamic_cast<Line*>(object);
        return line && line->GetName().empty() && !held.count(line) ? line : nullptr;
    };
    std::vector<RectangleEdges> found;
    // The addition keeps the test right for lists shorter than four, where subtracting from the
    // unsigned size would wrap round.
    for (size_t first = 0; first + 4 <= staying.size();) {
        RectangleEdges edges{};
        bool together = true;
        for (size_t e = 0; e < edges.size() && together; ++e) {
            edges[e] = loose(staying[first + e]);
            // The null test comes first, so DrawsARectangle is reached with four real lines. If
            // the first has id 40, the others must have 41, 42 and 43.
            together = edges[e] && staying[first + e]->GetID() == staying[first]->GetID() + static_cast<int32_t>(e);
        }
        if (together && DrawsARectangle(edges)) {
            found.push_back(edges);
            first += edges.size();
        } else {
            ++first;
        }
    }
    return found;
}

}  // namespace

// Reunites sprites with rectangle lines that came back from a load as plain objects of the layer.
// It gathers the lines already held and the sprites waiting for some, hands out matching sets, and
// destroys the sets left over.
void Sprite::TakeBackBoundingRectangles(Layer& layer) {
    const std::vector<GameObject*> staying = layer.GetStayingObjects();
    std::vector<Sprite*> waiting;
    std::unordered_set<const GameObject*> held;
    for (GameObject* object : staying) {
        auto* sprite = dynamic_cast<Sprite*>(object);
        if (!sprite) continue;
        for (const Core::SmartPointer<Line>& line : sprite->m_collisionLines) held.insert(line.Get());
        // A sprite is read without its rectangle's lines (the four come and go together). It holds
        // them here only where the form lists it in another layer too, whose link ran first and gave
        // them: those stay its own.
        if (sprite->m_rectangleLines[0]) {
            for (const Core::SmartPointer<Line>& line : sprite->m_rectangleLines) held.insert(line.Get());
        } else if (sprite->m_visibleBoundingRectangle) {
            waiting.push_back(sprite);
        }
    }
    std::vector<RectangleEdges> loose = LooseRectangles(staying, held);
    // Gives the sprite the first set that fits and strikes it from the list, so no set goes to two
    // sprites.
    auto take = [&loose](Sprite& sprite, auto fits) {
        const auto found = std::find_if(loose.begin(), loose.end(), fits);
        if (found == loose.end()) return false;
        for (size_t e = 0; e < found->size(); ++e) sprite.m_rectangleLines[e] = (*found)[e];
        // No stored field of the sprite's holds the colour: its lines do.
        sprite.m_boundingRectangleColor = (*found)[0]->GetModulationColor();
        // Comes after the last use of the found set, because erasing invalidates the iterator.
        loose.erase(found);
        return true;
    };
    std::vector<Sprite*> unserved;
    for (Sprite* sprite : waiting) {
        const float depth = sprite->m_zOrder + kDiagnosticZ;
        // Equality of floats is meant: MakeLine computed the depth with this same sum. A sprite at
        // z-order 2 looks for lines at 2.1, and sprites of equal depth are served in list order.
        if (!take(*sprite, [depth](const RectangleEdges& edges) { return edges[0]->GetZOrder() == depth; }))
            unserved.push_back(sprite);
    }
    // Sprites whose z-order changed after their lines were made find no equal depth and take what
    // remains. This waits for the first pass to finish, or such a sprite could take a set that a
    // later one matches exactly.
    for (Sprite* sprite : unserved) take(*sprite, [](const RectangleEdges&) { return true; });
    // Drawn for a sprite that no longer shows them (a load of an earlier build left such lines).
    for (const RectangleEdges& edges : loose)
        for (Line* line : edges) line->Destroy();
}

Sprite* Sprite::FindSpriteById(int32_t id) {
    Game* game = Game::GetInstance();
    Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level ? level->FindSprite(id) : nullptr;
}

void Sprite::Save(Core::File& file) {
    GameObject::Save(file);
    // Made whether or not it stands in: a scene node draws its box colour from the shared generator,
    // and a save keeps to the draws it has always made.
    const Engine::Sprite empty;
    // Without a drawable the empty sprite's state is written, so the stored form has the same
    // fields either way.
    StoredPlay play(m_sprite ? *m_sprite : empty);
    Core::FieldWriter<SpriteCodec> writer(file);
    WalkStored(*this, writer, play);
}

void Sprite::Load(Core::File& file) {
    StoredPlay play;
    using Stager = Core::FieldStager<SpriteCodec>;
    // When the form is refused, the method returns with the present drawable still attached.
    if (!LoadStored<Stager>(file, [&](Stager& staged) { return WalkStored(*this, staged, play); })) return;
    TakeStoredPlay(play);
}

void Sprite::TakeStoredPlay(const StoredPlay& play) {
    AttachSprite(LUD_NEW Engine::Sprite(play.animations));
    // Applied once more because the drawable has just been replaced by a new one.
    SetVisible(GetVisible());
    SetFlipHorizontal(play.flipHorizontal);
    SetFlipVertical(play.flipVertical);
    SetLoop(play.loop);
    SetAnimationSpeed(play.speed);
    // Playing takes precedence over paused when the stored form has both flags set.
    if (play.playing) {
        m_sprite->SetPlaying(true);
    } else if (play.paused) {
        m_sprite->Pause();
    } else {
        m_sprite->SetPlaying(false);
    }
    // The animation is chosen before the frame, since the frame index counts within the current
    // animation.
    if (static_cast<uint32_t>(play.animation) != m_sprite->GetCurrentAnimationIndex())
        m_sprite->SetCurrentAnimationIndex(static_cast<uint32_t>(play.animation), true);
    if (static_cast<uint32_t>(play.frame) != m_sprite->GetCurrentFrameIndex())
        m_sprite->SetCurrentFrameIndex(static_cast<uint32_t>(play.frame), true);
    m_sprite->SetHUDObject(play.hud);
    // The collision data comes from the game's collision assets, which are those of the stored form
    // only once the form has been taken: the running game's go with its level.
    LoadedForm::Link(this, [](Sprite& self) { self.AttachStoredCollisionData(); });
}

void Sprite::AttachStoredCollisionData() {
    Collision2D::DynamicObject* object = GetDynamicObject();
    if (!object) return;
    // The owner is set even if no actor can be attached below.
    object->SetOwner(this);
    Game* game = Game::GetInstance();
    if (!game) return;
    // The stored index points into this list, so the assets have to be in the order they had at
    // saving. An index that is negative or past the end attaches nothing.
    const std::vector<Collision2D::CollisionActor*> assets = game->GetCollisionAssets();
    // Placed where the stored form has the object, as its last collision step placed it: the next
    // frame draws the shapes, and reads them, before its own step places them again.
    if (m_collisionActorIndex >= 0 && static_cast<size_t>(m_collisionActorIndex) < assets.size())
        object->AttachLoadedActor(assets[static_cast<size_t>(m_collisionActorIndex)]);
}

void Sprite::NetworkSyncSend(Core::File& file) {
    GameObject::NetworkSyncSend(file);
    // A sprite without a drawable still sends the whole record: the receiver reads it in step.
    Core::WriteString(file, m_sprite ? m_sprite->GetCurrentAnimationName() : Core::String());
    // NetworkSyncReceive reads these values back by position, so order and widths have to match
    // it: two 32-bit integers after the name, then three single bytes.
    file.WriteValue<int32_t>(m_sprite ? static_cast<int32_t>(m_sprite->GetCurrentAnimationIndex()) : 0);
    file.WriteValue<int32_t>(m_sprite ? static_cast<int32_t>(m_sprite->GetCurrentFrameIndex()) : 0);
    file.WriteValue<uint8_t>(m_sprite && m_sprite->GetFlipHorizontal() ? 1 : 0);
    file.WriteValue<uint8_t>(m_sprite && m_sprite->GetFlipVertical() ? 1 : 0);
    file.WriteValue<uint8_t>(m_sprite && m_sprite->IsHUDObject() ? 1 : 0);
}

void Sprite::NetworkSyncReceive(Core::File& file) {
    // A remote sprite shows only the frames it is sent.
    if (m_sprite) m_sprite->SetPlaying(false);
    // The whole record is read even without a drawable, so the stream stays in step.
    GameObject::NetworkSyncReceive(file);
    Core::String name;
    Core::ReadString(file, name);
    int32_t animation = 0, frame = 0;
    uint8_t flipH = 0, flipV = 0, hud = 0;
    file.ReadValue(animation);
    file.ReadValue(frame);
    file.ReadValue(flipH);
    file.ReadValue(flipV);
    file.ReadValue(hud);
    // Checked before any of the sprite's values are applied, so a record cut short leaves
    // animation, frame and flips as they were.
    if (file.Failed() || !m_sprite) return;
    // Name, index and frame are applied in this order: if name and index disagree, the index has
    // the last word, and the frame then counts within the animation that was chosen.
    SetCurrentAnimationName(name, false);
    SetCurrentAnimationIndex(static_cast<uint32_t>(animation), false);
    SetCurrentFrameIndex(static_cast<uint32_t>(frame), false);
    SetFlipHorizontal(flipH != 0);
    SetFlipVertical(flipV != 0);
    m_sprite->SetHUDObject(hud != 0);
}

}  // namespace Ludora
