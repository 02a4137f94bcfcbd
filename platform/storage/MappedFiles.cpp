// Files the loader maps: a running program's file and the libraries a process
// loaded. On the device their pages are read from the file while the code
// runs, so the file stays open for reading, shared for reading only, until the
// process ends or frees the library. The table of open files then refuses a
// write, a replace, a move or a delete of it with ERROR_SHARING_VIOLATION, as
// for any open file, and a removed card marks it gone.
#include <filesystem>

#include "sim/Device.h"
#include "storage/StorageState.h"

namespace sim::storage {

std::shared_ptr<KernelObject> MapFile(Device& device, std::wstring_view devicePath) {
    ResolvedPath path = Resolve(device, devicePath);
    if (!path.exists || path.directory) return nullptr;
    auto file = std::make_shared<OpenFile>();
    file->table = State(device).open;
    file->path = path.DevicePath();
    file->host = path.host;
    file->access = GENERIC_READ;
    file->share = FILE_SHARE_READ;
    State(device).open->files.push_back(file.get());
    return file;
}

bool MappedFileGone(const KernelObject& file) {
    return file.type == ObjectType::File && static_cast<const OpenFile&>(file).gone;
}

}  // namespace sim::storage
