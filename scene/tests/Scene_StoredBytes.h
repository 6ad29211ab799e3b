#pragma once
// What the stored-bytes tests of the scene and the GUI add to the shared helpers: a stored form with
// the program's folder, which their resource paths begin with, written as "<exe>", so that its
// bytes are the same wherever the tests run. Their pins hold the form's CoreTesting::Fnv1a.

#include <cstdint>
#include <vector>

#include "core/testing/Core_StoredBytes.h"
#include "platform/PAL_FileSystem.h"

namespace SceneTest {

inline std::vector<uint8_t> WithTheProgramFolderNamed(const std::vector<uint8_t>& bytes)
{
    return CoreTesting::WithFolderNamed(bytes, PAL::GetDirectory().ToStd(), "<exe>");
}

} // namespace SceneTest
