#pragma once
// What the stored-bytes tests of the scene and the GUI add to the shared helpers: a stored form with
// the program's folder, which their resource paths begin with, written as "<exe>", so that its
// bytes are the same wherever the tests run. Their pins (core/testing/Core_StoredPins.h) hold the
// form's size and CoreTesting::Fnv1a, and its bytes beside them.

#include <cstdint>
#include <vector>

#include "core/testing/Core_StoredBytes.h"
#include "core/testing/Core_TracedForm.h"
#include "platform/PAL_FileSystem.h"

namespace SceneTest {

inline std::vector<uint8_t> WithTheProgramFolderNamed(const std::vector<uint8_t>& bytes)
{
    return CoreTesting::WithFolderNamed(bytes, PAL::GetDirectory().ToStd(), "<exe>");
}

inline CoreTesting::TracedForm WithTheProgramFolderNamed(const CoreTesting::TracedForm& form)
{
    return form.WithFolderNamed(PAL::GetDirectory().ToStd(), "<exe>");
}

} // namespace SceneTest
