#pragma once
// Ludora::LoadedScripts: the scripts that a stored form being read asks to start. The readers of
// stored forms (game objects, particle emitters) hand their starts to the innermost open
// LoadedScripts instead of running script code while the form may still be refused; the game's load
// starts them, in the order they were read, only once it has taken the whole form. A start asked for
// while none is open is dropped.
//
// The managed objects of a scripted owner are stored so that a reader takes them without the script
// that made them: an int32 count, then per object its class name, its script-global name and its own
// stored form. A reader hands them to the owner once the owner's script has started.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"

class LuaScript;

namespace Ludora {

class LoadedScripts {
public:
    LoadedScripts();
    // Drops the starts not run.
    ~LoadedScripts();
    LoadedScripts(const LoadedScripts&) = delete;
    LoadedScripts& operator=(const LoadedScripts&) = delete;

    // Closes and runs the starts in the order they were asked for.
    void StartAll();
    // Queues `start` with the innermost open LoadedScripts; false, and nothing queued, when none is.
    static bool Defer(std::function<void()> start);

private:
    LoadedScripts* m_outer;
    bool m_open = true;
    std::vector<std::function<void()>> m_starts;
};

struct StoredManagedObject {
    Core::String name;
    Core::SmartPointer<Core::Object> object;
};
using StoredManagedObjects = std::vector<StoredManagedObject>;

// Most managed objects one owner's stored form may hold.
constexpr int32_t kMaximumStoredManagedObjects = 1024;

void WriteManagedObjects(Core::File& file, const std::vector<Core::Object*>& objects,
                         const std::vector<Core::String>& names);
// False, with the file failed, for a bad count, an unknown class or managed objects nested too deep.
// Each object is made new, so nothing else in the form can name it; a managed game object read
// here belongs to its owner alone: it lives in no layer and is mounted on nothing.
bool ReadManagedObjects(Core::File& file, StoredManagedObjects& out);
// After the owner's script has run its "Constructor": each stored object takes the place of the one
// the script registered under the same name (which is released) or joins the lists, and becomes
// that global of the script.
void HandOverManagedObjects(StoredManagedObjects& stored, std::vector<Core::Object*>& objects,
                            std::vector<Core::String>& names, LuaScript* script);

}  // namespace Ludora
