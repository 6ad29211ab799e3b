#pragma once
// Ludora::LoadedForm: what a stored form being read asks for once it has been taken. While a form
// is read it may still be refused, and the engines are still the running game's: the readers of
// stored forms hand their engine links (sound data, voices, music) and their script starts to the
// innermost open LoadedForm instead of running them. The game's load takes the form only once it
// has torn the running level down, and then runs the links, then the script starts, each in the
// order they were asked for. A link asked for while no form is open runs at once; a script start is
// dropped (no script code runs from a stored form outside a load that takes it). A queued link or
// start holds its reader counted until it runs; none is made when nothing is queued, so a reader that
// nothing holds yet (one on the stack, say) is not deleted on the way.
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

class LoadedForm {
public:
    LoadedForm();
    // Drops whatever was not run: a form that is not taken leaves the running game alone.
    ~LoadedForm();
    LoadedForm(const LoadedForm&) = delete;
    LoadedForm& operator=(const LoadedForm&) = delete;

    // Closes the form and runs its links, then its script starts.
    void Take();
    static bool IsOpen();
    // Runs link(*reader) once the innermost open form is taken, or at once when none is open.
    template <class T, class F>
    static void Link(T* reader, F link) {
        if (!IsOpen()) {
            link(*reader);
            return;
        }
        Queue(&LoadedForm::m_links, Held(reader, std::move(link)));
    }
    // Queues start(*reader) with the innermost open form; nothing when none is open.
    template <class T, class F>
    static void Start(T* reader, F start) {
        if (IsOpen()) Queue(&LoadedForm::m_starts, Held(reader, std::move(start)));
    }

private:
    using Step = std::function<void()>;
    template <class T, class F>
    static Step Held(T* reader, F f) {
        return [held = Core::SmartPointer<T>(reader), f = std::move(f)]() mutable { f(*held); };
    }
    static void Queue(std::vector<Step> LoadedForm::*steps, Step step);

    LoadedForm* m_outer;
    bool m_open = true;
    std::vector<Step> m_links;
    std::vector<Step> m_starts;
};

struct StoredManagedObject {
    Core::String name;
    Core::SmartPointer<Core::Object> object;
};
using StoredManagedObjects = std::vector<StoredManagedObject>;

// Most managed objects one owner's stored form may hold.
constexpr int32_t kMaximumStoredManagedObjects = 1024;

// Appends the object under `name` with a counted reference of the owner's; false, with nothing
// appended, for a null object or a name that is empty or taken.
bool AppendManagedObject(std::vector<Core::Object*>& objects, std::vector<Core::String>& names, Core::Object* object,
                         const Core::String& name);

// AppendManagedObject for an object no one holds yet, and other than its owner: one owned elsewhere
// (a layer, a smart pointer, another owner's list) would be freed twice.
bool AdoptManagedObject(std::vector<Core::Object*>& objects, std::vector<Core::String>& names,
                        const Core::Object* owner, Core::Object* object, const Core::String& name);
// Empties the lists and lets go of the reference each object held of the owner's; one that something
// took up since survives.
void ReleaseManagedObjects(std::vector<Core::Object*>& objects, std::vector<Core::String>& names);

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
