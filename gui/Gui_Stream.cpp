/*
 * Keeps a stack of the objects now being loaded, so that a stored reference back to one of them is
 * refused. Scopes must end in reverse order, since the destructor pops the last entry.
 */
#include "gui/Gui_Stream.h"

#include <algorithm>

namespace GUI {

namespace {
std::vector<const Core::Object*>& LoadingStack() {
    static std::vector<const Core::Object*> stack;
    return stack;
}
}  // namespace

LoadingScope::LoadingScope(Core::Object* object) { LoadingStack().push_back(object); }

LoadingScope::~LoadingScope() { LoadingStack().pop_back(); }

bool LoadingScope::IsLoading(const Core::Object* object) {
    const auto& stack = LoadingStack();
    return std::find(stack.begin(), stack.end(), object) != stack.end();
}

Core::Object* ReadOwnedObject(Core::File& file) {
    Core::Object* object = file.ReadObject();
    if (object && LoadingScope::IsLoading(object)) {
        // The failed mark tells this null from a stored null.
        file.SetFailed();
        return nullptr;
    }
    return object;
}

}  // namespace GUI
