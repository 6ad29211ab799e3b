/*
 * Finds the running program's folder and name, and answers questions about paths from what stat
 * reports. The two executable getters read /proc/self/exe anew on each call and split the result,
 * so a failed read gives empty strings. The path queries share one stat helper that makes the path
 * native first.
 */
#include "platform/PAL_FileSystem.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/Core_Path.h"

namespace PAL
{
namespace
{
// The executable's full path; readlink has no fixed buffer limit here.
Core::String ExecutablePath()
{
    std::string buffer(256, '\0');
    for (;;)
    {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return Core::String();
        // readlink cuts a long target silently and adds no terminator, so a full buffer may hold a
        // partial path: 256 bytes read into 256 means another try with 512.
        if (static_cast<size_t>(n) < buffer.size())
            return Core::String(buffer.substr(0, static_cast<size_t>(n)));
        if (buffer.size() >= (1u << 20))
            return Core::String();
        buffer.resize(buffer.size() * 2);
    }
}

// stat follows symbolic links, so a link is judged by its target and a dangling one fails.
bool Stat(const Core::String& path, struct stat& st)
{
    return ::stat(Core::NativePath(path).c_str(), &st) == 0;
}
} // namespace

void SplitExecutablePath(const Core::String& path, Core::String& directory, Core::String& name)
{
    const size_t cut = path.find_last_of("\\/");
    if (cut == Core::String::npos)
    {
        directory.clear();
        name = path;
        return;
    }
    // For "/opt/game/run" the cut is 9, giving "/opt/game" and "run"; "/run" gives an empty
    // folder.
    directory = path.Substring(0, static_cast<unsigned>(cut));
    name = path.Substring(static_cast<unsigned>(cut + 1));
}

Core::String GetExecutableName()
{
    Core::String directory, name;
    SplitExecutablePath(ExecutablePath(), directory, name);
    return name;
}

Core::String GetDirectory()
{
    Core::String directory, name;
    SplitExecutablePath(ExecutablePath(), directory, name);
    return directory;
}

bool IsDirectory(const Core::String& path)
{
    struct stat st;
    return Stat(path, st) && S_ISDIR(st.st_mode);
}

int32_t DirectoryError(const Core::String& path)
{
    struct stat st;
    if (!Stat(path, st))
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

bool IsSystemFile(const Core::String& path)
{
    struct stat st;
    if (!Stat(path, st))
        return false;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return true;
    const Core::String last = Core::LastPathComponent(path);
    // "." and ".." name folders, not hidden entries, so their leading dot doesn't count.
    return !last.empty() && last[0] == '.' && last != "." && last != "..";
}

void ListDirectory(const Core::String& folder, std::vector<Core::String>& list)
{
    DIR* dir = ::opendir(Core::NativePath(folder).c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir))
        list.emplace_back(entry->d_name);
    ::closedir(dir);
}

} // namespace PAL
