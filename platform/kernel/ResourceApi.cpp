// FindResourceW, LoadResource, LockResource and SizeofResource: the bytes of
// a resource of the calling program, read from its compiled resources
// (gdi/ProgramResources.h). The resource handle is the loader's record of
// the resource and the data handle its bytes, which stay where they are for
// as long as the host process lives, so locking needs no unlocking.
#include "gdi/ProgramResources.h"
#include "sim/Device.h"

namespace {

const sim::gdi::Resource* ResourceOf(HMODULE module, HRSRC handle, const char* call) {
    DWORD error = 0;
    const std::vector<sim::gdi::Resource>* resources = sim::gdi::ModuleResources(sim::Dev(), module, call, &error);
    if (resources != nullptr)
        for (const sim::gdi::Resource& resource : *resources)
            if (reinterpret_cast<HRSRC>(const_cast<sim::gdi::Resource*>(&resource)) == handle) return &resource;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

}  // namespace

HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    sim::Device& device = sim::Dev();
    DWORD error = 0;
    const std::vector<sim::gdi::Resource>* resources = sim::gdi::ModuleResources(device, module, "FindResourceW", &error);
    if (resources == nullptr) {
        SetLastError(error);
        return nullptr;
    }
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    using sim::gdi::ResourceName;
    const sim::gdi::Resource* found =
        sim::gdi::FindResourceIn(*resources, ResourceName::OfArgument(type), ResourceName::OfArgument(name));
    if (found == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<sim::gdi::Resource*>(found));
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC handle) {
    const sim::gdi::Resource* resource = ResourceOf(module, handle, "LoadResource");
    if (resource == nullptr) return nullptr;
    return const_cast<uint8_t*>(resource->data.data());
}

LPVOID WINAPI LockResource(HGLOBAL data) { return data; }

DWORD WINAPI SizeofResource(HMODULE module, HRSRC handle) {
    const sim::gdi::Resource* resource = ResourceOf(module, handle, "SizeofResource");
    return resource == nullptr ? 0 : static_cast<DWORD>(resource->data.size());
}
