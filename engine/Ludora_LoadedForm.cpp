/*
 * Holds back the side effects of reading a stored form and carries managed objects from file to
 * owner. Open forms make a stack: g_open points at the innermost, and each remembers the one
 * outside it. Managed objects are read into a separate list first and reach the owner's lists only
 * through HandOverManagedObjects. Those lists run in parallel, so an object and its name must keep
 * the same index. The open form and the nesting depth are plain globals, so reading has to stay on
 * one thread.
 */
#include "engine/Ludora_LoadedForm.h"

#include <algorithm>
#include <utility>

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_GameObject.h"
#include "script/Lua_Script.h"

namespace Ludora {

namespace {

LoadedForm* g_open = nullptr;

// Managed objects inside managed objects: deeper than this, the form is refused.
constexpr int kMaximumManagedNesting = 8;
int g_nesting = 0;

// Each entry holds at least its two string lengths.
constexpr int64_t kSmallestStoredManagedObject = 8;

}  // namespace

LoadedForm::LoadedForm() : m_outer(g_open) {
    g_open = this;
}

LoadedForm::~LoadedForm() {
    // A taken form has already restored the outer one; doing it again could bring back a form that
    // has closed since. Forms must end in the reverse order of their opening.
    if (m_open) g_open = m_outer;
}

bool LoadedForm::IsOpen() {
    return g_open != nullptr;
}

void LoadedForm::Take() {
    if (!m_open) return;
    m_open = false;
    // The form is closed before its steps run, so a link requested by a step runs at once, or
    // joins the outer form if there is one.
    g_open = m_outer;
    std::vector<Step> links, starts;
    links.swap(m_links);
    starts.swap(m_starts);
    // Scripts find the sounds and music of their objects in place.
    for (const std::function<void()>& link : links) link();
    for (const std::function<void()>& start : starts) start();
}

// Uses g_open unchecked; Link and Start call it only after IsOpen.
void LoadedForm::Queue(std::vector<Step> LoadedForm::*steps, Step step) { (g_open->*steps).push_back(std::move(step)); }

bool AppendManagedObject(std::vector<Core::Object*>& objects, std::vector<Core::String>& names, Core::Object* object,
                         const Core::String& name) {
    if (!object || name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return false;
    object->AddReference();
    objects.push_back(object);
    names.push_back(name);
    return true;
}

bool AdoptManagedObject(std::vector<Core::Object*>& objects, std::vector<Core::String>& names,
                        const Core::Object* owner, Core::Object* object, const Core::String& name) {
    // A count of zero means that nobody owns the object yet, so the owner's reference becomes its
    // first.
    if (!object || object == owner || object->GetReferenceCount() != 0) return false;
    return AppendManagedObject(objects, names, object, name);
}

void ReleaseManagedObjects(std::vector<Core::Object*>& objects, std::vector<Core::String>& names) {
    std::vector<Core::Object*> held;
    // The lists are emptied before any release, so a destructor that looks at them finds no
    // half-released entries.
    held.swap(objects);
    names.clear();
    for (Core::Object* object : held) object->Release();
}

void WriteManagedObjects(Core::File& file, const std::vector<Core::Object*>& objects,
                         const std::vector<Core::String>& names) {
    // Count, class, name: Saves alone read back only into what the script remakes, run mid-read.
    file.WriteValue<int32_t>(static_cast<int32_t>(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i) {
        Core::WriteString(file, objects[i]->GetClassName());
        Core::WriteString(file, i < names.size() ? names[i] : Core::String());
        objects[i]->Save(file);
    }
}

bool ReadManagedObjects(Core::File& file, StoredManagedObjects& out) {
    out.clear();
    int32_t count = 0;
    // The smallest entry size lets a count be checked against the data left: 1000 objects need at
    // least 8000 bytes.
    if (!file.ReadCount(count, kMaximumStoredManagedObjects, kSmallestStoredManagedObject)) return false;
    // The outermost list starts at depth 0, so eight non-empty lists may nest and a ninth is
    // refused. An empty list passes at any depth.
    if (count > 0 && g_nesting >= kMaximumManagedNesting) {
        file.SetFailed();
        return false;
    }
    ++g_nesting;
    for (int32_t i = 0; i < count && !file.Failed(); ++i) {
        Core::String className, name;
        Core::ReadString(file, className);
        Core::ReadString(file, name);
        if (file.Failed()) break;
        Core::SmartPointer<Core::Object> object(ClassRegistry::GetInstance().CreateObject(className.c_str()));
        // Without its class the object's fields cannot be stepped over.
        if (!object) {
            file.SetFailed();
            break;
        }
        object->Load(file);
        if (auto* gameObject = dynamic_cast<GameObject*>(object.Get())) gameObject->DetachStoredLinks();
        out.push_back(StoredManagedObject{name, object});
    }
    --g_nesting;
    // All or nothing: one bad entry drops the objects already read too.
    if (file.Failed()) out.clear();
    return !file.Failed();
}

void HandOverManagedObjects(StoredManagedObjects& stored, std::vector<Core::Object*>& objects,
                            std::vector<Core::String>& names, LuaScript* script) {
    for (StoredManagedObject& entry : stored) {
        Core::Object* object = entry.object.Get();
        // This is the owner's own reference; the one held by the stored entry goes when the list
        // is cleared at the end.
        object->AddReference();
        const auto place = std::find(names.begin(), names.end(), entry.name);
        const size_t index = static_cast<size_t>(place - names.begin());
        if (place != names.end() && index < objects.size()) {
            Core::Object* replaced = objects[index];
            // The new object takes the slot before the old one is released, so the list does not
            // point at a freed object while a destructor runs.
            objects[index] = object;
            replaced->Release();
        } else {
            objects.push_back(object);
            names.push_back(entry.name);
        }
        if (script) script->SetObjectGlobal(entry.name, object);
    }
    stored.clear();
}

}  // namespace Ludora
