#include "render/Renderer_ImagePrefetch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <new>

#include "render/Internal_TextureOGL.h"
#include "render/Renderer_WorkerPool.h"

namespace Renderer {

namespace {

enum class Outcome { Prepared, Failed, OutOfMemory };

// One file's preparation: written by its worker, read by the main thread once the task is done.
struct Preparation {
    TextureShape shape;
    PreparedTexture texture;
    Outcome outcome = Outcome::Failed;
    std::atomic<bool> cancelled{false};
};

struct Started {
    std::shared_ptr<Preparation> preparation;
    std::shared_ptr<WorkerPool::Task> task;
};

struct Store {
    TextureShape shape;                      // of the names waiting
    std::deque<Core::String> waiting;        // named, in load order, not started yet
    std::map<Core::String, Started> started; // started or prepared, not taken yet
};

Store& GetStore() {
    static Store store;
    return store;
}

// What is prepared and not yet taken costs memory: only a few files are prepared ahead of the loads.
std::size_t FilesAhead() { return static_cast<std::size_t>(WorkerPool::Get().GetWorkerCount()) + 2; }

void Prepare(const Core::String& name, Preparation& preparation) {
    if (preparation.cancelled.load()) return;
    try {
        std::vector<uint8_t> bytes;
        DecodedImage source;
        if (!ReadFileBytes(name, bytes, kMaxImageFileBytes) || !DecodeImage(bytes.data(), bytes.size(), source))
            return;
        bytes = std::vector<uint8_t>();
        if (preparation.cancelled.load()) return;
        PrepareTextureLevels(source, preparation.shape, preparation.texture);
        preparation.outcome = Outcome::Prepared;
    } catch (const std::bad_alloc&) {
        // The main thread tries again itself, where running out of memory is reported as usual.
        preparation.texture = PreparedTexture();
        preparation.outcome = Outcome::OutOfMemory;
    }
}

void StartNext(Store& store) {
    while (!store.waiting.empty() && store.started.size() < FilesAhead()) {
        const Core::String name = store.waiting.front();
        store.waiting.pop_front();
        auto preparation = std::make_shared<Preparation>();
        preparation->shape = store.shape;
        auto task = WorkerPool::Get().Post([preparation, name] { Prepare(name, *preparation); });
        store.started.emplace(name, Started{preparation, task});
    }
}

bool IsNamed(const Store& store, const Core::String& name) {
    return store.started.count(name) != 0 ||
           std::find(store.waiting.begin(), store.waiting.end(), name) != store.waiting.end();
}

} // namespace

void PrefetchImages(const std::vector<Core::String>& names, bool mipmapped) {
    if (!SDL_GL_GetCurrentContext()) return;
    // The decoders start here, on the main thread, rather than lazily on several workers at once.
    static const int decoders = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    (void)decoders;
    Store& store = GetStore();
    const TextureShape shape = GetContextTextureShape(mipmapped);
    if (!(shape == store.shape)) store.waiting.clear(); // what is already started keeps its own shape
    store.shape = shape;
    for (const Core::String& name : names) {
        if (!HasImageExtension(name) || IsTextureCached(name) || IsNamed(store, name)) continue;
        store.waiting.push_back(name);
    }
    StartNext(store);
}

PrefetchResult TakePrefetchedImage(const Core::String& name, const TextureShape& shape, PreparedTexture& out) {
    Store& store = GetStore();
    const auto found = store.started.find(name);
    if (found == store.started.end()) {
        // Asked for before its turn: it loads as usual and is not prepared again later.
        const auto waiting = std::find(store.waiting.begin(), store.waiting.end(), name);
        if (waiting != store.waiting.end()) store.waiting.erase(waiting);
        return PrefetchResult::NotPrefetched;
    }
    const Started taken = found->second;
    store.started.erase(found);
    StartNext(store); // keeps the workers busy while this one is waited for
    taken.task->Wait();
    Preparation& preparation = *taken.preparation;
    if (preparation.outcome == Outcome::Failed) return PrefetchResult::Failed;
    if (preparation.outcome == Outcome::OutOfMemory || !(preparation.shape == shape))
        return PrefetchResult::NotPrefetched;
    out = std::move(preparation.texture);
    return PrefetchResult::Prepared;
}

void DiscardPrefetchedImages() {
    Store& store = GetStore();
    store.waiting.clear();
    for (auto& [name, started] : store.started) started.preparation->cancelled = true;
    for (auto& [name, started] : store.started) started.task->Wait();
    store.started.clear();
}

std::size_t GetPrefetchedImageCount() { return GetStore().started.size(); }

} // namespace Renderer
