#pragma once
// Reading GUI objects back from the object stream. Every stored object must be of the class its
// field needs (a crafted stream must not put a button where a form belongs): a mismatch fails the
// stream. A counted field that refers back to a control whose own load is still running would make
// that control own itself; such a stream fails too, and the half-read control is never released
// from under its own load.

#include <vector>

#include "core/Core_File.h"
#include "core/Core_SmartPointer.h"
#include "gui/Gui_Rectangle.h"
#include "math/Math_StoredFields.h"

namespace GUI {

class Control;

// Marks a control as being read for the duration of its Load.
class LoadingScope {
public:
    explicit LoadingScope(Core::Object* object);
    ~LoadingScope();
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;
    static bool IsLoading(const Core::Object* object);
};

// The next stored object for a counted field, or null (file failed, or a back-reference).
Core::Object* ReadOwnedObject(Core::File& file);

// A counted field of class T (null allowed). False, with the file failed, on a wrong class.
template <class T>
bool ReadOwned(Core::File& file, Core::SmartPointer<T>& out) {
    Core::Object* object = ReadOwnedObject(file);
    if (file.Failed()) return false;
    Core::SmartPointer<Core::Object> held(object);
    T* typed = dynamic_cast<T*>(object);
    if (object && !typed) {
        file.SetFailed();
        return false;
    }
    out = typed;
    return true;
}

// A plain pointer field of class T (null allowed). An object of the wrong class fails the file and
// is left alone (it may belong to an outer load).
template <class T>
bool ReadPointer(Core::File& file, T*& out) {
    Core::Object* object = file.ReadObject();
    if (file.Failed()) return false;
    T* typed = dynamic_cast<T*>(object);
    if (object && !typed) {
        file.SetFailed();
        return false;
    }
    out = typed;
    return true;
}

// An int32 count (bounded by the stream and `maximum`) and that many counted objects of class T.
template <class T>
bool ReadOwnedList(Core::File& file, std::vector<Core::SmartPointer<T>>& list, int32_t maximum) {
    int32_t count = 0;
    if (!file.ReadCount(count, maximum, 1)) return false;
    std::vector<Core::SmartPointer<T>> read;
    for (int32_t i = 0; i < count; ++i) {
        Core::SmartPointer<T> item;
        if (!ReadOwned(file, item)) return false;
        if (item) read.push_back(item);
    }
    list = std::move(read);
    return true;
}

template <class T>
void WriteList(Core::File& file, const std::vector<Core::SmartPointer<T>>& list) {
    file.WriteValue(static_cast<int32_t>(list.size()));
    for (const auto& item : list) file.WriteObject(item.Get());
}

// How the controls' stored fields go to the stream and come back (Core::FieldWriter, FieldStager):
// scalars at their own width, counted objects and lists checked for their class, plain pointers too.
struct StreamCodec : Math::MathCodec {
    // Most children (or pending removals, or tab stops) one stored list may hold.
    static constexpr int32_t kMaximumListLength = 65536;

    using MathCodec::Read;
    using MathCodec::Write;
    static void Write(Core::File& file, const NRectangle& r) { file << r; }
    static bool Read(Core::File& file, NRectangle& r) { return !(file >> r).Failed(); }
    static void Write(Core::File& file, const TRectangle& r) { file << r; }
    static bool Read(Core::File& file, TRectangle& r) { return !(file >> r).Failed(); }
    template <class T>
    static void Write(Core::File& file, T* const& object) {
        file.WriteObject(object);
    }
    template <class T>
    static bool Read(Core::File& file, T*& object) {
        return ReadPointer(file, object);
    }
    template <class T>
    static void Write(Core::File& file, const Core::SmartPointer<T>& object) {
        file.WriteObject(object.Get());
    }
    template <class T>
    static bool Read(Core::File& file, Core::SmartPointer<T>& object) {
        return ReadOwned(file, object);
    }
    template <class T>
    static void Write(Core::File& file, const std::vector<Core::SmartPointer<T>>& list) {
        WriteList(file, list);
    }
    template <class T>
    static bool Read(Core::File& file, std::vector<Core::SmartPointer<T>>& list) {
        return ReadOwnedList(file, list, kMaximumListLength);
    }
};
using FieldWriter = Core::FieldWriter<StreamCodec>;
using FieldStager = Core::FieldStager<StreamCodec>;

}  // namespace GUI
