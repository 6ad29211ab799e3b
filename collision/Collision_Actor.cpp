/*
 * Builds collision frames shape by shape, and stores, reloads and frees the tree of actor,
 * animations and frames. The Add methods work out each shape's flip variants once, so a flipped
 * object only picks a variant by index. Saving descends the tree writing a count before each list,
 * and loading reads the same order back. Each Load gathers new objects in a local list and appends
 * them only after the last one has read, so a failed file changes nothing. Frames own their
 * shapes, but animations and actors hold plain pointers, so the delete methods must be called
 * explicitly.
 */
#include "collision/Collision_Actor.h"

#include <utility>

#include "core/Core_File.h"
#include "core/Core_StoredFields.h"
#include "math/Math_StoredFields.h"

namespace Collision2D {

namespace {

// Mirrors about the local origin: (3, 5) becomes (-3, 5) under HFlip and (-3, -5) under HVFlip.
// NoFlip takes the default branch and comes back unchanged.
Math::Point2D Mirror(const Math::Point2D& p, FlipVariant variant) {
    switch (variant) {
        case HVFlip: return Math::Point2D(-p.x, -p.y);
        case HFlip: return Math::Point2D(-p.x, p.y);
        case VFlip: return Math::Point2D(p.x, -p.y);
        default: return p;
    }
}

// A frame's shapes are owned by its lists; each is stored as it stores itself.
struct FrameCodec : Math::MathCodec {
    using MathCodec::Read;
    using MathCodec::Write;
    template <class Element>
    static void Write(Core::File& file, const std::unique_ptr<Element>& element) {
        element->Save(file);
    }
    template <class Element>
    static bool Read(Core::File& file, std::unique_ptr<Element>& element) {
        // Read into a fresh element, so the caller's pointer is replaced only once the record has
        // read without failure.
        auto read = std::make_unique<Element>();
        read->Load(file);
        if (file.Failed()) return false;
        element = std::move(read);
        return true;
    }
};

}  // namespace

CollisionFrame::CollisionFrame() {
    // A frame that is never given bounds still has defined rectangles to save.
    for (auto& rect : m_rectangles) rect = LudRect(0.0f, 0.0f, 0.0f, 0.0f);
}

void CollisionFrame::SetBoundingRectangle(const LudRect& rect, bool makeFlips) {
    for (int v = 0; v < FlipVariantCount; ++v) {
        m_rectangles[v] = makeFlips ? rect.Flipped(static_cast<FlipVariant>(v)) : rect;
    }
}

int CollisionFrame::AddLineSegment(const Math::Point2D& a, const Math::Point2D& b, int32_t userId, bool makeFlips) {
    auto element = std::make_unique<DynamicCollisionLineSegment>();
    element->variants[NoFlip] = Math::LineSegment2D(a, b);
    for (int v = HVFlip; v < FlipVariantCount; ++v) {
        if (makeFlips) {
            // For a = (0, 0) and b = (4, 0), HFlip gives (-4, 0) to (0, 0), which still runs
            // towards +x.
            const auto variant = static_cast<FlipVariant>(v);
            // Mirroring one axis reverses the segment's turn; exchanging the ends keeps its normal
            // pointing away from the solid side.
            element->variants[v] = Math::LineSegment2D(Mirror(b, variant), Mirror(a, variant));
        } else {
            element->variants[v] = element->variants[NoFlip];
        }
    }
    element->userId = userId;
    m_lineSegments.push_back(std::move(element));
    // Positions count within one kind of shape: the first circle is 0 however many segments were
    // added before it.
    return static_cast<int>(m_lineSegments.size()) - 1;
}

int CollisionFrame::AddCircle(const Math::Point2D& centre, float radius, int32_t userId, bool makeFlips) {
    auto element = std::make_unique<DynamicCollisionCircle>();
    for (int v = 0; v < FlipVariantCount; ++v) {
        const Math::Point2D c = makeFlips ? Mirror(centre, static_cast<FlipVariant>(v)) : centre;
        element->variants[v] = Math::Circle2D(c, radius);
    }
    element->userId = userId;
    m_circles.push_back(std::move(element));
    return static_cast<int>(m_circles.size()) - 1;
}

int CollisionFrame::AddHotSpot(const Math::Point2D& point, bool makeFlips) {
    auto element = std::make_unique<DynamicCollisionHotSpot>();
    for (int v = 0; v < FlipVariantCount; ++v) {
        element->variants[v] = makeFlips ? Mirror(point, static_cast<FlipVariant>(v)) : point;
    }
    m_hotSpots.push_back(std::move(element));
    return static_cast<int>(m_hotSpots.size()) - 1;
}

// Save and Load both go through WalkStored, which keeps the written and read field order the same.
void CollisionFrame::Save(Core::File& file) const { Core::SaveFields<FrameCodec>(file, *this); }

void CollisionFrame::Load(Core::File& file) { Core::LoadFields<FrameCodec>(file, *this); }

CollisionFrame* CollisionAnimation::GetFrame(int index) const {
    if (index < 0 || index >= static_cast<int>(m_frames.size())) return nullptr;
    return m_frames[static_cast<size_t>(index)];
}

void CollisionAnimation::Save(Core::File& file) const {
    file.WriteValue(static_cast<int32_t>(m_frames.size()));
    for (const CollisionFrame* frame : m_frames) frame->Save(file);
}

void CollisionAnimation::Load(Core::File& file) {
    int32_t count = 0;
    if (!file.ReadCount(count, kMaxStoredFrames, CollisionFrame::kMinStoredSize)) return;
    // Owns the frames read so far, so the early return below frees them.
    OwnedVector<CollisionFrame> frames;
    for (int32_t i = 0; i < count; ++i) {
        auto frame = std::make_unique<CollisionFrame>();
        frame->Load(file);
        if (file.Failed()) return;
        frames.push_back(std::move(frame));
    }
    // Ownership passes to the plain pointer list here; from now on only DeleteFrames frees these
    // frames.
    for (auto& frame : frames) m_frames.push_back(frame.release());
}

// Frames must come from new and be listed once, since every entry is deleted.
void CollisionAnimation::DeleteFrames() {
    for (CollisionFrame* frame : m_frames) delete frame;
    m_frames.clear();
}

CollisionAnimation* CollisionActor::GetAnimation(int index) const {
    if (index < 0 || index >= static_cast<int>(m_animations.size())) return nullptr;
    return m_animations[static_cast<size_t>(index)];
}

CollisionFrame* CollisionActor::GetFrame(int animation, int frame) const {
    const CollisionAnimation* a = GetAnimation(animation);
    return a ? a->GetFrame(frame) : nullptr;
}

void CollisionActor::Save(Core::File& file) const {
    file.WriteValue(static_cast<int32_t>(m_animations.size()));
    for (const CollisionAnimation* animation : m_animations) animation->Save(file);
}

void CollisionActor::Load(Core::File& file) {
    int32_t count = 0;
    // The smallest stored animation is 4 bytes: an int32 frame count of zero and no frames.
    if (!file.ReadCount(count, kMaxStoredAnimations, 4)) return;
    Vector<CollisionAnimation*> animations;
    // Deleting an animation does not delete its frames, so they go first.
    auto discard = [&animations] {
        for (CollisionAnimation* a : animations) {
            a->DeleteFrames();
            delete a;
        }
    };
    for (int32_t i = 0; i < count; ++i) {
        auto* animation = LUD_NEW CollisionAnimation();
        // Listed before it loads, so that discard also covers the animation whose load fails.
        animations.push_back(animation);
        animation->Load(file);
        if (file.Failed()) {
            discard();
            return;
        }
    }
    // Animations already in the actor keep their indices; loaded ones follow them.
    for (CollisionAnimation* a : animations) m_animations.push_back(a);
}

void CollisionActor::DeleteAnimationsAndFrames() {
    for (CollisionAnimation* animation : m_animations) {
        animation->DeleteFrames();
        delete animation;
    }
    m_animations.clear();
}

}  // namespace Collision2D
